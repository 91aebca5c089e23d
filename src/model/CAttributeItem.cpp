/*
 * Holds album settings as small objects that can be copied onto one another through a pointer to
 * their base class. A derived kind's setAttribute first asks copySource whether the source is a
 * different object of its own kind, then lets the base copy m_YesNo, and then takes over its own
 * values; an unsuitable source changes nothing. Kinds with MIN() and MAX() send constructor
 * arguments, new values and copied values through the same setters, so their limits hold on each
 * of these ways in. Two kinds do more than copy values: CMagnifyingGlass can switch its owner's
 * view mode, and CTextType owns a font that is duplicated.
 */
#include "model/CAttributeItem.h"

#include <QFont>

namespace {

// Takes the maximum first and the minimum last, so with crossed limits the
// minimum wins, as every kind's setters expect.
template <typename T>
T clampToLimits(T value, T minimum, T maximum)
{
    // With a value of 5, a minimum of 8 and a maximum of 3, the first test lowers it to 3 and the
    // second raises it to 8.
    T stored = value;
    if (stored > maximum)
        stored = maximum;
    if (stored < minimum)
        stored = minimum;
    return stored;
}

// The background colour 2 means "no colour" and stays as it is; every other
// colour is made opaque.
int opaqueColor(int color)
{
    // Tested before the alpha byte is set, which would turn 2 into the ordinary colour 0xFF000002.
    if (color == 2)
        return 2;
    // Only the top byte changes: 0x00112233 becomes 0xFF112233. The work is done unsigned because
    // the result does not fit a positive int.
    return static_cast<int>(static_cast<quint32>(color) | 0xFF000000u);
}

// The source of a copy when it is a different item of the wanted kind.
template <typename Kind>
const Kind* copySource(const CAttributeItem* self, CAttributeItem* other)
{
    // The cast gives null both for a null pointer and for an item of another kind, so the one test
    // below covers both. An item derived from Kind is accepted.
    const auto* source = dynamic_cast<const Kind*>(other);
    if (source == nullptr || source == self)
        return nullptr;
    return source;
}

} // namespace

// ---- CAttributeItem ----

CAttributeItem::CAttributeItem(_EYesNo yesNo)
    : m_YesNo(yesNo)
{
}

CAttributeItem::~CAttributeItem() = default;

void CAttributeItem::setAttribute(CAttributeItem* other)
{
    // No matching kind is asked for here: m_YesNo is common to all items, so any other item can
    // supply it. The derived versions have checked the kind before they call this.
    if (other == nullptr || other == this)
        return;
    m_YesNo = other->m_YesNo;
}

// ---- CViewMode ----

CViewMode::CViewMode(_EYesNo yesNo)
    : CAttributeItem(yesNo)
{
}

void CViewMode::setAttribute(CAttributeItem* other)
{
    // Checked before the base copies anything, so that a source of another kind does not leave the
    // item half changed, with a new m_YesNo and its old mode.
    const auto* source = copySource<CViewMode>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    m_Mode = source->m_Mode;
}

// ---- CViewSize ----

CViewSize::CViewSize(_EYesNo yesNo)
    : CAttributeItem(yesNo)
{
}

void CViewSize::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CViewSize>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    // The parameters are copied whatever the sizing mode is, so none of the target's old ones
    // remain beside the new mode.
    m_SizingMode = source->m_SizingMode;
    m_Param1 = source->m_Param1;
    m_Param2 = source->m_Param2;
    m_Param3 = source->m_Param3;
}

// ---- CMagnifyingGlass ----

CMagnifyingGlass::CMagnifyingGlass(_EYesNo yesNo, QObject* owner)
    : CAttributeItem(yesNo)
    , m_Owner(owner)
{
}

// m_Owner is not copied: the item goes on acting on the view mode of its own owner, not on that of
// the source's.
void CMagnifyingGlass::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CMagnifyingGlass>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    // Through the setter, so that turning on also switches the owner's mode.
    setEnabled(source->m_Enabled);
    m_Width = source->m_Width;
    m_Height = source->m_Height;
}

