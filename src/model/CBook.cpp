#include "model/CBook.h"

#include <climits>
#include <cmath>

#include <QFont>
#include <QList>
#include <QRect>
#include <QStringView>

#include "model/AttributeParsers.h"
#include "model/CAttributeItem.h"
#include "model/CBookSettings.h"

namespace {

// The page inset an album gets when its package has no readable one.
constexpr double kBuiltInTop = 0.05;
constexpr double kBuiltInBottom = 0.08;
constexpr double kBuiltInInner = 0.03;
constexpr double kBuiltInOuter = 0.03;

QString YesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

bool IsAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// Reads numbers the way the C library's scanf reads a format made of literal
// text, blanks (any run of white space, also none) and %d or %f conversions,
// but always with "." as the decimal point, whatever the user's locale.
// Answers false unless every conversion of the format succeeded; text after
// the last conversion is ignored, as scanf ignores it.
bool ScanNumbers(QStringView text, QStringView format, QList<double>& numbers)
{
    qsizetype t = 0;
    const qsizetype size = text.size();
    auto skipSpace = [&]() {
        while (t < size && text[t].isSpace())
            ++t;
    };
    auto skipDigits = [&]() {
        qsizetype count = 0;
        while (t < size && IsAsciiDigit(text[t])) {
            ++t;
            ++count;
        }
        return count;
    };

    for (qsizetype f = 0; f < format.size(); ++f) {
        const QChar fc = format[f];
        if (fc.isSpace()) {
            skipSpace();
            continue;
        }
        if (fc == QLatin1Char('%') && f + 1 < format.size()) {
            const bool isDouble = format[++f] == QLatin1Char('f');
            skipSpace();
            const qsizetype start = t;
            if (t < size && (text[t] == QLatin1Char('+') || text[t] == QLatin1Char('-')))
                ++t;
            qsizetype digits = skipDigits();
            if (isDouble && t < size && text[t] == QLatin1Char('.')) {
                ++t;
                digits += skipDigits();
            }
            if (digits == 0)
                return false;
            const bool exponent =
                t < size && (text[t] == QLatin1Char('e') || text[t] == QLatin1Char('E'));
            if (isDouble && exponent) {
                const qsizetype mantissaEnd = t;
                ++t;
                if (t < size && (text[t] == QLatin1Char('+') || text[t] == QLatin1Char('-')))
                    ++t;
                if (skipDigits() == 0)
                    t = mantissaEnd;
            }
            bool ok = false;
            const QStringView number = text.mid(start, t - start);
            const double value = isDouble ? number.toDouble(&ok) : number.toInt(&ok);
            if (!ok)
                return false;
            numbers.append(value);
            continue;
        }
        if (t >= size || text[t] != fc)
            return false;
        ++t;
    }
    return true;
}

// Where key starts as the key of a part: at the start of the text or after
// white space, and followed by a colon (blanks before the colon allowed).
// afterColon receives the index after that colon. -1 when there is none, so
// that "watercolors" or "backcolor:" never pass for a "color" part.
qsizetype FindPartKey(const QString& text, const QString& key, qsizetype* afterColon = nullptr)
{
    for (qsizetype pos = text.indexOf(key); pos >= 0; pos = text.indexOf(key, pos + 1)) {
        if (pos > 0 && !text.at(pos - 1).isSpace())
            continue;
        qsizetype i = pos + key.length();
        while (i < text.length() && text.at(i).isSpace())
            ++i;
        if (i < text.length() && text.at(i) == QLatin1Char(':')) {
            if (afterColon != nullptr)
                *afterColon = i + 1;
            return pos;
        }
    }
    return -1;
}

// The value of a part as GetAttributeFromString reads it, with the key found
// only where FindPartKey finds it; null when there is no such part.
QString PartValue(const QString& text, const QString& key)
{
    const qsizetype pos = FindPartKey(text, key);
    if (pos < 0)
        return QString();
    return GetAttributeFromString(text.mid(pos), key);
}

// The parts of a background value. The writer puts the texture last, so its
// path is the rest of the value, kept exactly as written (blanks, colons and
// key-like words inside a path are part of it); the other parts are looked
// for only before it.
struct BackgroundParts
{
    QString color;   // null when there is no colour part
    QString tiled;   // null when there is no tiled part
    QString texture; // null when there is no texture part
};

BackgroundParts ParseBackground(const QString& value)
{
    BackgroundParts parts;
    qsizetype afterColon = -1;
    const qsizetype texturePos = FindPartKey(value, QStringLiteral("texture"), &afterColon);
    const QString keys = texturePos < 0 ? value : value.left(texturePos);
    parts.color = PartValue(keys, QStringLiteral("color"));
    parts.tiled = PartValue(keys, QStringLiteral("tiled"));
    if (texturePos >= 0) {
        qsizetype start = afterColon;
        while (start < value.length() && value.at(start).isSpace())
            ++start;
        parts.texture = start < value.length() ? value.mid(start) : QStringLiteral("");
    }
    return parts;
}

// The text inside the brackets of "[...]", or null when the part is no
// longer than the brackets.
QString Unbracketed(const QString& part)
{
    if (part.length() <= 2)
        return QString();
    return part.mid(1, part.length() - 2);
}

// Whole hundredths, truncated. The small allowance keeps a fraction that
// stands for n hundredths at n although binary numbers cannot hold it
// exactly (0.06 in single precision is 0.0599999986...), so writing, reading
// and writing again gives the same text instead of losing a hundredth.
int Hundredths(double fraction)
{
    return static_cast<int>(std::floor(fraction * 100.0 + 1e-4));
}

// Makes the view document's setting when it has none, then copies the value
// into it.
template <typename Kind>
void PutSetting(Kind*& setting, Kind& value)
{
    if (setting == nullptr)
        setting = new Kind(value);
    CBookSettings::SetAttribute(setting, &value);
}

} // namespace

