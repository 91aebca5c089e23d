#ifndef BREVADO_PTKPAGE_CIMAGEITEM_H
#define BREVADO_PTKPAGE_CIMAGEITEM_H

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include "ptkpage/CItem.h"
#include "ptkpage/CUtil.h"

// A picture on a free-form page, and the one item of a picture page. The
// picture is decoded no larger than it is drawn: Load reads it at the size of
// the current bound, and a later Draw at a larger size reads the file again
// at that size. Safe to make and load on a load thread (QImage only).
class CImageItem : public CItem
{
    Q_OBJECT

public:
    // Stored and current bound are both bound; an invalid transparent
    // colour means none; the frame counts as present when its style is 1 or
    // more. Reads no picture: the creator calls Load.
    CImageItem(const QString& path, const QColor& transparentColour, const _EImgFrame& frame, bool has3D,
               bool hasShadow, const QRect& bound, bool transparent, const QString& link, QWidget* parent);
    ~CImageItem() override;

    // Reads the picture file at the size of the current bound (its own size
    // when that is smaller); a file that cannot be decoded leaves the item
    // without picture. The flag is not used.
    void Load(bool unused);
    // The picture file's own size from its header; invalid when it cannot be
    // read.
    static QSize FileSize(const QString& path);

    // Switch the 3D effect or the shadow and settle its width: 0 or less
    // becomes 8, above 2 % of the current width (rounded) becomes that 2 %,
    // 1 to 4 is doubled.
    void set3DEffectProperty(bool on);
    void setShadowProperty(bool on);

    void Draw(QPainter& painter, int width, int height) override;
    CItem* Clone() override;
    // The IMG element, paths made relative to the page folder of the parent
    // editor's page widget (see PageFolderOf).
    void WriteObject(QTextStream& stream) override;
    void HandleObjResize(int dW, int dH, int pW, int pH) override;

    // --- Effects (CImageItemEffects.cpp) ---

    // Each channel v becomes (v * f) >> 8.
    static QColor Darken(const QColor& c, int f);
    // Each channel v becomes 255 - min(255, (f * (255 - v)) >> 8).
    static QColor Lighten(const QColor& c, int f);
    // A bevel n pixels deep along the edges of the picture's shape (the
    // picture without key-coloured pixels at its edges), in place.
    static void Add3DEffectVariableShape(QImage& image, int w, int h, int n, const QColor& key, bool inverted,
                                         bool both);
    // The mask that hides every pixel of exactly c's RGB: a one-bit image of
    // the picture's size, 0 where hidden, 1 elsewhere; null for a null
    // picture. An image rather than a bitmap, so that it can be made on any
    // thread.
    static QImage getTransparentMask(const QImage& picture, const QColor& c);
    // Grey lines n pixels deep beyond the current bound's right and bottom
    // edges, when on.
    void DrawShadow(QPainter& painter, int n, bool on);

    // The element text WriteObject writes, for a page folder.
    QString ElementText(const QString& pageFolder) const override;

    QString m_Path;
    QColor m_TransparentColour;
    _EImgFrame m_Frame;
    bool m_HasFrame = false;
    bool m_3DEffect = false;
    bool m_Shadow = false;
    int m_3DWidth = 0;
    int m_ShadowWidth = 0;
    int m_Rotate = 0;
    // As decoded: no larger than the current bound when it was loaded.
    QImage m_Picture;

private:
    // Decodes at the current bound's size; false (picture kept) on failure.
    bool DecodeForBound();

    // Whether the file was read at all (a picture decoded when first drawn).
    bool m_ReadOnce = false;
    // The file's own size as the last decode found it; invalid before.
    QSize m_FileSize;
    // m_Picture as last drawn: scaled to the bound, transparent colour left
    // out; made again when the bound's size, the picture or that colour
    // changes.
    QImage m_Shown;
    qint64 m_ShownSource = 0;
    // The RGB left out of m_Shown, -1 for none.
    qint64 m_ShownClear = -1;
};

#endif
