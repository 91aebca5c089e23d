#include "annotation/RtfConverter.h"

#include <algorithm>

namespace {

// Sizes outside what a text box can show would only make the layout crawl.
constexpr int rtfConverterSmallestPoints = 1;
constexpr int rtfConverterLargestPoints = 1638;

QString rtfConverterSizeStyle(int points)
{
    return QString::asprintf("font-size:%dpt", points);
}

} // namespace

RtfConverter::RtfConverter() = default;

RtfConverter::~RtfConverter() = default;

QString RtfConverter::getText() const
{
    return QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\"/></head>"
                          "<body style=\"font-size:13pt;font-family:MS Shell Dlg\">")
           + m_Body + QStringLiteral("</body></html>");
}

void RtfConverter::PreProcess()
{
    m_Body.clear();
    m_Paragraph.clear();
    m_SpanPointSize = 0;
}

void RtfConverter::write(const QString& text)
{
    if (text.isEmpty())
        return;
    if (m_SpanPointSize != m_PointSize) {
        closeSpan();
        m_Paragraph += QStringLiteral("<span style=\"") + rtfConverterSizeStyle(m_PointSize)
                       + QStringLiteral("\">");
        m_SpanPointSize = m_PointSize;
    }
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QChar(QChar::LineSeparator), QLatin1String("<br />"));
    m_Paragraph += escaped;
}

void RtfConverter::setState(const RtfState& state)
{
    m_PointSize = std::clamp(state.fontSize / 2, rtfConverterSmallestPoints, rtfConverterLargestPoints);
}

void RtfConverter::endParagraph()
{
    closeSpan();
    if (m_Paragraph.isEmpty()) {
        // The rich-text reader drops an empty paragraph unless it is marked
        // as one; its size gives the blank line its height.
        m_Body += QStringLiteral("<p style=\"") + rtfConverterSizeStyle(m_PointSize)
                  + QStringLiteral(";-qt-paragraph-type:empty\"><br /></p>");
    } else {
        m_Body += QStringLiteral("<p>") + m_Paragraph + QStringLiteral("</p>");
    }
    m_Paragraph.clear();
}

void RtfConverter::PostProcess()
{
    // The closing \par of the last line opens no further paragraph.
    closeSpan();
    if (!m_Paragraph.isEmpty())
        endParagraph();
}

void RtfConverter::closeSpan()
{
    if (m_SpanPointSize == 0)
        return;
    m_Paragraph += QStringLiteral("</span>");
    m_SpanPointSize = 0;
}