CBook::CBook(CBookSettings* viewDocument)
    : m_Flipdoc(viewDocument)
{
    if (m_Flipdoc == nullptr)
        return;

    m_Flipdoc->m_Centerfold = 0;

    CBookInset bookInset(eNo, 0.025, 0.05, 0.03);
    PutSetting(m_Flipdoc->m_BookInset, bookInset);

    CPageInset pageInset(eNo, kBuiltInTop, kBuiltInBottom, kBuiltInInner, kBuiltInOuter, false);
    PutSetting(m_Flipdoc->m_PageInset, pageInset);

    CBackground bookBackground(eNo, 2, QStringLiteral(""), true);
    PutSetting(m_Flipdoc->m_BookBackgnd, bookBackground);

    // The page backgrounds start as the view's defaults, whose generations
    // the setters raise so that pages take the new settings.
    m_Flipdoc->TakeDefaultPageBackgrounds();

    CMiscellaneous miscellaneous(eNo, true, true, false, false, true, QStringLiteral(""));
    PutSetting(m_Flipdoc->m_Miscellaneous, miscellaneous);

    // No rings: the constructor turns -1 into one ring, so set it directly;
    // a binder without rings and ring type writes no entry.
    CBookBinder binder(eNo, -1, QStringLiteral(""));
    binder.m_RingCount = -1;
    PutSetting(m_Flipdoc->m_BookBinder, binder);

    CBookmarkItem bookmark(eNo);
    bookmark.m_Text = QStringLiteral("");
    PutSetting(m_Flipdoc->m_Bookmark, bookmark);

    CResize resize(eNo);
    PutSetting(m_Flipdoc->m_Resize, resize);

    m_Flipdoc->m_FlipSound = 1;
    m_Flipdoc->m_FlipSpeed = 50;
    m_Flipdoc->m_AutoFlipDirection = QStringLiteral("");
    m_Flipdoc->m_AutoFlipInterval = QString::number(3000);
    m_Flipdoc->m_AutoFlipAtEnd = QStringLiteral("");
    m_Flipdoc->m_WindowRect = QRect(10, 10, 800, 600);
}

CBook::~CBook() = default;

void CBook::Init()
{
    CopfBook::Init();
}

CopfPage* CBook::newopfPage(int index)
{
    return newOpfPage(index);
}

void CBook::ReadAttributes()
{
    // The page inset comes before the window: its pixel form is measured
    // against the window the view document holds before "window" is read.
    ReadCenterfold();
    ReadPageInset();
    ReadBookBGColor();
    ReadPageBGColor();
    ReadMiscellaneous();
    ReadRightdPageBGColor();
    ReadCenterfolddPageBGColor();
    ReadFlipSound();
    ReadBinder();
    ReadFlipSpeed();
    ReadResize();
    ReadBookMark();
    ReadFileName();
    ReadPageNumber();
    ReadWindowSize();
}

