#include "ptkpage/CAnnoItem.h"

#include <algorithm>

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QStringList>
#include <QTextStream>
#include <QWidget>

#include "ptkpage/CUtil.h"
#include "ptkpage/PtkPageFolder.h"

namespace {

// The annotation text's base size at the page's own scale.
constexpr double annoBasePointSize = 13.0;
constexpr double annoSmallestPointSize = 4.0;

bool annoIsRtfLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool annoIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int annoHexDigit(QChar c)
{
    if (annoIsDigit(c))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

struct AnnoRtfWord
{
    QString name;
    bool hasParameter = false;
    int parameter = 0;
    qsizetype end = 0; // just after the word, its parameter and its delimiting blank
};

// The control word at start (a backslash followed by a letter).
AnnoRtfWord annoReadRtfWord(const QString& rtf, qsizetype start)
{
    AnnoRtfWord word;
    const qsizetype n = rtf.size();
    qsizetype i = start + 1;
    while (i < n && annoIsRtfLetter(rtf[i]))
        ++i;
    word.name = rtf.mid(start + 1, i - start - 1);
    bool negative = false;
    if (i + 1 < n && rtf[i] == QLatin1Char('-') && annoIsDigit(rtf[i + 1])) {
        negative = true;
        ++i;
    }
    long long value = 0;
    while (i < n && annoIsDigit(rtf[i])) {
        word.hasParameter = true;
        value = std::min(value * 10 + (rtf[i].unicode() - '0'), 100000000LL);
        ++i;
    }
    word.parameter = static_cast<int>(negative ? -value : value);
    if (i < n && rtf[i] == QLatin1Char(' '))
        ++i;
    word.end = i;
    return word;
}

// Groups whose content is never shown: optional destinations ("{\*") and the
// document's tables, pictures and page decorations.
bool annoIsHiddenRtfGroup(const QString& rtf, qsizetype start)
{
    const qsizetype n = rtf.size();
    qsizetype i = start + 1;
    while (i < n && (rtf[i] == QLatin1Char('\r') || rtf[i] == QLatin1Char('\n')))
        ++i;
    if (i + 1 >= n || rtf[i] != QLatin1Char('\\'))
        return false;
    if (rtf[i + 1] == QLatin1Char('*'))
        return true;
    if (!annoIsRtfLetter(rtf[i + 1]))
        return false;
    static const QStringList hidden{
        QStringLiteral("fonttbl"),   QStringLiteral("colortbl"),  QStringLiteral("stylesheet"),
        QStringLiteral("info"),      QStringLiteral("pict"),      QStringLiteral("object"),
        QStringLiteral("header"),    QStringLiteral("headerl"),   QStringLiteral("headerr"),
        QStringLiteral("headerf"),   QStringLiteral("footer"),    QStringLiteral("footerl"),
        QStringLiteral("footerr"),   QStringLiteral("footerf"),   QStringLiteral("footnote"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
        QStringLiteral("fldinst"),   QStringLiteral("xmlnstbl"),  QStringLiteral("themedata"),
        QStringLiteral("latentstyles")};
    return hidden.contains(annoReadRtfWord(rtf, i).name);
}

// Just after the group that opens at start; the end of the text when it
// does not close.
qsizetype annoSkipRtfGroup(const QString& rtf, qsizetype start)
{
    const qsizetype n = rtf.size();
    int depth = 0;
    for (qsizetype i = start; i < n; ++i) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('\\')) {
            ++i; // an escaped brace or backslash does not count
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth == 0) {
            return i + 1;
        }
    }
    return n;
}

// The text an RTF text shows, its blanks, tabs and paragraph breaks kept
// (a paragraph or line break becomes a line feed).
QString annoRtfDisplayText(const QString& rtf)
{
    QString shown;
    const qsizetype n = rtf.size();
    int fallbackLength = 1; // characters standing in for each \u character
    int skip = 0;           // fallback characters still to leave out
    const auto put = [&](QChar c) {
        if (skip > 0)
            --skip;
        else
            shown += c;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('{')) {
            i = annoIsHiddenRtfGroup(rtf, i) ? annoSkipRtfGroup(rtf, i) : i + 1;
            skip = 0;
        } else if (c == QLatin1Char('}')) {
            ++i;
            skip = 0;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++i; // line ends inside RTF are not content
        } else if (c != QLatin1Char('\\')) {
            put(c);
            ++i;
        } else if (i + 1 >= n) {
            ++i;
        } else if (annoIsRtfLetter(rtf[i + 1])) {
            const AnnoRtfWord word = annoReadRtfWord(rtf, i);
            i = word.end;
            if (word.name == QLatin1String("par") || word.name == QLatin1String("line")) {
                shown += QLatin1Char('\n');
            } else if (word.name == QLatin1String("tab")) {
                shown += QLatin1Char('\t');
            } else if (word.name == QLatin1String("uc") && word.hasParameter) {
                fallbackLength = std::max(word.parameter, 0);
            } else if (word.name == QLatin1String("u") && word.hasParameter) {
                shown += QChar(static_cast<char16_t>(word.parameter < 0 ? word.parameter + 65536 : word.parameter));
                skip = fallbackLength;
            } else if (word.name == QLatin1String("emdash")) {
                put(QChar(0x2014));
            } else if (word.name == QLatin1String("endash")) {
                put(QChar(0x2013));
            } else if (word.name == QLatin1String("bullet")) {
                put(QChar(0x2022));
            } else if (word.name == QLatin1String("lquote")) {
                put(QChar(0x2018));
            } else if (word.name == QLatin1String("rquote")) {
                put(QChar(0x2019));
            } else if (word.name == QLatin1String("ldblquote")) {
                put(QChar(0x201c));
            } else if (word.name == QLatin1String("rdblquote")) {
                put(QChar(0x201d));
            }
        } else {
            const QChar symbol = rtf[i + 1];
            if (symbol == QLatin1Char('\'') && i + 3 < n && annoHexDigit(rtf[i + 2]) >= 0
                && annoHexDigit(rtf[i + 3]) >= 0) {
                put(QChar(annoHexDigit(rtf[i + 2]) * 16 + annoHexDigit(rtf[i + 3])));
                i += 4;
                continue;
            }
            if (symbol == QLatin1Char('\\') || symbol == QLatin1Char('{') || symbol == QLatin1Char('}'))
                put(symbol);
            else if (symbol == QLatin1Char('~'))
                put(QChar(0x00a0));
            else if (symbol == QLatin1Char('_'))
                put(QLatin1Char('-'));
            else if (symbol == QLatin1Char('\r') || symbol == QLatin1Char('\n'))
                shown += QLatin1Char('\n');
            i += 2;
        }
    }
    // The closing paragraph mark of the last line shows as nothing.
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown;
}