void CMagnifyingGlass::setEnabled(bool on)
{
    // Setting the value it already has does nothing, so a glass that is on does not force the view
    // mode back to 1 when it is set or copied as on again.
    if (on == m_Enabled)
        return;
    m_Enabled = on;
    // Switching off leaves the view mode as it is; the mode from before switching on is not kept
    // anywhere here.
    if (!on)
        return;
    // With no owner, or one that is not an IViewModeHost, there is no mode to switch. The glass is
    // on all the same, as m_Enabled has been set by now.
    auto* host = dynamic_cast<IViewModeHost*>(m_Owner.data());
    if (host == nullptr)
        return;
    if (CViewMode* viewMode = host->GetViewMode())
        viewMode->m_Mode = 1;
}

// ---- CBookInset ----

CBookInset::CBookInset(_EYesNo yesNo, double top, double bot, double side)
    : CAttributeItem(yesNo)
{
    // Set through the setters so that the limits hold from the start: a top of 0.35 is stored as
    // 0.2.
    setTop(top);
    setBot(bot);
    setSide(side);
}

double CBookInset::MAX()
{
    return 0.2;
}

double CBookInset::MIN()
{
    return 0.0;
}

void CBookInset::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CBookInset>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    // The setters apply the limits again, so the target stays within them whatever the source's
    // fields hold.
    setSide(source->m_Side);
    setTop(source->m_Top);
    setBot(source->m_Bot);
}

// A value outside the limits is moved to the nearest one and not refused: -0.1 is stored as 0.0. A
// caller that needs the stored value must read it back.
void CBookInset::setTop(double top)
{
    m_Top = clampToLimits(top, MIN(), MAX());
}

void CBookInset::setBot(double bot)
{
    m_Bot = clampToLimits(bot, MIN(), MAX());
}

void CBookInset::setSide(double side)
{
    m_Side = clampToLimits(side, MIN(), MAX());
}

// ---- CPageInset ----

CPageInset::CPageInset(_EYesNo yesNo, double top, double bot, double inner, double outer, bool flag)
    : CAttributeItem(yesNo)
    , m_Flag(flag)
{
    // The arguments are not stored by the initialiser list, because only the setters apply the
    // limits.
    setTop(top);
    setBot(bot);
    setInner(inner);
    setOuter(outer);
}

double CPageInset::MAX()
{
    return 0.25;
}

double CPageInset::MIN()
{
    return 0.02;
}

// Copies the four insets; m_Flag is not among the values taken over, so the target keeps its own.
void CPageInset::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CPageInset>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    setInner(source->m_Inner);
    setOuter(source->m_Outer);
    setTop(source->m_Top);
    setBot(source->m_Bot);
}

// Unlike CBookInset, the lower limit is above zero: 0.0 is stored as 0.02, and 0.3 comes down to
// 0.25.
void CPageInset::setTop(double top)
{
    m_Top = clampToLimits(top, MIN(), MAX());
}

void CPageInset::setBot(double bot)
{
    m_Bot = clampToLimits(bot, MIN(), MAX());
}

void CPageInset::setInner(double inner)
{
    m_Inner = clampToLimits(inner, MIN(), MAX());
}

void CPageInset::setOuter(double outer)
{
    m_Outer = clampToLimits(outer, MIN(), MAX());
}

// ---- COverShoot ----

COverShoot::COverShoot(_EYesNo yesNo, int minimum, bool flag)
    : CAttributeItem(yesNo)
    , m_Flag(flag)
    , m_Minimum(minimum)
{
}

void COverShoot::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<COverShoot>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    m_Flag = source->m_Flag;
    setMinimum(source->m_Minimum);
}

void COverShoot::setMinimum(int minimum)
{
    // There is a lower limit only: -3 becomes 0, while 500 stays 500.
    m_Minimum = minimum < 0 ? 0 : minimum;
}

// ---- CResize ----

CResize::CResize(_EYesNo yesNo)
    : CAttributeItem(yesNo)
{
}

void CResize::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CResize>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    // The two numbers form one ratio and are copied together with the switch.
    m_AspectFirst = source->m_AspectFirst;
    m_AspectSecond = source->m_AspectSecond;
    m_ResizeSwitch = source->m_ResizeSwitch;
}

void CResize::GetAspectRatio(int& first, int& second) const
{
    first = m_AspectFirst;
    second = m_AspectSecond;
}

// The arguments are neither read nor changed; the answer is the stored switch alone. For the ratio
// call GetAspectRatio.
int CResize::CanResize(int& /*first*/, int& /*second*/) const
{
    return m_ResizeSwitch;
}