void CBook::WriteAttributes()
{
    WriteCenterfold();
    WritePageInset();
    WriteBookBGColor();
    WritePageBGColor();
    WriteRightPageBGColor();
    WriteCenterfoldPageBGColor();
    WriteMiscellaneous();
    WriteFlipSound();
    WriteBinder();
    WriteFlipSpeed();
    WriteBookMark();
    WriteResize();
    WritePageNumber();
    WriteFileName();
}

int CBook::IsAttributeEnabled(const QString& key)
{
    const QString value = Value(key);
    return !value.isEmpty() && value.left(3) == QLatin1String("yes") ? 1 : 0;
}

// ---- single keys ----

void CBook::ReadCenterfold()
{
    if (m_Flipdoc == nullptr)
        return;
    m_Flipdoc->m_Centerfold = Value(QStringLiteral("centerfold")) == QLatin1String("yes") ? 1 : 0;
}

void CBook::WriteCenterfold()
{
    if (m_Flipdoc == nullptr)
        return;
    SetValue(QStringLiteral("centerfold"), YesNo(m_Flipdoc->m_Centerfold != 0));
}

void CBook::ReadFlipSound()
{
    if (m_Flipdoc == nullptr)
        return;
    m_Flipdoc->m_FlipSound = Value(QStringLiteral("flipping_sound")) == QLatin1String("no") ? 0 : 1;
}

void CBook::WriteFlipSound()
{
    if (m_Flipdoc == nullptr || m_Flipdoc->m_FlipSound != 0)
        return;
    SetValue(QStringLiteral("flipping_sound"), QStringLiteral("no"));
}

void CBook::ReadPageInset()
{
    if (m_Flipdoc == nullptr)
        return;
    CPageInset inset(eNo, kBuiltInTop, kBuiltInBottom, kBuiltInInner, kBuiltInOuter, false);
    const QString value = Value(QStringLiteral("page_inset"));
    QList<double> pixels;
    QList<double> fractions;
    if (value.isNull()) {
        // the built-in inset
    } else if (ScanNumbers(value, u"%d %d %d %d", pixels)) {
        // Pixel margins (inner, outer, top, bottom) of a window of the size
        // the view document holds. A window without a size gives no
        // fractions, so such an entry counts as unreadable.
        const double width = m_Flipdoc->m_WindowRect.width();
        const double height = m_Flipdoc->m_WindowRect.height();
        if (width > 0 && height > 0) {
            inset.setInner(pixels.at(0) / width);
            inset.setOuter(pixels.at(1) / width);
            inset.setTop(pixels.at(2) / height);
            inset.setBot(pixels.at(3) / height);
        }
    } else if (ScanNumbers(value, u"top: %f bottom: %f inner: %f outer: %f", fractions)) {
        // Numbers above one half are hundredths, as the writer writes them.
        for (double& number : fractions) {
            if (number > 0.5)
                number /= 100.0;
        }
        inset.setTop(fractions.at(0));
        inset.setBot(fractions.at(1));
        inset.setInner(fractions.at(2));
        inset.setOuter(fractions.at(3));
    }
    PutSetting(m_Flipdoc->m_PageInset, inset);
}

void CBook::WritePageInset()
{
    if (m_Flipdoc == nullptr || m_Flipdoc->m_PageInset == nullptr)
        return;
    const CPageInset* inset = m_Flipdoc->m_PageInset;
    SetValue(QStringLiteral("page_inset"),
             QStringLiteral("top: %1 bottom: %2 inner: %3 outer: %4")
                 .arg(Hundredths(inset->m_Top))
                 .arg(Hundredths(inset->m_Bot))
                 .arg(Hundredths(inset->m_Inner))
                 .arg(Hundredths(inset->m_Outer)));
}

