#include "ptkpage/CAnnoItem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QColor>
#include <QCoreApplication>
#include <QDrag>
#include <QFont>
#include <QImage>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextStream>
#include <QThread>
#include <QWidget>

#include "annotation/RtfConverter.h"
#include "annotation/RtfParser.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/PtkPageFolder.h"
#include "ptkpage/TitleColour.h"

namespace {

constexpr double annoSmallestPointSize = 4.0;

// A font size of the rich text scaled by factor, never below the smallest
// size that still reads; a size that is not a number counts as 0. It keeps
// its fraction rather than being cut to whole points: the annotation editor
// shows it, and the page's own size must come back from what it shows.
double annoScaledSize(QStringView size, double factor)
{
    bool ok = false;
    double value = size.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        value = 0.0;
    double scaled = value * factor;
    if (!(scaled >= annoSmallestPointSize))
        scaled = annoSmallestPointSize;
    return std::min(scaled, static_cast<double>(std::numeric_limits<int>::max()));
}

// The characters of rich text the first try at the shown part of a text
// takes; each further try takes twice as many.
constexpr int annoFirstShownLength = 2048;

// The most rich text a box lays out, per pixel of its area. Drawn small, a
// text is shown at 4 points at least, where a character takes no less than
// about 6 square pixels (a line about 6 pixels high, the narrowest letters a
// pixel wide); the converter writes a run of one character in 50 to 190
// characters of rich text. 32 characters a pixel so hold all a box can show
// even when every character is a run of its own. Only a text that shows far
// less than it holds (blank space, which the rich text folds into one) is
// cut there: a thumbnail's box of 71 x 73 pixels lays out at most 166 thousand
// characters, however long the text.
constexpr qsizetype annoShownRichTextPerPixel = 32;

// The most rich text a box of this size lays out.
qsizetype annoShownLimit(QSize box)
{
    const qsizetype area = qsizetype(std::max(box.width(), 1)) * qsizetype(std::max(box.height(), 1));
    if (area > std::numeric_limits<qsizetype>::max() / annoShownRichTextPerPixel)
        return std::numeric_limits<qsizetype>::max();
    return std::max<qsizetype>(annoFirstShownLength, area * annoShownRichTextPerPixel);
}

// What a box's text is drawn on: the mean of the pixels under the box
// where the painter draws into a picture (a page's drawing, the background
// and the items below already in it); not known otherwise.
QColor annoGroundUnder(const QPainter& painter, const QRect& box)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return QColor();
    return MeanColour(*static_cast<const QImage*>(device), painter.transform().mapRect(box));
}

// A text document as a box draws it: starting at the box's corner.
void annoPrepareDocument(QTextDocument& document, const QFont& font)
{
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
}

// The rich text laid out as a box of that width in that font shows it on
// that ground.
std::unique_ptr<QTextDocument> annoLaidOut(const QString& richText, int width, const QFont& font,
                                           const QColor& ground)
{
    auto document = std::make_unique<QTextDocument>();
    annoPrepareDocument(*document, font);
    document->setHtml(richText);
    document->setTextWidth(width);
    TitleFollowsGround(*document, ground);
    return document;
}

bool annoOnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

// Whether the line that holds the character at position starts below height:
// then every line the box shows lies before it, and lays out as it would
// with the whole text after it.
bool annoLineStartsBelow(QTextDocument& document, int position, int height)
{
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return false;
    double top = document.documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout* layout = block.layout()) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid())
            top += line.y();
    }
    return top > height;
}

