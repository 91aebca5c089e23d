#include "annotation/RtfConverter.h"

#include <algorithm>
#include <cmath>

#include "annotation/RtfState.h"

namespace {

QString rtfAlignAttribute(int alignment)
{
    switch (alignment) {
    case 2:
        return QStringLiteral(" align=\"right\"");
    case 4:
        return QStringLiteral(" align=\"center\"");
    case 8:
        return QStringLiteral(" align=\"justify\"");
    default:
        return QString();
    }
}

// Text as element content.
QString rtfEscapedText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

// Whether a font name reads back from a style sheet as it is without
// quotes: words of ASCII letters, digits, "-" and "_", the first beginning
// with a letter, one blank between words.
bool rtfPlainFamily(const QString& name)
{
    const auto ascii = [](QChar c) { return c.unicode() < 0x80; };
    if (name.isEmpty() || !(name.front().isLetter() && ascii(name.front())) || name.back() == QLatin1Char(' '))
        return false;
    QChar previous;
    for (const QChar c : name) {
        const bool word = (c.isLetterOrNumber() && ascii(c)) || c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!word && !(c == QLatin1Char(' ') && previous != QLatin1Char(' ')))
            return false;
        previous = c;
    }
    return true;
}

// A font name as it stands inside the style attribute. Any other name is
// quoted, so that brackets, other characters or a ";" stay part of the name
// instead of spoiling the style or adding properties of its own; then the
// characters that would end the attribute or the element are escaped.
QString rtfFamilyValue(const QString& name)
{
    QString family = name;
    if (!rtfPlainFamily(name)) {
        family.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        family.replace(QLatin1Char('\''), QLatin1String("\\'"));
        family = QLatin1Char('\'') + family + QLatin1Char('\'');
    }
    return rtfEscapedText(family).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

} // namespace

RtfConverter::RtfConverter() = default;

RtfConverter::~RtfConverter()
{
    delete m_State;
}

void RtfConverter::Export(RtfTarget*) {}

void RtfConverter::setBullet() {}

int RtfConverter::PreProcess()
{
    delete m_State;
    m_State = new RtfState;
    return 1;
}

void RtfConverter::setState(RtfState* state, bool)
{
    WriteBuffer(state);
    delete m_State;
    m_State = state;
}

void RtfConverter::write(const QString& text)
{
    m_Buffer += text;
}

int RtfConverter::PostProcess()
{
    WriteBuffer(nullptr);
    // The toolkit spaces its paragraphs and lists by 12 pixels above and
    // below unless told otherwise; the paragraphs typed into the editor have
    // no such space, and must read back as they were typed.
    m_Result = QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\"/>"
                              "<style type=\"text/css\">p, ul { margin-top:0px; margin-bottom:0px; }</style></head>"
                              "<body style=\"font-size:13pt;font-family:MS Shell Dlg\">")
               + m_Result + QStringLiteral("</body></html>");
    return 1;
}

QString RtfConverter::getText()
{
    return m_Result;
}

void RtfConverter::CleanVariable()
{
    m_Result.clear();
    m_ParaOpen = 1;
    m_PrevParaOpen = 1;
    m_InList = 0;
}

QString RtfConverter::PointsText(double points)
{
    // The half points are kept, so that the annotation editor shows the
    // size the text was written with and gives it back.
    return QString::number(std::isfinite(points) ? points : 0.0, 'g', 10);
}

void RtfConverter::WriteBuffer(const RtfState* next)
{
    if (m_Buffer.isEmpty() || m_State == nullptr)
        return;
    const bool firstOutput = m_Result.isEmpty();
    const bool bullet = m_State->m_Bullet != -1;
    m_PrevParaOpen = m_ParaOpen;
    if (m_Buffer.endsWith(QLatin1String("\r\n"))) {
        m_Buffer.chop(2);
        m_ParaOpen = 0;
    } else {
        m_ParaOpen = 1;
        if (bullet) {
            qsizetype lead = 0;
            while (lead < m_Buffer.size() && m_Buffer.at(lead).isSpace())
                ++lead;
            m_Buffer.remove(0, lead);
        }
    }
    const bool textEmpty = m_Buffer.isEmpty();
    if (textEmpty)
        m_Buffer = QStringLiteral(" ");

    QString output;
    const bool opensParagraph = m_PrevParaOpen == 0 || firstOutput;
    // Only the paragraph mark is left of a paragraph already open (the
    // reader changed state after a control word at its end): it closes the
    // paragraph and adds no text of its own.
    if (textEmpty && !bullet && !opensParagraph && m_ParaOpen == 0) {
        m_Result += QStringLiteral("</p>\r\n");
        m_Buffer.clear();
        return;
    }
    if (bullet && !textEmpty && m_InList == 0)
        output += QStringLiteral("<ul type=\"disc\"><li") + rtfAlignAttribute(m_State->m_Alignment) + QLatin1Char('>');
    else if (opensParagraph)
        output += QStringLiteral("<p") + rtfAlignAttribute(m_State->m_Alignment) + QLatin1Char('>');

    if (!bullet || !textEmpty || (m_PrevParaOpen == 0 && m_ParaOpen == 0 && !m_State->isEqual(next))) {
        output += QStringLiteral("<span style=\"font-size:") + PointsText(std::clamp(m_State->m_FontSize, -1e9, 1e9))
                  + QStringLiteral("pt;font-family:") + rtfFamilyValue(m_State->m_FontName);
        if (m_State->m_Bold)
            output += QStringLiteral(";font-weight:600");
        if (m_State->m_Italic)
            output += QStringLiteral(";font-style:italic");
        if (m_State->m_Underline && !textEmpty)
            output += QStringLiteral(";text-decoration:underline");
        if (m_State->m_Color != QColor(0, 0, 0))
            output += QStringLiteral(";color:#%1%2%3")
                          .arg(m_State->m_Color.red(), 2, 16, QLatin1Char('0'))
                          .arg(m_State->m_Color.green(), 2, 16, QLatin1Char('0'))
                          .arg(m_State->m_Color.blue(), 2, 16, QLatin1Char('0'));
        output += QStringLiteral("\">") + rtfEscapedText(m_Buffer) + QStringLiteral("</span>");
    }

    if (bullet && !textEmpty)
        m_InList = 1;
    else if (opensParagraph && m_ParaOpen == 0)
        output += QStringLiteral("</p>\r\n");

    if (output.isEmpty())
        output = m_Buffer;
    if (bullet && m_ParaOpen == 0 && m_InList == 1) {
        m_InList = 0;
        output += QStringLiteral("</li></ul>");
    }
    m_Result += output;
    m_Buffer.clear();
}
