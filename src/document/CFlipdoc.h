#ifndef BREVADO_DOCUMENT_CFLIPDOC_H
#define BREVADO_DOCUMENT_CFLIPDOC_H

#include <QRect>
#include <QString>

#include "document/CViewdoc.h"
#include "model/CGeometry.h"

class CAttributeItem;
class CBackground;
class CBookBinder;
class CBookInset;
class CBookmarkItem;
class CMiscellaneous;
class CPageBackground;
class CPageBackgroundMgr;
class CPageInset;
class CResize;
class CTextType;

// The view document of the open album: it holds the album's appearance
// settings, which the package book reads from and writes to the album
// package and the preferences change. The album document makes the one
// instance; settings that start as null are made when an album's settings
// are read or the default settings are copied in.
class CFlipdoc : public CViewdoc
{
    Q_OBJECT

public:
    explicit CFlipdoc(CCustomOpf* document);
    ~CFlipdoc() override;

    // Copies value into setting with the setting's own copy and answers true.
    // A null setting answers false; a null value deletes the setting and
    // answers false, so the caller must then store null into its slot.
    static bool SetAttribute(CAttributeItem* setting, CAttributeItem* value);

    // Set the left, right or centerfold page background from a value (made
    // first when missing, null when the value is null) and raise the matching
    // default background's generation, so that pages compare their
    // background again.
    void setPageBackgnd(CBackground* value);
    void setRightPageBackgnd(CBackground* value);
    void setCenterfoldPageBackgnd(CBackground* value);

    // Every setting item below is owned and may be null.
    CBookInset* m_BookInset = nullptr;
    CPageInset* m_PageInset = nullptr;
    // The album-wide centerfold setting, 0 or 1.
    int m_Centerfold = 0;
    CBackground* m_BookBackgnd = nullptr;
    // Used for left pages and as the default page background.
    CBackground* m_PageBackgnd = nullptr;
    CBackground* m_RightPageBackgnd = nullptr;
    CBackground* m_CenterfoldPageBackgnd = nullptr;
    CMiscellaneous* m_Miscellaneous = nullptr;
    CBookBinder* m_BookBinder = nullptr;
    CBookmarkItem* m_Bookmark = nullptr;
    CResize* m_Resize = nullptr;
    // The page-turn sound, 0 or 1.
    int m_FlipSound = 1;
    int m_FlipSpeed = 10;
    // The automatic-flipping choices as the flipper writes them ("forward",
    // "3000ms", "repeat" ...); kept as texts only.
    QString m_AutoFlipDirection = QStringLiteral("");
    QString m_AutoFlipInterval = QStringLiteral("");
    QString m_AutoFlipAtEnd = QStringLiteral("");
    CTextType* m_PageNumber = nullptr;
    CTextType* m_FileName = nullptr;
    QRect m_WindowRect = QRect(10, 70, 800, 600);
    // Always even; set by the page numbering.
    int m_PageCount = 0;
    // The pool of shared page backgrounds with the three default ones; owned.
    CPageBackgroundMgr* m_PageBackgroundMgr = nullptr;
    // The book geometry of the views, owned; empty until the first sizing.
    CGeometry* m_Geometry = new CGeometry;
    // Set by the book view while it prints pages: page objects then load an
    // unloaded page at once.
    int m_Printing = 0;

private:
    void SetPageBackground(CBackground*& setting, CBackground* value, CPageBackground* pageDefault);
};

#endif