// The rich text that shows what richText shows in a box of the given size:
// its beginning, as far as the box shows it. A line too long for the box (a
// word without a break) costs the layout far more than its share, and a
// megabyte of paragraphs costs it seconds, so the whole text is laid out
// only when it is short or all of it shows, and never more of it than the
// box's limit. A beginning cut anywhere, even in a tag, reads as the text up
// to there and some stray characters at its end; once the line of its last
// character starts below the box, every line the box shows lies before them.
QString annoShownPart(const QString& richText, QSize box, const QFont& font)
{
    const qsizetype limit = annoShownLimit(box);
    for (qsizetype cut = annoFirstShownLength; cut < richText.size(); cut *= 2) {
        if (cut >= limit)
            return richText.left(limit);
        const QString part = richText.left(cut);
        QTextDocument document;
        annoPrepareDocument(document, font);
        document.setHtml(part);
        document.setTextWidth(box.width());
        const int last = document.characterCount() - 2;
        if (last >= 0 && annoLineStartsBelow(document, last, box.height()))
            return part;
        if (cut > std::numeric_limits<qsizetype>::max() / 2)
            break;
    }
    return richText;
}

} // namespace

CAnnoItem::DragStarter CAnnoItem::m_StartDrag = &CAnnoItem::ExecDrag;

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

QColor CAnnoItem::BackgroundColour(const QString& colourText)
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

QString CAnnoItem::RtfToRichText(const QString& rtf)
{
    RtfConverter converter;
    RtfParser().parse(rtf, 0, &converter);
    return converter.getText();
}

void CAnnoItem::convertRTFFile()
{
    m_RichText = RtfToRichText(m_Rtf);
    ScaleDisplayText();
}

void CAnnoItem::ScaleDisplayText()
{
    // The scale follows the box even before there is text: what the editor
    // is then given to type into is shown at it.
    double factor = 1.0;
    m_DisplayScale = TextScale(factor) ? factor : 1.0;
    if (!m_RichText.isEmpty())
        m_DisplayText = GetRightSizeString(m_RichText);
}

void CAnnoItem::ShownAtPageSize()
{
    ScaleDisplayText();
}

bool CAnnoItem::TextScale(double& factor) const
{
    const int currentWidth = m_CurrentBound.width();
    const int currentHeight = m_CurrentBound.height();
    const int pageWidth = m_PageBound.width();
    const int pageHeight = m_PageBound.height();
    if (currentWidth == pageWidth && currentHeight == pageHeight)
        return false;
    // A page bound without width or height has no ratio to scale by.
    if (pageWidth <= 0 || pageHeight <= 0)
        return false;
    factor = std::min(static_cast<double>(currentWidth) / pageWidth, static_cast<double>(currentHeight) / pageHeight);
    return true;
}

QString CAnnoItem::GetRightSizeString(const QString& richText) const
{
    QString result = richText;
    double factor = 1.0;
    if (!TextScale(factor))
        return result;

    const QLatin1String fontSize("font-size");
    qsizetype at = richText.indexOf(QLatin1String("body style"));
    if (at < 0)
        return result;
    at = richText.indexOf(QLatin1Char('>'), at);
    if (at < 0)
        return result;
    // Searching on from the body tag leaves the body's own size as it is.
    at = richText.indexOf(fontSize, at);
    if (at <= 0)
        return result;

    // One pass: the text between the sizes is copied as it is and each size
    // is written anew, so that the cost follows the text's length however
    // many sizes it holds. Every search looks at the given text from where
    // the last size's "pt" ended, which is what follows it in the result.
    // A text mostly repeats the size it had last: its text is written once.
    const QStringView text(richText);
    result.clear();
    result.reserve(text.size() + text.size() / 8);
    qsizetype copied = 0;
    double lastSize = -1.0;
    QString lastSizeText;
    while (at > 0) {
        const qsizetype pt = text.indexOf(QLatin1String("pt"), at);
        if (pt < 0)
            break;
        qsizetype colon = at + fontSize.size();
        while (colon < pt && text.at(colon) != QLatin1Char(':'))
            ++colon;
        if (colon < pt) {
            const double size = annoScaledSize(text.mid(colon + 1, pt - colon - 1), factor);
            if (size != lastSize) {
                lastSize = size;
                lastSizeText = RtfConverter::PointsText(size);
            }
            result.append(text.mid(copied, colon + 1 - copied));
            result.append(lastSizeText);
            copied = pt;
        }
        at = text.indexOf(fontSize, pt + 2);
    }
    result.append(text.mid(copied));
    return result;
}

