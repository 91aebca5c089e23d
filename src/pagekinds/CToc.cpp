/*
 * Draws, prints and tracks the mouse for one line made of a page's name and number. AfterCreated
 * renders the line into m_Picture once its size is set, and DrawToCanvas later pastes that picture
 * or, given a painter, draws the text afresh. Both ways run through SetText, which picks the
 * colour, and DrawText, which lays out the line; printing bypasses these two but shares
 * LeaderLine. Mouse moves keep m_Hovered, which shows only on the painter path, as a frame.
 */
#include "pagekinds/CToc.h"

#include <cmath>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "Kernel/CApplication.h"
#include "Kernel/CMacCursor.h"
#include "flipview/CFlipImage.h"
#include "model/IContent.h"
#include "pagekinds/CLineEdit.h"

namespace {

// Must match the pixels around the text in m_Picture, or the paste would cover the page with the
// line's background.
constexpr unsigned tocKeyColour = 0xFFFFFF;

bool tocCursorFeedback()
{
    // Without the program's application object (tools, tests) nothing
    // holds the cursor back.
    const auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
    return application == nullptr || application->m_CursorFeedback;
}

} // namespace

CToc::CToc(QObject* parent, IContent* content) : CIdxObject(content, qobject_cast<QWidget*>(parent)) {}

CToc::~CToc() = default;

int CToc::DragMode()
{
    return 0;
}

void CToc::Rename()
{
    // The name is part of the picture, so a new one reaches the raster only through a fresh
    // render.
    AfterCreated();
}

void CToc::Rotate(int /*turnedDegrees*/)
{
}

QString CToc::GetFileName()
{
    return getName();
}

QString CToc::DisplayName()
{
    QString name = GetFileName();
    // Only the last dot counts: "trip.tar.gz" shows as "trip.tar", while ".toc" has its dot at 0
    // and stays whole.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (!name.isNull() && dot > 0)
        name.truncate(dot);
    return name;
}

QString CToc::PageText()
{
    return m_pContent != nullptr ? QString::number(GetPageNo()) : QString();
}

qreal CToc::TextWidth(const QFontMetricsF& metrics, const QString& text)
{
    return text.isEmpty() ? 0.0 : metrics.horizontalAdvance(text);
}

QString CToc::LeaderLine(const QString& name, const QString& number, const QFontMetricsF& metrics, qreal room,
                         bool print)
{
    const qreal dot = TextWidth(metrics, QStringLiteral("."));
    const qreal dotAndNumber = TextWidth(metrics, QStringLiteral(".") + number);
    const qreal blank = TextWidth(metrics, print ? QStringLiteral("  ") : QStringLiteral(" "));
    QString leaders = QStringLiteral(".");
    // With a dot 3 wide, a number 12 wide, a blank of 3 and room 40 on screen, used starts at 3 +
    // 15 + 3 = 21 and reaches 42 at eight dots; the chop leaves seven, and the text takes 39.
    qreal used = dot + dotAndNumber + blank;
    // A dot too narrow to measure would never fill the room.
    while (used < room && dot > 0) {
        leaders += QLatin1Char('.');
        used += dot;
    }
    // The loop overshoots by one dot; on screen one more dot always stays.
    if (print || leaders.size() > 1)
        leaders.chop(1);
    return name + QStringLiteral(" ") + leaders + QStringLiteral(".") + number;
}

void CToc::AfterCreated()
{
    // An empty size gives a null pixmap that no painter can draw on; the null picture makes
    // DrawToCanvas skip the paste.
    if (m_width <= 0 || m_height <= 0) {
        m_Picture = QImage();
        return;
    }
    QPixmap pixmap(m_width, m_height);
    pixmap.fill(QColor(0xFF, 0xFF, 0xFF));
    QPainter painter(&pixmap);
    // No frame goes into the picture, but the colour of the moment does: a later change of
    // selection or cut mode needs another render to show on the raster.
    SetText(&painter, 0, 0, false);
    painter.end();
    m_Picture = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    ProcessTransparentImage(&pixmap, &m_Picture);
}