void CBook::ReadMiscellaneous()
{
    if (m_Flipdoc == nullptr)
        return;
    // Switch 2 (the page-turn sound) and the text have no key: reading sets
    // them off and empty; the sound comes back through "flipping_sound".
    CMiscellaneous misc(eNo, false, false, true, false, true, QStringLiteral(""));

    misc.m_OpenBook = Value(QStringLiteral("openbook")) != QLatin1String("no");

    const QString autoflip = Value(QStringLiteral("autoflip"));
    if (autoflip.contains(QLatin1String("yes"))) {
        misc.m_AutoFlip = true;
        // Each text is set, to null when its part is missing.
        m_Flipdoc->m_AutoFlipDirection =
            GetAttributeFromString(autoflip, QStringLiteral("direction"));
        m_Flipdoc->m_AutoFlipInterval =
            GetAttributeFromString(autoflip, QStringLiteral("interval"));
        m_Flipdoc->m_AutoFlipAtEnd = GetAttributeFromString(autoflip, QStringLiteral("atend"));
    }

    misc.m_WindowFrame = Value(QStringLiteral("window_frame")) != QLatin1String("no");

    if (const CItemAttr* music = getAttribute(QStringLiteral("background_music"))) {
        const QString simplified = music->m_Value.simplified();
        if (simplified.startsWith(QLatin1String("yes"))) {
            misc.m_BackgroundMusic = true;
            // A path may follow "yes" and one blank; "yessir" holds none.
            if (simplified.length() > 4 && simplified.at(3) == QLatin1Char(' '))
                misc.m_MusicFiles.append(simplified.mid(4));
            misc.m_MusicFiles += music->m_Items;
        }
    }

    PutSetting(m_Flipdoc->m_Miscellaneous, misc);
}

void CBook::WriteMiscellaneous()
{
    if (m_Flipdoc == nullptr || m_Flipdoc->m_Miscellaneous == nullptr)
        return;
    const CMiscellaneous* misc = m_Flipdoc->m_Miscellaneous;

    SetValue(QStringLiteral("openbook"), YesNo(misc->m_OpenBook));

    QString autoflip = QStringLiteral("no");
    if (misc->m_AutoFlip) {
        autoflip = QStringLiteral("yes");
        if (!m_Flipdoc->m_AutoFlipDirection.isEmpty())
            autoflip += QStringLiteral(" direction: ") + m_Flipdoc->m_AutoFlipDirection;
        if (!m_Flipdoc->m_AutoFlipAtEnd.isEmpty())
            autoflip += QStringLiteral(" atend: ") + m_Flipdoc->m_AutoFlipAtEnd;
        if (!m_Flipdoc->m_AutoFlipInterval.isEmpty())
            autoflip += QStringLiteral(" interval: ") + m_Flipdoc->m_AutoFlipInterval;
    }
    SetValue(QStringLiteral("autoflip"), autoflip);

    SetValue(QStringLiteral("window_frame"), YesNo(misc->m_WindowFrame));

    if (misc->m_BackgroundMusic)
        SetValue(QStringLiteral("background_music"), QStringLiteral("yes"), misc->m_MusicFiles);
}

void CBook::ReadBinder()
{
    if (m_Flipdoc == nullptr)
        return;
    int rings = -1;
    QString ringType = QStringLiteral("None");
    const QString value = Value(QStringLiteral("book_binder"));
    if (!value.isNull()) {
        const QString numRings = GetAttributeFromString(value, QStringLiteral("numrings"));
        if (!numRings.isNull())
            rings = numRings.toInt();
        ringType = GetAttributeFromString(value, QStringLiteral("ringtype"));
    }
    if (CBookBinder* binder = m_Flipdoc->m_BookBinder) {
        binder->m_RingCount = rings;
        binder->m_RingType = ringType;
    }
}

void CBook::WriteBinder()
{
    if (m_Flipdoc == nullptr || m_Flipdoc->m_BookBinder == nullptr)
        return;
    const CBookBinder* binder = m_Flipdoc->m_BookBinder;
    QString text = QStringLiteral("");
    if (binder->m_RingCount > 0)
        text += QStringLiteral("numrings: ") + QString::number(binder->m_RingCount);
    if (!binder->m_RingType.isEmpty())
        text += QStringLiteral(" ringtype: ") + binder->m_RingType;
    if (!text.isEmpty())
        SetValue(QStringLiteral("book_binder"), text);
}

