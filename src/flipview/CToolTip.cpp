/*
 * Moves a small hint box with the mouse and draws it. RelayEvent drives the work: a move measures
 * the text into m_HintRect, places the window by that size, lets Paint render and then shows the
 * window, while a button, a leave or a deactivation hides it. CToolTip's paintEvent draws the
 * filled frame directly; COverlayHint renders frame and text into m_Picture, and its paintEvent
 * copies that picture to the window.
 */
#include "flipview/CToolTip.h"

#include <algorithm>

#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

namespace {

const QColor kToolTipFill(230, 230, 0);
// Room for the frame around the text.
constexpr int kToolTipExtraWidth = 8;
constexpr int kToolTipExtraHeight = 6;
constexpr int kToolTipWrapWidth = 200;
// The box's left edge lies this far left of the pointer, its bottom this far
// above it.
constexpr int kToolTipPointerGap = 2;

} // namespace

CToolTip::CToolTip()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint
                           | Qt::WindowDoesNotAcceptFocus)
{
    // The hint must neither take the keyboard from the book nor catch the
    // mouse that it follows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 100, 30);
}

CToolTip::~CToolTip() = default;

void CToolTip::AddTool(QWidget* tool)
{
    m_pToolWidget = tool;
}

void CToolTip::DelTool()
{
    // Detaching does not hide the box; later moves are ignored, while buttons and leaves still
    // hide it.
    m_pToolWidget = nullptr;
}

void CToolTip::SetHintString(const QString& text)
{
    m_HintText = text;
}

void CToolTip::SetChanged(bool changed)
{
    m_Changed = changed;
}

void CToolTip::Show()
{
    show();
}

void CToolTip::Hide()
{
    hide();
}

void CToolTip::RelayEvent(QEvent* event)
{
    if (!event)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Leave:
    case QEvent::WindowDeactivate:
        Hide();
        break;
    case QEvent::MouseMove: {
        if (!m_pToolWidget)
            break;
        // Measuring comes before SetPosition, which sizes the window from m_HintRect.
        UpdateContent();
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_LastX = p.x();
        m_LastY = p.y();
        SetPosition(p);
        Paint();
        Show();
        update();
        break;
    }
    default:
        break;
    }
}

void CToolTip::UpdateContent()
{
    // CalcHintRect is virtual, so for a COverlayHint this also fits m_Picture to the text.
    m_HintRect = CalcHintRect(kToolTipWrapWidth, m_HintText);
}

void CToolTip::Paint() {}

void CToolTip::SetPosition(QPoint p)
{
    // Without a tool widget, p is taken as a screen position already.
    const QPoint global = m_pToolWidget ? m_pToolWidget->mapToGlobal(p) : p;
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->availableGeometry() : QRect();
    setGeometry(PlaceBox(global, m_HintRect.size(), desktop));
}

QRect CToolTip::CalcHintRect(int width, const QString& text)
{
    // The width limits where lines wrap, and the huge height leaves the number of lines open. Text
    // measuring 50 x 14 gives a box of 58 x 20.
    const QFontMetrics metrics(m_Font);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 0xFFFF), Qt::AlignLeft | Qt::TextWordWrap, text);
    return QRect(0, 0, bounds.width() + kToolTipExtraWidth, bounds.height() + kToolTipExtraHeight);
}

// On a desktop 1920 x 1080 at (0, 0), a 58 x 20 box for the pointer at (1900, 10) starts at (1898,
// -12) and ends at (1862, 0).
QRect CToolTip::PlaceBox(QPoint global, QSize box, const QRect& desktop)
{
    int left = global.x() - kToolTipPointerGap;
    int top = global.y() - box.height() - kToolTipPointerGap;
    const QRect area = desktop.isValid() ? desktop : QRect(0, 0, 0xFFFF, 0xFFFF);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1.
    left = std::min(left, area.right() + 1 - box.width());
    top = std::min(top, area.bottom() + 1 - box.height());
    left = std::max(left, area.left());
    top = std::max(top, area.top());
    return QRect(QPoint(left, top), box);
}

void CToolTip::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), kToolTipFill);
    // The outline is drawn one pixel wider and higher than its rectangle, so it is shrunk to keep
    // the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------
// COverlayHint

COverlayHint::COverlayHint() = default;

COverlayHint::~COverlayHint() = default;

void COverlayHint::Paint()
{
    // Rendering leaves m_Changed set, so each move renders again until SetChanged(false).
    if (!m_Changed)
        return;
    UpdateContent();
    if (m_Picture.isNull())
        return;
    QPainter painter(&m_Picture);
    const QRect box(QPoint(0, 0), m_Picture.size());
    painter.fillRect(box, kToolTipFill);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(m_Font);
    painter.drawText(QRect(QPoint(1, 1), QPoint(box.width() - 1, box.height() - 1)), Qt::AlignCenter, m_HintText);
}

QRect COverlayHint::CalcHintRect(int width, const QString& text)
{
    const QRect box = CToolTip::CalcHintRect(width, text);
    // The pixmap is replaced just when the size differs, so moves with the same text reuse it.
    if (m_Picture.size() != box.size())
        m_Picture = QPixmap(box.size());
    return box;
}

void COverlayHint::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_Picture);
}
