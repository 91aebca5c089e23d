/*
 * Builds, writes, parses, copies and compares a label style held in a CTextType that the caller
 * owns. Write joins the fields into pairs separated by spaces. Read checks the leading word and
 * the yes or no after it, then leaves the remainder to ReadPairs, which passes one key at a time
 * to applyPair. These readers share one string and take tokens off its front, so their calls must
 * follow the order of the text. Colours go through Opaque wherever they are stored.
 */
#include "settings/LabelStyleText.h"

#include <QFont>
#include <QStringList>

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"
#include "settings/SettingText.h"

namespace {

using SettingText::Opaque;
using SettingText::YesNo;

constexpr int LabelNormalWeight = 50;
constexpr int LabelBoldWeight = 75;
// The most pairs Write produces: the optional extension and nine others.
constexpr int LabelPairsRead = 10;

QString labelToken(QString& rest, const char* delimiter = "")
{
    // rest is passed on by reference, so each call moves the reader forward and a token cannot be
    // fetched twice.
    return CMacAttributeItem::NextToken(rest, QString::fromLatin1(delimiter));
}

// The text form keeps the toolkit's old weight scale (50 normal, 75 bold);
// the font converts it, through calls kept only for that scale.
int legacyWeightOf(const QFont& font)
{
    // Push and pop keep the silenced deprecation warning to this one call.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return font.legacyWeight();
    QT_WARNING_POP
}

void setLegacyWeightOf(QFont& font, int weight)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    font.setLegacyWeight(weight);
    QT_WARNING_POP
}

QString fontStyles(const QFont& font)
{
    QStringList styles;
    // Any weight above 50 is written as bold. A font of weight 63 therefore gets the word too, and
    // applyFontStyles gives it 75 when the text is read.
    if (legacyWeightOf(font) > LabelNormalWeight)
        styles << QStringLiteral("bold");
    if (font.italic())
        styles << QStringLiteral("italic");
    if (font.underline())
        styles << QStringLiteral("underline");
    if (font.strikeOut())
        styles << QStringLiteral("strikeout");
    // A plain font gives an empty list, which Write shows as "fontstyle:[]".
    return styles.join(QLatin1Char(','));
}

// Switches on what the list names after its opening "["; nothing is ever
// switched off.
void applyFontStyles(QFont& font, const QString& value)
{
    // The token was read up to "]", so only the opening bracket is left to drop: "[bold,italic"
    // becomes "bold,italic". The names are searched for in the list, so their order does not
    // matter.
    const QString list = value.mid(1);
    if (list.contains(QStringLiteral("bold")))
        setLegacyWeightOf(font, LabelBoldWeight);
    if (list.contains(QStringLiteral("italic")))
        font.setItalic(true);
    if (list.contains(QStringLiteral("underline")))
        font.setUnderline(true);
    if (list.contains(QStringLiteral("strikeout")))
        font.setStrikeOut(true);
}

QString withoutFirstBracket(QString value)
{
    // "[Helvetica" becomes "Helvetica"; a name without a bracket passes unchanged, and later
    // brackets stay.
    const qsizetype bracket = value.indexOf(QLatin1Char('['));
    if (bracket >= 0)
        value.remove(bracket, 1);
    return value;
}

QFont& labelFontOf(CTextType& style)
{
    // The return below relies on setFont(nullptr) leaving a font in m_Font.
    if (!style.m_Font)
        style.setFont(nullptr);
    return *style.m_Font;
}

void applyExtension(CTextType& style, const QString& value, LabelStyleText::Extension extension)
{
    // Anything but "no" counts as shown, an empty value included.
    const bool shown = value != QStringLiteral("no");
    style.m_ExtensionShown = shown;
    // Mode 1 goes with a shown extension and 2 with a hidden one; with ShownOnly the style keeps
    // its mode.
    if (extension == LabelStyleText::Extension::WithMode)
        style.m_StyleNumber = shown ? 1 : 2;
}

// Applies one pair; false when the key is none of the form's, whose value
// then stays in the rest.
bool applyPair(CTextType& style, const QString& key, QString& rest, LabelStyleText::Extension extension)
{
    // The value is taken from rest only in the branch that matches. Unclear values fall to a fixed
    // side: transparent is on unless "no", border is off unless "yes". The font name and styles
    // are read up to "]" because a family such as "Times New Roman" contains spaces.
    if (key == QStringLiteral("transparent"))
        style.m_Transparent = labelToken(rest) != QStringLiteral("no");
    else if (key == QStringLiteral("border"))
        style.m_Border = labelToken(rest) == QStringLiteral("yes");
    else if (key == QStringLiteral("backcolor"))
        style.m_BackColor = Opaque(labelToken(rest).toInt(nullptr, 10));
    else if (key == QStringLiteral("fontcolor"))
        style.m_FontColor = Opaque(labelToken(rest).toInt(nullptr, 10));
    else if (key == QStringLiteral("position"))
        style.m_Position = labelToken(rest);
    else if (key == QStringLiteral("alignment"))
        style.m_Alignment = labelToken(rest);
    else if (key == QStringLiteral("fontname"))
        labelFontOf(style).setFamily(withoutFirstBracket(labelToken(rest, "]")));
    else if (key == QStringLiteral("fontsize"))
        setLegacyWeightOf(labelFontOf(style), labelToken(rest).toInt(nullptr, 10));
    else if (key == QStringLiteral("fontstyle"))
        applyFontStyles(labelFontOf(style), labelToken(rest, "]"));
    else if (key == QStringLiteral("extension"))
        applyExtension(style, labelToken(rest), extension);
    else
        return false;
    return true;
}

} // namespace