void CBook::ReadFlipSpeed()
{
    if (m_Flipdoc == nullptr)
        return;
    CItemAttr* entry = getAttribute(QStringLiteral("flipping_speed"));
    if (entry == nullptr || entry->m_Value.isNull())
        return;
    entry->m_Value = entry->m_Value.simplified();
    // The written form ends in " %"; a bare number keeps all its digits.
    QString number = entry->m_Value;
    if (!number.isEmpty() && !IsAsciiDigit(number.back()))
        number.chop(1);
    bool ok = false;
    const int speed = number.trimmed().toInt(&ok);
    m_Flipdoc->m_FlipSpeed = ok ? speed : 0;
}

void CBook::WriteFlipSpeed()
{
    if (m_Flipdoc == nullptr || m_Flipdoc->m_FlipSpeed <= 0)
        return;
    SetValue(QStringLiteral("flipping_speed"),
             QString::number(m_Flipdoc->m_FlipSpeed) + QStringLiteral(" %"));
}

void CBook::ReadBookMark()
{
    if (m_Flipdoc == nullptr)
        return;
    const CItemAttr* entry = getAttribute(QStringLiteral("bookmark"));
    if (entry == nullptr)
        return;
    CBookmarkItem bookmark(eNo);
    bookmark.m_Text = entry->m_Value;
    PutSetting(m_Flipdoc->m_Bookmark, bookmark);
}

void CBook::WriteBookMark()
{
    if (m_Flipdoc == nullptr || m_Flipdoc->m_Bookmark == nullptr)
        return;
    const QString& text = m_Flipdoc->m_Bookmark->m_Text;
    SetValue(QStringLiteral("bookmark"), text.isNull() ? QStringLiteral("") : text);
}

void CBook::ReadResize()
{
    if (m_Flipdoc == nullptr || m_Flipdoc->m_Resize == nullptr)
        return;
    const QString value = Value(QStringLiteral("resize"));
    if (value.isNull())
        return;
    CResize* resize = m_Flipdoc->m_Resize;
    if (value.contains(QLatin1String("yes"))) {
        resize->m_ResizeSwitch = 1;
        resize->m_ResizeType = GetAttributeFromString(value, QStringLiteral("resizetype"));
    } else {
        resize->m_ResizeSwitch = 0;
    }
}

void CBook::WriteResize()
{
    if (m_Flipdoc == nullptr || m_Flipdoc->m_Resize == nullptr)
        return;
    const CResize* resize = m_Flipdoc->m_Resize;
    QString text = QStringLiteral("no");
    if (resize->m_ResizeSwitch != 0) {
        text = QStringLiteral("yes");
        if (!resize->m_ResizeType.isEmpty())
            text += QStringLiteral(" resizetype: ") + resize->m_ResizeType;
    }
    SetValue(QStringLiteral("resize"), text);
}

void CBook::ReadWindowSize()
{
    if (m_Flipdoc == nullptr)
        return;
    const QString value = Value(QStringLiteral("window"));
    QList<double> numbers;
    if (value.isNull() || !ScanNumbers(value, u"%d %d %d %d", numbers))
        return;
    // The right and bottom edges must stay representable.
    const auto left = static_cast<qint64>(numbers.at(0));
    const auto top = static_cast<qint64>(numbers.at(1));
    const auto width = static_cast<qint64>(numbers.at(2));
    const auto height = static_cast<qint64>(numbers.at(3));
    const qint64 right = left + width - 1;
    const qint64 bottom = top + height - 1;
    if (right < INT_MIN || right > INT_MAX || bottom < INT_MIN || bottom > INT_MAX)
        return;
    m_Flipdoc->m_WindowRect = QRect(static_cast<int>(left), static_cast<int>(top),
                                    static_cast<int>(width), static_cast<int>(height));
}

// ---- backgrounds ----

void CBook::WriteColor(int color, const QString& path, bool tiled, const QString& key)
{
    if (color == 2 && path.isEmpty())
        return;
    QString text = QStringLiteral("");
    if (tiled)
        text += QStringLiteral("tiled: yes ");
    if (color == 2)
        text += QStringLiteral("texture: ") + path;
    else
        text += QStringLiteral("color: ") + ColorToString(color);
    SetValue(key, text);
}

int CBook::ReadColor(QString& path, const QString& key, bool& tiled)
{
    const QString value = Value(key);
    if (value.isNull())
        return 2;
    int color = 2;
    const BackgroundParts parts = ParseBackground(value);
    if (!parts.color.isNull())
        color = static_cast<int>(GetColorFromString(parts.color));
    else if (!parts.texture.isEmpty())
        path = parts.texture;
    tiled = parts.tiled == QLatin1String("yes");
    return color;
}

