#ifndef BREVADO_MODEL_CATTRIBUTEITEM_H
#define BREVADO_MODEL_CATTRIBUTEITEM_H

// The book setting values of an album and two record kinds of the package
// model. They are one family of small plain-data value types, so they share
// this file pair: every kind derives from CAttributeItem, keeps its fields
// public, and copies another item of its own kind with setAttribute.
// Setters hold numbers inside the kind's limits by clamping and never refuse.

#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Kernel/SharedTypes.h"

class QFont;

// The root of every book setting value. Make one through a kind's own
// constructor; the switch is carried and copied but never interpreted.
class CAttributeItem
{
public:
    explicit CAttributeItem(_EYesNo yesNo);
    // Owners may keep items through the base, so deleting through it must
    // reach the kind's own destructor (a text style owns its font).
    virtual ~CAttributeItem();

    // Copies the switch and the kind's fields from an item of the same kind.
    // A null item, the item itself, or an item of another kind changes nothing,
    // since reading one kind's fields from another would read foreign memory.
    virtual void setAttribute(CAttributeItem* other);

    _EYesNo m_YesNo = eNo;

protected:
    // Protected so that a kind is never copied through the base and sliced;
    // the kinds' own copies stay available where a kind wants them.
    CAttributeItem(const CAttributeItem&) = default;
    CAttributeItem& operator=(const CAttributeItem&) = default;
};

// The book view's display mode. The book view makes and owns its own.
class CViewMode : public CAttributeItem
{
public:
    explicit CViewMode(_EYesNo yesNo);

    void setAttribute(CAttributeItem* other) override;

    int m_Mode = 0;
};

// The book view's sizing choice; the book view makes it with the switch on
// and fills the numbers. Only the first one (the sizing rule) has a meaning
// here; the other three are carried for the book view.
class CViewSize : public CAttributeItem
{
public:
    explicit CViewSize(_EYesNo yesNo);

    void setAttribute(CAttributeItem* other) override;

    int m_SizingMode = 0;
    int m_Param1 = 0;
    int m_Param2 = 0;
    int m_Param3 = 0;
};

// What a magnifying glass needs of the book view that owns it. The book view
// implements it; the glass reaches it from its QObject owner.
class IViewModeHost
{
public:
    virtual ~IViewModeHost() = default;
    virtual CViewMode* GetViewMode() = 0;
};

// The magnifying glass of a book view, made with that view as its owner.
// Switching it on puts the owning view into view mode 1.
class CMagnifyingGlass : public CAttributeItem
{
public:
    CMagnifyingGlass(_EYesNo yesNo, QObject* owner);

    void setAttribute(CAttributeItem* other) override;
    void setEnabled(bool on);

    int m_Width = 400;
    int m_Height = 200;
    bool m_Enabled = false;
    // Not owned; a QPointer so that a glass outliving its view stays harmless.
    QPointer<QObject> m_Owner;
    int m_Spare = 0;
    QString m_Text = QStringLiteral("");
};

// The book's margins around its pages, as fractions (used by CGeometry).
// Make one with its three fractions; each is clamped to MIN()..MAX().
class CBookInset : public CAttributeItem
{
public:
    CBookInset(_EYesNo yesNo, double top, double bot, double side);

    static double MAX();
    static double MIN();

    void setAttribute(CAttributeItem* other) override;
    void setTop(double top);
    void setBot(double bot);
    void setSide(double side);

    double m_Top = 0.0;
    double m_Bot = 0.0;
    double m_Side = 0.0;
};

// The margins of a page around its content, as fractions; inner is the
// binding side. Make one with its four fractions, each clamped to
// MIN()..MAX(); the flag is kept as given and never copied.
class CPageInset : public CAttributeItem
{
public:
    CPageInset(_EYesNo yesNo, double top, double bot, double inner, double outer, bool flag);

    static double MAX();
    static double MIN();

    void setAttribute(CAttributeItem* other) override;
    void setTop(double top);
    void setBot(double bot);
    void setInner(double inner);
    void setOuter(double outer);

    double m_Top = 0.0;
    double m_Bot = 0.0;
    double m_Inner = 0.0;
    double m_Outer = 0.0;
    bool m_Flag = false;
};

// The book view's overshoot setting. The constructor keeps the minimum as
// given (even negative); the setter and copies raise a negative one to 0.
class COverShoot : public CAttributeItem
{
public:
    COverShoot(_EYesNo yesNo, int minimum, bool flag);

    void setAttribute(CAttributeItem* other) override;
    void setMinimum(int minimum);

    bool m_Flag = false;
    int m_Minimum = 0;
};

// How the book may be resized: an aspect ratio and a resize switch.
// Copies leave the destination's resize type alone.
class CResize : public CAttributeItem
{
public:
    explicit CResize(_EYesNo yesNo);

    void setAttribute(CAttributeItem* other) override;
    void GetAspectRatio(int& first, int& second) const;
    int CanResize(int& first, int& second) const;

    int m_AspectFirst = 1;
    int m_AspectSecond = 1;
    int m_ResizeSwitch = 1;
    QString m_ResizeType;
};

