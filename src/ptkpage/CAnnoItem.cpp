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
#include "ptkpage/RtfShownText.h"

namespace {

// The annotation text's base size at the page's own scale.
constexpr double annoBasePointSize = 13.0;
constexpr double annoSmallestPointSize = 4.0;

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
    m_DisplayText = RtfShownText(m_Rtf);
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