// ---- CMiscellaneous ----

CMiscellaneous::CMiscellaneous(_EYesNo yesNo, bool backgroundMusic, bool pageTurnSound,
                               bool openBook, bool autoFlip, bool windowFrame, const QString& text)
    : CAttributeItem(yesNo)
    , m_BackgroundMusic(backgroundMusic)
    , m_PageTurnSound(pageTurnSound)
    , m_OpenBook(openBook)
    , m_AutoFlip(autoFlip)
    , m_WindowFrame(windowFrame)
    , m_Text(text)
{
}

void CMiscellaneous::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CMiscellaneous>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    // m_ExtraText and m_MusicFiles are not constructor arguments, but they belong to a copy as
    // well. A field added to the class needs a line here too, or copies will keep the target's old
    // value.
    m_ExtraText = source->m_ExtraText;
    m_Text = source->m_Text;
    m_BackgroundMusic = source->m_BackgroundMusic;
    m_PageTurnSound = source->m_PageTurnSound;
    m_OpenBook = source->m_OpenBook;
    m_AutoFlip = source->m_AutoFlip;
    m_WindowFrame = source->m_WindowFrame;
    m_MusicFiles = source->m_MusicFiles;
}

// ---- CBookBinder ----

CBookBinder::CBookBinder(_EYesNo yesNo, int ringCount, const QString& ringType)
    : CAttributeItem(yesNo)
    , m_RingCount(ringCount == -1 ? 1 : ringCount)
    , m_RingType(ringType)
{
}

void CBookBinder::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CBookBinder>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    // Copied as it stands: the constructor has already turned a count of -1 into 1, while other
    // counts, 0 included, were stored unchanged.
    m_RingCount = source->m_RingCount;
    m_RingType = source->m_RingType;
}

// ---- CFlippingSpeed ----

CFlippingSpeed::CFlippingSpeed(_EYesNo yesNo, int minimum, int def, int maximum)
    : CAttributeItem(yesNo)
{
    // Each of the three is limited to 0 to 100 by itself and is not compared with the others, so
    // the order of these calls does not matter.
    setMinimum(minimum);
    setDefault(def);
    setMaximum(maximum);
}

int CFlippingSpeed::MAX()
{
    return 100;
}

int CFlippingSpeed::MIN()
{
    return 0;
}

void CFlippingSpeed::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CFlippingSpeed>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    setMinimum(source->m_Minimum);
    setDefault(source->m_Default);
    setMaximum(source->m_Maximum);
}

// 150 is stored as 100 and -5 as 0.
void CFlippingSpeed::setMinimum(int minimum)
{
    m_Minimum = clampToLimits(minimum, MIN(), MAX());
}

void CFlippingSpeed::setDefault(int def)
{
    m_Default = clampToLimits(def, MIN(), MAX());
}

void CFlippingSpeed::setMaximum(int maximum)
{
    m_Maximum = clampToLimits(maximum, MIN(), MAX());
}

// ---- CBookCover ----

CBookCover::CBookCover(_EYesNo yesNo, const QString& frontPicture, const QString& backPicture,
                       bool frontCoverOn, bool backCoverOn)
    : CAttributeItem(yesNo)
    , m_FrontPicture(frontPicture)
    , m_BackPicture(backPicture)
    , m_FrontCoverOn(frontCoverOn)
    , m_BackCoverOn(backCoverOn)
{
}

void CBookCover::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CBookCover>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    // Each side's picture and its on or off state are separate values, so a picture is copied even
    // when its cover is off.
    m_FrontPicture = source->m_FrontPicture;
    m_BackPicture = source->m_BackPicture;
    m_FrontCoverOn = source->m_FrontCoverOn;
    m_BackCoverOn = source->m_BackCoverOn;
}

// ---- CBookmarkItem ----

CBookmarkItem::CBookmarkItem(_EYesNo yesNo)
    : CAttributeItem(yesNo)
{
}

void CBookmarkItem::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CBookmarkItem>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    m_Text = source->m_Text;
}

// ---- CCoverOverhang ----

CCoverOverhang::CCoverOverhang(_EYesNo yesNo, int size)
    : CAttributeItem(yesNo)
{
    // A size of 12 is stored as 10, the same as when it is set later.
    setSize(size);
}