void CBook::WriteBackground(CBackground* background, const QString& key)
{
    if (background == nullptr)
        return;
    WriteColor(background->m_Color, background->m_PicturePath, background->m_Tiled, key);
}

void CBook::WriteBookBGColor()
{
    if (m_Flipdoc != nullptr)
        WriteBackground(m_Flipdoc->m_BookBackgnd, QStringLiteral("book_background"));
}

void CBook::WritePageBGColor()
{
    if (m_Flipdoc != nullptr)
        WriteBackground(m_Flipdoc->m_PageBackgnd, QStringLiteral("page_background"));
}

void CBook::WriteRightPageBGColor()
{
    if (m_Flipdoc != nullptr)
        WriteBackground(m_Flipdoc->m_RightPageBackgnd, QStringLiteral("right_page_background"));
}

void CBook::WriteCenterfoldPageBGColor()
{
    if (m_Flipdoc != nullptr)
        WriteBackground(m_Flipdoc->m_CenterfoldPageBackgnd,
                        QStringLiteral("centerfold_page_background"));
}

void CBook::ReadBookBGColor()
{
    if (m_Flipdoc == nullptr)
        return;
    QString path = QStringLiteral("");
    bool tiled = false;
    const int color = ReadColor(path, QStringLiteral("book_background"), tiled);
    CBackground* background = m_Flipdoc->m_BookBackgnd;
    // Without a colour or a picture the book keeps the background the
    // default settings gave it.
    if (background == nullptr || (color == 2 && path.isEmpty()))
        return;
    background->m_PicturePath = path;
    background->m_Tiled = tiled;
    background->setBg(color);
}

void CBook::ReadPageBackground(CBackground* background, const QString& key)
{
    QString path = QStringLiteral("");
    bool tiled = false;
    const int color = ReadColor(path, key, tiled);
    if (background == nullptr)
        return;
    background->m_PicturePath = path;
    background->m_Tiled = tiled;
    background->setBg(color);
}

void CBook::ReadPageBGColor()
{
    if (m_Flipdoc != nullptr)
        ReadPageBackground(m_Flipdoc->m_PageBackgnd, QStringLiteral("page_background"));
}

void CBook::ReadRightdPageBGColor()
{
    if (m_Flipdoc != nullptr)
        ReadPageBackground(m_Flipdoc->m_RightPageBackgnd, QStringLiteral("right_page_background"));
}

void CBook::ReadCenterfolddPageBGColor()
{
    if (m_Flipdoc != nullptr)
        ReadPageBackground(m_Flipdoc->m_CenterfoldPageBackgnd,
                           QStringLiteral("centerfold_page_background"));
}

// ---- label styles ----