// The album's miscellaneous switches with its background-music list.
// Made with the five switches and the text; no constructor sets the extra text.
class CMiscellaneous : public CAttributeItem
{
public:
    CMiscellaneous(_EYesNo yesNo, bool backgroundMusic, bool pageTurnSound, bool openBook,
                   bool autoFlip, bool windowFrame, const QString& text);

    void setAttribute(CAttributeItem* other) override;

    QString m_ExtraText;
    bool m_BackgroundMusic = false;
    bool m_PageTurnSound = false;
    bool m_OpenBook = false;
    bool m_AutoFlip = false;
    bool m_WindowFrame = false;
    QString m_Text;
    QStringList m_MusicFiles;
};

// The binder drawn along the spine: how many rings and of which type.
// A ring count of -1 given to the constructor means one ring.
class CBookBinder : public CAttributeItem
{
public:
    CBookBinder(_EYesNo yesNo, int ringCount, const QString& ringType);

    void setAttribute(CAttributeItem* other) override;

    int m_RingCount = 1;
    QString m_RingType;
};

// The page-turn speed range in percent; each value is clamped to
// MIN()..MAX(), their order is not checked.
class CFlippingSpeed : public CAttributeItem
{
public:
    CFlippingSpeed(_EYesNo yesNo, int minimum, int def, int maximum);

    static int MAX();
    static int MIN();

    void setAttribute(CAttributeItem* other) override;
    void setMinimum(int minimum);
    void setDefault(int def);
    void setMaximum(int maximum);

    int m_Minimum = 0;
    int m_Default = 0;
    int m_Maximum = 0;
};

// The pictures of the front and back covers and whether each is used.
class CBookCover : public CAttributeItem
{
public:
    CBookCover(_EYesNo yesNo, const QString& frontPicture, const QString& backPicture,
               bool frontCoverOn, bool backCoverOn);

    void setAttribute(CAttributeItem* other) override;

    QString m_FrontPicture;
    QString m_BackPicture;
    bool m_FrontCoverOn = false;
    bool m_BackCoverOn = false;
};

// The album's bookmark text; a new one holds "pageno".
class CBookmarkItem : public CAttributeItem
{
public:
    explicit CBookmarkItem(_EYesNo yesNo);

    void setAttribute(CAttributeItem* other) override;

    QString m_Text = QStringLiteral("pageno");
};

// How far the cover reaches beyond the pages, clamped to MIN()..MAX().
class CCoverOverhang : public CAttributeItem
{
public:
    CCoverOverhang(_EYesNo yesNo, int size);

    static int MAX();
    static int MIN();

    void setAttribute(CAttributeItem* other) override;
    void setSize(int size);

    int m_Size = 0;
};

// A book or page background: a colour and/or a picture. The colour 2 means
// "no colour"; setBg and copies give every other colour an opaque alpha byte.
// Colour 2 with an empty picture path is no background at all.
class CBackground : public CAttributeItem
{
public:
    CBackground(_EYesNo yesNo, int color, const QString& picturePath, bool tiled);

    void setAttribute(CAttributeItem* other) override;
    void setBg(int color);

    int m_Color = 2;
    QString m_PicturePath;
    bool m_Tiled = false;
};

// The style of the file-name and page-number labels drawn on pages. It owns
// its font, so it is not copyable; copy a style's values with setAttribute.
class CTextType : public CAttributeItem
{
public:
    explicit CTextType(_EYesNo yesNo);
    ~CTextType() override;

    CTextType(const CTextType&) = delete;
    CTextType& operator=(const CTextType&) = delete;

    // The font colour is not copied: the destination keeps its own.
    void setAttribute(CAttributeItem* other) override;
    // Owns a copy of the given font, or a default font for null.
    void setFont(QFont* font);

    int m_StyleNumber = 0;
    bool m_Shown = false;
    bool m_ExtensionShown = false;
    bool m_Transparent = true;
    bool m_Border = false;
    int m_BackColor = -1;
    QString m_Position = QStringLiteral("");
    QString m_Alignment = QStringLiteral("center");
    int m_FontColor = 0;
    std::unique_ptr<QFont> m_Font;
};

// One metadata value of the package model: a value text and a list of item
// texts. The package model keeps it by value, so it copies member by member
// and default-constructs with the switch off.
class CItemAttr : public CAttributeItem
{
public:
    explicit CItemAttr(_EYesNo yesNo = eNo);

    void setAttribute(CAttributeItem* other) override;
    // "" outside the list.
    QString getItem(int index) const;
    // Replaces inside the list, appends otherwise.
    void setItem(int index, const QString& text);

    QString m_Value = QStringLiteral("");
    QStringList m_Items;
};

// One resource file record of the package model.
class CResourceItem : public CAttributeItem
{
public:
    explicit CResourceItem(_EYesNo yesNo);

    void setAttribute(CAttributeItem* other) override;

    QString m_Id = QStringLiteral("");
    QString m_Href = QStringLiteral("");
    QString m_MediaType = QStringLiteral("");
};

#endif
