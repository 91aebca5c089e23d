#ifndef BREVADO_PTKPAGE_PTKPAGESTATE_H
#define BREVADO_PTKPAGE_PTKPAGESTATE_H

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "ptkpage/PtkElementScan.h"

class CItem;
class QIODevice;
class QWidget;

// The values a page file's read sets, apart from its items. The page widget
// holds them (CpwPtk is one) and each read starts from a copy, so a value
// added here goes both ways.
struct PtkPageValues
{
    // The page size as stored in the page file; for a picture page the
    // picture's size; for an unreadable page the invalid-page picture's.
    int m_PageWidth = 0;
    int m_PageHeight = 0;
    QString m_Type;
    // As the head holds them; written back by the save, not drawn (the page
    // object's background is what is drawn).
    QString m_BackgroundColour;
    QString m_BackgroundImage;
    // The folder of the page file (empty for a picture page); relative
    // picture references are resolved against it.
    QString m_PageFolder;
    // The page file's version element.
    QString m_FileVersion;
    bool m_InvalidPage = false;
    bool m_PicturePage = false;
    // "System/invpage.bmp" with its background made transparent; null until
    // needed.
    QImage m_InvalidPicture;
};

// What one read of a page file gives a page widget: its page values and the
// items read, built apart from the widget (on a load thread, for one) and
// then put in place at once.
struct PtkPageState : PtkPageValues
{
    PtkPageState() = default;
    ~PtkPageState();
    PtkPageState(const PtkPageState&) = delete;
    PtkPageState& operator=(const PtkPageState&) = delete;
    PtkPageState(PtkPageState&& other) noexcept;

    // In stacking order; owned until taken.
    QList<CItem*> m_Items;
    // Whether a page file or picture was read (items built anew).
    bool m_ItemsRead = false;
};

// Reads a page file or a picture file into a PtkPageState. The items are
// fitted to the display size (the page widget's; none: the page's own) and
// get the editor as their parent widget (a plain pointer, no parent object).
class CPtkReader
{
public:
    CPtkReader(PtkPageState& state, QSize display, QWidget* editor, bool decodeOnDraw);

    void OpenPtkFile(QString path);
    void FillUpObjList(const QStringList& lines);
    // The page file open in file, read from its start.
    void FillUpObjList(QIODevice& file);
    void SetPageProperties(const QString& head);
    void SetLinkObjects(QString text);
    void SetImage(const QString& text, const QString& link);
    void SetAnnotation(QString text, const QString& link);
    void SetStandAloneImage(const QString& path);
    void HandleWrongPtk();

    // "System/invpage.bmp" with the background colour of its corners made
    // transparent; null when it cannot be read. Any thread.
    static QImage LoadInvalidPicture();

private:
    // The size the items are fitted to: the display's, or the page's when
    // the display has none.
    QSize FitSize() const;
    void Insert(CItem* item);
    // Reads one element of the page, given its text.
    void AddElement(PtkElementKind kind, QString text);

    PtkPageState& m_State;
    QSize m_Display;
    QWidget* m_Editor;
    bool m_DecodeOnDraw;
};

#endif