void CToc::DrawToCanvas(int x, int y, CFlipImage* raster, QPainter* painter)
{
    if (raster != nullptr && !m_Picture.isNull())
        raster->PasteTransparent(&m_Picture, x, y, tocKeyColour);
    if (painter != nullptr)
        SetText(painter, x, y, m_Hovered != 0);
}

void CToc::SetText(QPainter* painter, int x, int y, bool frame)
{
    const QPen saved = painter->pen();
    QPen pen = saved;
    if (getBatchSelected())
        pen.setColor(Qt::blue);
    // Tested second, so cut mode wins over selection when both hold.
    if (getCutMode())
        pen.setColor(Qt::magenta);
    painter->setPen(pen);
    DrawText(DisplayName(), painter, x, y, frame);
    painter->setPen(saved);
}

void CToc::DrawText(QString name, QPainter* painter, int x, int y, bool frame)
{
    const QString number = PageText();
    const QFontMetricsF metrics(painter->font(), painter->device());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    if (m_IndexStyle == 0) {
        const qreal room = m_width - TextWidth(metrics, name) - 2;
        const QRect box(x, y, m_width, m_height);
        painter->save();
        // Cuts off the end of a line whose name is too long. The restore lifts the clip before the
        // frame is drawn, whose right and bottom edges lie one pixel outside this box.
        painter->setClipRect(box);
        painter->drawText(box, flags, LeaderLine(name, number, metrics, room, false));
        painter->restore();
    } else {
        // Corner points are inclusive: at x 0 and m_width 200 the box runs from 0 to 197.
        painter->drawText(QRect(QPoint(x, y), QPoint(x + m_width - 3, y + m_height - 1)), flags,
                          name + QStringLiteral(", ") + number);
    }
    if (frame) {
        const QPen saved = painter->pen();
        painter->setPen(Qt::blue);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(x, y, m_width, m_height);
        painter->setPen(saved);
    }
}

void CToc::PrintToPrinter(QPainter* painter, QRect rect, double scale)
{
    const QString file = GetFileName();
    if (file.isEmpty())
        return;
    const QString name = DisplayName();
    const QString number = PageText();
    const QFontMetricsF metrics(painter->font(), painter->device());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    if (m_IndexStyle == 0) {
        const qreal room = std::trunc(rect.width() - 2 * scale - TextWidth(metrics, name));
        // Uses the painter's own pen, so selection and cut colours stay off the paper.
        painter->drawText(rect, flags, LeaderLine(name, number, metrics, room, true));
    } else {
        painter->drawText(QRect(QPoint(rect.left() + 1, rect.top()), QPoint(rect.right() - 1, rect.bottom())),
                          flags, name + QStringLiteral(" , ") + number);
    }
}

bool CToc::HandleMouseMove(QMouseEvent* e)
{
    if (CIdxObject::HandleMouseMove(e))
        return true;
    const bool inside = isMouseIn(e->position().toPoint());
    const int was = m_Hovered;
    m_Hovered = inside ? 1 : 0;
    if (inside && tocCursorFeedback())
        CMacCursor::SetCursor(m_CursorId);
    if (was != m_Hovered)
        repaint();
    return inside;
}

void CToc::PointerLeft()
{
    if (m_Hovered == 0)
        return;
    m_Hovered = 0;
    repaint();
}

bool CToc::HandleMouseClick(QMouseEvent* e)
{
    // Other buttons and command clicks end here, wherever they fall, so no
    // later entry turns the book either.
    if (e->button() != Qt::LeftButton || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0)
        return true;
    if (!isMouseIn(e->position().toPoint()))
        return false;
    // A Shift click only selects; the press did that.
    if ((e->modifiers() & Qt::ShiftModifier) == 0)
        CIdxObject::HandleMouseClick(e);
    return true;
}

void CToc::EditRename()
{
    if (m_pLineEdit == nullptr)
        return;
    m_pLineEdit->hide();
    m_pLineEdit->setParent(m_Parent);
    m_pLineEdit->move(0, 0);
    m_pLineEdit->setGeometry(m_x, m_y, m_width / 2, m_height);
    // Changing the parent leaves a widget hidden, so it must be shown again before it takes the
    // focus.
    m_pLineEdit->show();
    m_pLineEdit->setFocus();
}