void CAnnoItem::AlignText(AnnoAlign align)
{
    const int width = m_CurrentBound.width();
    const int height = m_CurrentBound.height();
    switch (align) {
    case eAlignLeft:
        m_CurrentBound.moveLeft(0);
        break;
    case eAlignCenter:
        m_CurrentBound.moveLeft((m_AreaWidth - width) / 2);
        break;
    case eAlignRight:
        m_CurrentBound.moveLeft(m_AreaWidth - width);
        break;
    case eAlignTop:
        m_CurrentBound.moveTop(0);
        break;
    case eAlignMiddle:
        m_CurrentBound.moveTop((m_AreaHeight - height) / 2);
        break;
    case eAlignBottom:
        m_CurrentBound.moveTop(m_AreaHeight - height);
        break;
    }
}

QString CAnnoItem::DragText() const
{
    return QStringLiteral("width=%1;height=%2;color=%3;transparent=%4")
               .arg(m_PageBound.width())
               .arg(m_PageBound.height())
               .arg(m_ColourText, m_Transparent ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral("\t\r") + m_Rtf;
}

QRect CAnnoItem::getCurrentBound()
{
    return m_CurrentBound;
}

void CAnnoItem::setCurrentBound(QRect rect, int dW, int dH, int pW, int pH)
{
    setSpecialBound(rect, dW, dH, pW, pH);
}

void CAnnoItem::GetResizObjPos(int&, int&)
{
    // A box has no decorations beyond its bound.
}

void CAnnoItem::Copy()
{
    if (g_pPtkClipBoard == nullptr)
        return;
    g_pPtkClipBoard->setCopiedItem(Clone());
    g_pPtkClipBoard->setCutMark(false);
    // The system clipboard only tells which internal clipboard was filled.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::clipboard()->setText(QStringLiteral("annotate"));
}

void CAnnoItem::Draw(QPainter& painter, int width, int height)
{
    m_AreaWidth = width;
    m_AreaHeight = height;
    const QRect box = m_CurrentBound;
    if (!box.isEmpty()) {
        if (!m_Transparent) {
            const QColor background = BackgroundColour(m_ColourText);
            if (m_Translucent) {
                // Each pixel beneath keeps only the bits it shares with the
                // colour: the page shows through, tinted.
                const QPainter::CompositionMode mode = painter.compositionMode();
                painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
                painter.fillRect(box, background);
                painter.setCompositionMode(mode);
            } else {
                painter.fillRect(box, background);
            }
        }
        if (!m_DisplayText.isEmpty()) {
            const QFont font = m_Parent != nullptr ? m_Parent->font() : QFont();
            // Text in the cover title's pale gold takes the colour that
            // reads on the ground: a cover made light keeps its name
            // readable.
            const QColor ground = annoGroundUnder(painter, box);
            if (ground.isValid())
                m_Ground = ground;
            // The window's paints use the text laid out once; a worker lays
            // it out for its one drawing.
            std::unique_ptr<QTextDocument> local;
            QTextDocument* document = nullptr;
            if (annoOnGuiThread()) {
                document = &ShownDocument(box.size(), font, ground);
            } else {
                local = annoLaidOut(ShownText(box.size(), font), box.width(), font, ground);
                document = local.get();
            }
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette.setColor(QPalette::Text, QColor(0, 0, 0));
            context.palette.setColor(QPalette::Link, QColor(0, 0, 255));
            context.clip = QRectF(0, 0, box.width(), box.height());
            painter.save();
            painter.setClipRect(box, Qt::IntersectClip);
            painter.translate(box.topLeft());
            document->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    DrawSelectionFrame(painter);
}

QTextDocument& CAnnoItem::ShownDocument(QSize box, const QFont& font, const QColor& ground)
{
    const QString& shown = ShownText(box, font);
    const QRgb title = TitleColourOn(ground).rgb();
    if (!m_ShownDocument || !m_DocumentText.isSharedWith(shown) || m_DocumentWidth != box.width()
        || m_DocumentFont != font || m_DocumentTitle != title) {
        m_ShownDocument = annoLaidOut(shown, box.width(), font, ground);
        m_DocumentText = shown;
        m_DocumentWidth = box.width();
        m_DocumentFont = font;
        m_DocumentTitle = title;
    }
    return *m_ShownDocument;
}

const QString& CAnnoItem::ShownText(QSize box, const QFont& font)
{
    if (box != m_ShownBox || font != m_ShownFont || m_DisplayText != m_ShownFrom) {
        m_Shown = annoShownPart(m_DisplayText, box, font);
        m_ShownFrom = m_DisplayText;
        m_ShownBox = box;
        m_ShownFont = font;
    }
    return m_Shown;
}

void CAnnoItem::DragObject()
{
    // The parent widget is the drag's source and owner.
    if (m_Parent == nullptr)
        return;
    auto* data = new QMimeData;
    data->setText(DragText());
    auto* drag = new QDrag(m_Parent);
    drag->setMimeData(data);
    const QPointer<QDrag> running(drag);
    m_StartDrag(drag);
    if (running)
        running->deleteLater();
}

void CAnnoItem::ExecDrag(QDrag* drag)
{
    drag->exec(Qt::CopyAction);
}

CItem* CAnnoItem::Clone()
{
    auto* clone = new CAnnoItem(m_ColourText, m_Inline, m_Rtf, m_PageBound, m_Transparent, m_Translucent, m_Link,
                                m_Parent);
    clone->m_CurrentBound = m_CurrentBound;
    clone->m_RichText = m_RichText;
    clone->m_DisplayText = m_DisplayText;
    clone->m_DisplayScale = m_DisplayScale;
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
    // The box is one pixel larger than the mapped page bound, so that its
    // text wraps no earlier than at the page's own scale.
    m_CurrentBound = CUtil::AdjustBounds(MappedPageBound(scale, dx, dy, 1), dW, dH, 0);
    ScaleDisplayText();
}

void CAnnoItem::HandleObjOrgPos(int dW, int dH, int pW, int pH)
{
    MapPositionToPage(dW, dH, pW, pH);
}

void CAnnoItem::HandleObjCurPos(int, int)
{
}

void CAnnoItem::DrawSelectionFrame(QPainter& painter)
{
    if (!m_Selected)
        return;
    QPen pen = painter.pen();
    const Qt::PenStyle style = pen.style();
    const qreal penWidth = pen.widthF();
    const QBrush brush = painter.brush();
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The outline lies on the bound's own edge pixels.
    painter.drawRect(m_CurrentBound.adjusted(0, 0, -1, -1));
    pen.setStyle(style);
    pen.setWidthF(penWidth);
    painter.setPen(pen);
    painter.setBrush(brush);
}

QString CAnnoItem::ElementText(const QString& pageFolder) const
{
    if (m_Transparent) {
        QString rtf = m_Rtf;
        if (CUtil::CheckEmptyAnno(rtf, false).isEmpty())
            return QString();
    }
    const QString link = CUtil::EncodeAttributeValue(LinkAsWritten(pageFolder, false));

    QString element;
    if (!link.isEmpty())
        element += QStringLiteral("<A HREF=\"") + link + QStringLiteral("\">");
    element += QStringLiteral("<DIV STYLE=\"") + BoxText();
    if (!m_ColourText.isEmpty()) {
        element += QStringLiteral(";background-color:");
        if (!m_ColourText.startsWith(QLatin1Char('#')))
            element += QLatin1Char('#');
        element += m_ColourText;
    }
    if (m_Transparent)
        element += QStringLiteral(";transparent");
    if (m_Translucent)
        element += QStringLiteral(";translucent");
    // A "<" in RTF the writer did not make (a dropped file, an older page)
    // could end the element early or start another one.
    element += QStringLiteral("\">\r\n<RTF>\r\n") + CUtil::EncodeRtfForElement(m_Rtf)
               + QStringLiteral("\r\n</RTF>\r\n</DIV>");
    if (!link.isEmpty())
        element += QStringLiteral("\r\n</A>");
    element += QStringLiteral("\r\n\r\n");
    return element;
}