// The box colour of a colour text: hexadecimal RGB, "#" allowed in front;
// the new-annotation blue when empty, black when not a number.
QColor annoBackground(const QString& colourText)
{
    QString digits = colourText.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return QColor(0, 128, 255);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    return QColor::fromRgb(ok ? (value & 0xffffffu) : 0u);
}

} // namespace

CAnnoItem::CAnnoItem(const QString& colourText, bool inlineRtf, const QString& text, const QRect& bound,
                     bool transparent, bool translucent, const QString& link, QWidget* parent)
    : CItem(bound, transparent, translucent, link, parent)
    , m_ColourText(colourText)
    , m_Inline(inlineRtf)
    , m_Rtf(text)
{
    m_Type = eAnnotation;
}

CAnnoItem::~CAnnoItem() = default;

void CAnnoItem::convertRTFFile()
{
    m_DisplayText = annoRtfDisplayText(m_Rtf);
}

void CAnnoItem::Draw(QPainter& painter, int width, int height)
{
    m_AreaWidth = width;
    m_AreaHeight = height;
    if (m_CurrentBound.isEmpty())
        return;
    if (!m_Transparent) {
        QColor background = annoBackground(m_ColourText);
        if (m_Translucent)
            background.setAlpha(128);
        painter.fillRect(m_CurrentBound, background);
    }
    if (m_DisplayText.isEmpty())
        return;

    // The text keeps its size relative to the box as the page is shown
    // larger or smaller.
    QFont font = m_Parent ? m_Parent->font() : QFont();
    double factor = 1.0;
    if (!m_PageBound.isEmpty())
        factor = std::min(static_cast<double>(m_CurrentBound.width()) / m_PageBound.width(),
                          static_cast<double>(m_CurrentBound.height()) / m_PageBound.height());
    font.setPointSizeF(std::max(annoBasePointSize * factor, annoSmallestPointSize));

    painter.save();
    painter.setClipRect(m_CurrentBound, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(m_CurrentBound, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs,
                     m_DisplayText);
    painter.restore();
}

CItem* CAnnoItem::Clone()
{
    auto* clone = new CAnnoItem(m_ColourText, m_Inline, m_Rtf, m_PageBound, m_Transparent, m_Translucent, m_Link,
                                m_Parent);
    clone->m_CurrentBound = m_CurrentBound;
    clone->m_DisplayText = m_DisplayText;
    return clone;
}

void CAnnoItem::WriteObject(QTextStream& stream)
{
    stream << ElementText(PageFolderOfEditor(m_Parent));
}

void CAnnoItem::HandleObjResize(int dW, int dH, int pW, int pH)
{
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    if (!DisplayMapping(dW, dH, pW, pH, scale, dx, dy))
        return;
    m_CurrentBound = CUtil::AdjustBounds(MappedPageBound(scale, dx, dy, 1), dW, dH, 0);
}

QString CAnnoItem::ElementText(const QString& pageFolder) const
{
    if (m_Transparent) {
        QString rtf = m_Rtf;
        if (CUtil::CheckEmptyAnno(rtf, false).isEmpty())
            return QString();
    }
    const QString link = LinkAsWritten(pageFolder, false);

    QString start;
    if (!link.isEmpty())
        start += QStringLiteral("<A HREF=\"") + link + QStringLiteral("\">");
    start += QStringLiteral("<DIV STYLE=\"") + BoxText();
    if (!m_ColourText.isEmpty()) {
        start += QStringLiteral(";background-color:");
        if (!m_ColourText.startsWith(QLatin1Char('#')))
            start += QLatin1Char('#');
        start += m_ColourText;
    }
    if (m_Transparent)
        start += QStringLiteral(";transparent");
    if (m_Translucent)
        start += QStringLiteral(";translucent");
    start += QStringLiteral("\">");

    QStringList lines{start, QStringLiteral("<RTF>"), m_Rtf, QStringLiteral("</RTF>"), QStringLiteral("</DIV>")};
    if (!link.isEmpty())
        lines << QStringLiteral("</A>");
    lines << QString();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