namespace LabelStyleText {

void Initialise(CTextType& style, int extensionMode, bool transparent, bool border, int backColour, int fontColour,
                const QString& position, const QString& alignment, int points)
{
    style.m_StyleNumber = extensionMode;
    style.m_Transparent = transparent;
    style.m_Shown = true;
    style.m_Border = border;
    style.m_BackColor = Opaque(backColour);
    style.m_Position = position;
    style.m_Alignment = alignment;
    style.m_FontColor = Opaque(fontColour);
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSize(points);
    setLegacyWeightOf(font, LabelNormalWeight);
    font.setItalic(false);
    // font is a local, so the style must not keep this pointer after the call.
    style.setFont(&font);
}

QString Write(const CTextType& style, const QString& word, bool withExtension)
{
    // A hidden style writes nothing but its word and "no". Its colours, font and placement are not
    // in the text, and Read leaves those fields as they were.
    if (!style.m_Shown)
        return word + QStringLiteral(" no");
    // A style without a font is written with the application's default one.
    const QFont font = style.m_Font ? *style.m_Font : QFont();
    QStringList pieces{word, QStringLiteral("yes")};
    if (withExtension)
        pieces << QStringLiteral("extension:") + YesNo(style.m_ExtensionShown);
    // Colours are written as signed decimals, so opaque black, 0xFF000000, appears as -16777216,
    // which toInt reads back.
    pieces << QStringLiteral("transparent:") + YesNo(style.m_Transparent)
           << QStringLiteral("border:") + YesNo(style.m_Border)
           << QStringLiteral("backcolor:%1").arg(style.m_BackColor)
           << QStringLiteral("position:") + style.m_Position << QStringLiteral("alignment:") + style.m_Alignment
           << QStringLiteral("fontname:[%1]").arg(font.family())
           << QStringLiteral("fontsize:%1").arg(legacyWeightOf(font))
           << QStringLiteral("fontcolor:%1").arg(style.m_FontColor)
           << QStringLiteral("fontstyle:[%1]").arg(fontStyles(font));
    return pieces.join(QLatin1Char(' '));
}

void Read(CTextType& style, const QString& text, const QString& word, Extension extension)
{
    QString rest = text;
    if (labelToken(rest) != word)
        return;
    // Any token but "yes", a missing one included, hides the style and leaves the pairs unread.
    style.m_Shown = labelToken(rest) == QStringLiteral("yes");
    if (style.m_Shown)
        ReadPairs(style, rest, extension);
}

void ReadPairs(CTextType& style, QString& rest, Extension extension)
{
    // An unknown key is dropped without its value, so the value and the
    // next key read as one key and the pairs after it are lost: the form
    // has always been read so.
    for (int pass = 0; pass < LabelPairsRead; ++pass)
        applyPair(style, labelToken(rest, ":"), rest, extension);
}

void Copy(const CTextType& from, CTextType& to, bool withExtension)
{
    to.m_StyleNumber = from.m_StyleNumber;
    to.m_Shown = from.m_Shown;
    // Without the extension the target keeps its own flag, though the style number above is copied
    // either way.
    if (withExtension)
        to.m_ExtensionShown = from.m_ExtensionShown;
    to.m_Transparent = from.m_Transparent;
    to.m_Border = from.m_Border;
    to.m_BackColor = Opaque(from.m_BackColor);
    to.m_Position = from.m_Position;
    to.m_Alignment = from.m_Alignment;
    to.m_FontColor = Opaque(from.m_FontColor);
    to.setFont(from.m_Font.get());
}

bool Equal(const CTextType& one, const CTextType& other, bool withExtension)
{
    // A missing font compares as the default QFont, so it equals a style that holds that font
    // explicitly. The style number takes no part in the comparison.
    const QFont oneFont = one.m_Font ? *one.m_Font : QFont();
    const QFont otherFont = other.m_Font ? *other.m_Font : QFont();
    return one.m_Shown == other.m_Shown && oneFont == otherFont
           && (!withExtension || one.m_ExtensionShown == other.m_ExtensionShown)
           && one.m_Transparent == other.m_Transparent && one.m_Border == other.m_Border
           && one.m_BackColor == other.m_BackColor && one.m_Position == other.m_Position
           && one.m_Alignment == other.m_Alignment && one.m_FontColor == other.m_FontColor;
}

} // namespace LabelStyleText
