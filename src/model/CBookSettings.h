#ifndef BREVADO_MODEL_CBOOKSETTINGS_H
#define BREVADO_MODEL_CBOOKSETTINGS_H

#include <QRect>
#include <QString>

class CAttributeItem;
class CBackground;
class CBookBinder;
class CBookInset;
class CBookmarkItem;
class CMiscellaneous;
class CPageInset;
class CResize;
class CTextType;

// The appearance settings of the open album, the ones its package keeps in
// its metadata: the book (CBook) reads them from a package and writes them
// back. The view document (CFlipdoc) is the one holder; it adds what a
// changed page background means for the pages that show it.
class CBookSettings
{
public:
    CBookSettings() = default;
    // Deletes every setting item.
    virtual ~CBookSettings();

    CBookSettings(const CBookSettings&) = delete;
    CBookSettings& operator=(const CBookSettings&) = delete;

    // Copies value into setting with the setting's own copy and answers true.
    // A null setting answers false; a null value deletes the setting and
    // answers false, so the caller must then store null into its slot.
    static bool SetAttribute(CAttributeItem* setting, CAttributeItem* value);

    // Set the left, right or centerfold page background from a value (made
    // first when missing, null when the value is null).
    virtual void setPageBackgnd(CBackground* value);
    virtual void setRightPageBackgnd(CBackground* value);
    virtual void setCenterfoldPageBackgnd(CBackground* value);
    // Sets the three page backgrounds to the ones pages show by default;
    // a holder without such defaults leaves them as they are.
    virtual void TakeDefaultPageBackgrounds() {}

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

protected:
    // Stores value into a page background setting by the rule of the
    // setters above.
    static void StoreBackground(CBackground*& setting, CBackground* value);
};

#endif
