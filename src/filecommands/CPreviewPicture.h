#ifndef BREVADO_FILECOMMANDS_CPREVIEWPICTURE_H
#define BREVADO_FILECOMMANDS_CPREVIEWPICTURE_H

#include <QImage>
#include <QSize>
#include <QString>

// A picture file as the save-as and move dialogs preview it. Making one reads
// only the file's header, which is enough to tell whether it is a picture and
// how large it is; the pixels are decoded when asked for, at the size they
// are shown. Make one from a path on the GUI thread or any other.
class CPreviewPicture
{
public:
    CPreviewPicture() = default;
    explicit CPreviewPicture(const QString& path);

    // True for a file that cannot be read as a picture.
    bool isNull() const { return m_Size.isEmpty(); }
    QString path() const { return m_Path; }
    // The picture's size in pixels, as its header gives it.
    QSize size() const { return m_Size; }
    // "<width>x<height>".
    QString sizeText() const;

    // The picture fitted into a box of that size (CUtil::HandleObjResize),
    // decoded at the fitted size; unscaled when the box is the picture's
    // size. Null when the file cannot be decoded.
    QImage fittedTo(const QSize& box) const;
    // The whole picture at its own size.
    QImage full() const;

private:
    QImage decode(const QSize& scaledSize) const;

    QString m_Path;
    QSize m_Size;
};

#endif