void CBook::WriteTextType(CTextType* style, const QString& key)
{
    if (style == nullptr)
        return;
    if (!style->m_Shown) {
        SetValue(key, QStringLiteral("no"));
        return;
    }
    QString text = QStringLiteral("yes");
    if (key != QLatin1String("page_number"))
        text += QStringLiteral(" extension: ") + YesNo(style->m_ExtensionShown);
    text += QStringLiteral(" transparent: ") + YesNo(style->m_Transparent);
    text += QStringLiteral(" border: ") + YesNo(style->m_Border);
    text += QStringLiteral(" backcolor: ") + ColorToString(style->m_BackColor);
    if (!style->m_Position.isEmpty())
        text += QStringLiteral(" position: ") + style->m_Position;
    if (!style->m_Alignment.isEmpty())
        text += QStringLiteral(" alignment: ") + style->m_Alignment;
    if (const QFont* font = style->m_Font.get()) {
        QString family = font->family();
        if (family == QLatin1String("SansSerif") || family == QLatin1String("Helvetica"))
            family = QStringLiteral("MS Sans Serif");
        QStringList words;
        // "Above 50" on the old 0..99 weight scale: weights up to 450 map to
        // its 50 (Normal), heavier ones to 57 and up.
        if (font->weight() > 450)
            words << QStringLiteral("bold");
        if (font->italic())
            words << QStringLiteral("italic");
        if (font->underline())
            words << QStringLiteral("underline");
        if (font->strikeOut())
            words << QStringLiteral("strikeout");
        text += QStringLiteral(" fontname: [") + family + QLatin1Char(']');
        text += QStringLiteral(" fontsize: ") + QString::number(font->pointSize());
        text += QStringLiteral(" fontcolor: ") + ColorToString(style->m_FontColor);
        text += QStringLiteral(" fontstyle: [") + words.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    SetValue(key, text);
}

void CBook::ReadTextType(CTextType* style, const QString& key)
{
    const CItemAttr* entry = getAttribute(key);
    if (entry == nullptr) {
        if (style != nullptr)
            style->m_Shown = false;
        return;
    }
    if (entry->m_Value.isNull() || style == nullptr)
        return;

    const QString value = entry->m_Value.simplified();
    if (!value.startsWith(QLatin1String("yes"))) {
        style->m_Shown = false;
        return;
    }
    style->m_Shown = true;
    style->m_ExtensionShown = PartValue(value, QStringLiteral("extension")) == QLatin1String("yes");
    style->m_Transparent = PartValue(value, QStringLiteral("transparent")) == QLatin1String("yes");
    style->m_Border = PartValue(value, QStringLiteral("border")) == QLatin1String("yes");

    const QString backColor = PartValue(value, QStringLiteral("backcolor"));
    if (!backColor.isNull())
        style->m_BackColor = static_cast<int>(GetColorFromString(backColor));
    const QString position = PartValue(value, QStringLiteral("position"));
    if (!position.isNull())
        style->m_Position = position;
    const QString alignment = PartValue(value, QStringLiteral("alignment"));
    if (!alignment.isNull())
        style->m_Alignment = alignment;

    QString family = QStringLiteral("System");
    int size = 12;
    int fontColor = 2;
    QString styleWords = QStringLiteral("");

    const QString fontName = Unbracketed(PartValue(value, QStringLiteral("fontname")));
    if (!fontName.isNull())
        family = fontName;
    const QString fontStyle = Unbracketed(PartValue(value, QStringLiteral("fontstyle")));
    if (!fontStyle.isNull())
        styleWords = fontStyle;
    const QString fontSize = PartValue(value, QStringLiteral("fontsize"));
    if (!fontSize.isNull())
        size = fontSize.toInt();
    const QString fontColorText = PartValue(value, QStringLiteral("fontcolor"));
    if (!fontColorText.isNull())
        fontColor = static_cast<int>(GetColorFromString(fontColorText));

    style->m_FontColor = fontColor;

    // The words are looked for anywhere, so neither their separators nor
    // their case matter.
    styleWords = styleWords.toLower();
    QFont font(family, size);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    if (!styleWords.isEmpty()) {
        if (styleWords.contains(QLatin1String("bold")))
            font.setWeight(QFont::Bold);
        if (styleWords.contains(QLatin1String("italic")))
            font.setItalic(true);
        if (styleWords.contains(QLatin1String("underline")))
            font.setUnderline(true);
        if (styleWords.contains(QLatin1String("strikeout")))
            font.setStrikeOut(true);
    }
    style->setFont(&font);
}

void CBook::WriteFileName()
{
    if (m_Flipdoc != nullptr)
        WriteTextType(m_Flipdoc->m_FileName, QStringLiteral("file_name"));
}

void CBook::WritePageNumber()
{
    if (m_Flipdoc != nullptr)
        WriteTextType(m_Flipdoc->m_PageNumber, QStringLiteral("page_number"));
}

void CBook::ReadFileName()
{
    if (m_Flipdoc != nullptr)
        ReadTextType(m_Flipdoc->m_FileName, QStringLiteral("file_name"));
}

void CBook::ReadPageNumber()
{
    if (m_Flipdoc != nullptr)
        ReadTextType(m_Flipdoc->m_PageNumber, QStringLiteral("page_number"));
}

// ---- metadata access ----

void CBook::SetValue(const QString& key, const QString& value, const QStringList& items)
{
    CItemAttr entry(eNo);
    entry.m_Value = value;
    entry.m_Items = items;
    setAttribute(key, &entry);
}

QString CBook::Value(const QString& key)
{
    const CItemAttr* entry = getAttribute(key);
    return entry != nullptr ? entry->m_Value : QString();
}