int CCoverOverhang::MAX()
{
    return 10;
}

int CCoverOverhang::MIN()
{
    return 0;
}

void CCoverOverhang::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CCoverOverhang>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    setSize(source->m_Size);
}

void CCoverOverhang::setSize(int size)
{
    m_Size = clampToLimits(size, MIN(), MAX());
}

// ---- CBackground ----

// The constructor keeps the colour exactly as given; only setBg and copies
// make it opaque.
CBackground::CBackground(_EYesNo yesNo, int color, const QString& picturePath, bool tiled)
    : CAttributeItem(yesNo)
    , m_Color(color)
    , m_PicturePath(picturePath)
    , m_Tiled(tiled)
{
}

void CBackground::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CBackground>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    m_Tiled = source->m_Tiled;
    m_PicturePath = source->m_PicturePath;
    // Going through setBg can make the copy differ from its source: a source constructed with
    // 0x00FFFFFF still holds that, while the copy gets 0xFFFFFFFF. The colour 2 arrives as 2.
    setBg(source->m_Color);
}

void CBackground::setBg(int color)
{
    m_Color = opaqueColor(color);
}

// ---- CTextType ----

CTextType::CTextType(_EYesNo yesNo)
    : CAttributeItem(yesNo)
{
}

// QFont is a complete type here, which the std::unique_ptr in m_Font needs in order to delete the
// font.
CTextType::~CTextType() = default;

void CTextType::setAttribute(CAttributeItem* other)
{
    // A copy always leaves the style with a font of its own; onto itself
    // that means keeping the font it has.
    if (other == this) {
        // Makes a default font only when there is none, so copying a style onto itself does not
        // reset its font.
        if (!m_Font)
            m_Font = std::make_unique<QFont>();
        return;
    }
    // The item itself has been dealt with above, as copySource would answer null for it. A null
    // here means no source or one of another kind, and then the font stays as it is, even if there
    // is none.
    const auto* source = copySource<CTextType>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    m_StyleNumber = source->m_StyleNumber;
    m_Shown = source->m_Shown;
    m_ExtensionShown = source->m_ExtensionShown;
    m_Transparent = source->m_Transparent;
    m_Border = source->m_Border;
    m_BackColor = source->m_BackColor;
    m_Position = source->m_Position;
    m_Alignment = source->m_Alignment;
    // The font is duplicated because each style owns its own: destroying or replacing one leaves
    // the other valid. A source without a font gives the target a default one.
    m_Font = source->m_Font ? std::make_unique<QFont>(*source->m_Font) : std::make_unique<QFont>();
}

// Takes a copy, so the caller keeps ownership of the font passed in. Null puts a default font in
// place of the old one.
void CTextType::setFont(QFont* font)
{
    // The copy is made before the old font goes, so passing the style's own
    // font leaves it a valid copy.
    m_Font = font != nullptr ? std::make_unique<QFont>(*font) : std::make_unique<QFont>();
}

// ---- CItemAttr ----

CItemAttr::CItemAttr(_EYesNo yesNo)
    : CAttributeItem(yesNo)
{
}

void CItemAttr::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CItemAttr>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    m_Value = source->m_Value;
    m_Items = source->m_Items;
}

QString CItemAttr::getItem(int index) const
{
    // An index outside the list, a negative one included, gets the fallback text below instead of
    // an invalid access.
    if (index >= 0 && index < m_Items.size())
        return m_Items.at(index);
    return QStringLiteral("");
}

void CItemAttr::setItem(int index, const QString& text)
{
    // An index outside the list appends, whatever its value: with two items, index 7 puts the text
    // at index 2, and so does -1. To fill a list in order, set the indexes upwards from 0.
    if (index >= 0 && index < m_Items.size())
        m_Items[index] = text;
    else
        m_Items.append(text);
}

// ---- CResourceItem ----

CResourceItem::CResourceItem(_EYesNo yesNo)
    : CAttributeItem(yesNo)
{
}

void CResourceItem::setAttribute(CAttributeItem* other)
{
    const auto* source = copySource<CResourceItem>(this, other);
    if (source == nullptr)
        return;
    CAttributeItem::setAttribute(other);
    // The id is copied too, so afterwards both items carry the same one.
    m_Id = source->m_Id;
    m_Href = source->m_Href;
    m_MediaType = source->m_MediaType;
}
