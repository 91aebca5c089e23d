/*
 * Turns a book view from a small window and keeps its own bar, page number and button pictures in
 * step with it. Buttons, bar steps and the release of the slider lead to turnTo, which turns the
 * view and then updates the control. FollowPage works the other way, taking over a page from the
 * book without turning it. setMainWindow has to come first, or the control moves alone, and the
 * bar's maximum serves as the last page throughout.
 */
#include "tools/frmFlippingControl.h"

#include <initializer_list>

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "filecommands/FormWidgets.h"
#include "flipview/CCustomFlipview.h"
#include "tools/BarSteps.h"

namespace {

const QSize flipPictureSize(17, 16);
// What a window frame's title bar takes besides the title: the window's icon
// and three buttons with their margins.
constexpr int flipFrameRoom = 120;

QPixmap flipPicture(const char* name)
{
    // The path is relative, so it is resolved against the current directory. A file that cannot be
    // read gives a null pixmap and so a button without a picture, not an error.
    return QPixmap(QStringLiteral("System/image_%1.png").arg(QLatin1String(name)));
}

QToolButton* flipButton(QWidget* parent, const char* name, int x, const QPixmap& picture)
{
    auto* button = FormWidget<QToolButton>(parent, name, QRect(x, 8, 24, 22));
    button->setIconSize(flipPictureSize);
    button->setIcon(picture);
    // A click on a turn button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

frmFlippingControl::frmFlippingControl(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name != nullptr ? name : "frmFlippingControl"));
    setModal(modal);
    // A small tool window: a frame with a title and a close box only, so that
    // the title has the frame's width to itself.
    setWindowFlags(f | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Flipping Control"));
    // Filled by position: the order must match the members of Pictures, each coloured picture
    // followed by its greyed one.
    m_Pictures = {flipPicture("First"), flipPicture("First2"), flipPicture("Previous"), flipPicture("Previous2"),
                  flipPicture("Next"),  flipPicture("Next2"),  flipPicture("Last"),     flipPicture("Last2")};

    btnFirst = flipButton(this, "btnFirst", 6, m_Pictures.first);
    btnPrev = flipButton(this, "btnPrev", 32, m_Pictures.previous);
    lblPageNum = FormWidget<QLabel>(this, "lblPageNum", QRect(60, 8, 80, 22));
    lblPageNum->setAlignment(Qt::AlignCenter);
    lblPageNum->setAutoFillBackground(true);
    QPalette yellow = lblPageNum->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 127));
    yellow.setColor(QPalette::WindowText, Qt::black);
    lblPageNum->setPalette(yellow);
    btnNext = flipButton(this, "btnNext", 144, m_Pictures.next);
    btnLast = flipButton(this, "btnLast", 170, m_Pictures.last);

    sclbarControl = FormWidget<QScrollBar>(this, "sclbarControl", QRect(6, 42, 128, 18));
    sclbarControl->setOrientation(Qt::Horizontal);
    // Until a maximum is set the range is page 0 alone, and every move ends there.
    sclbarControl->setRange(0, 0);
    // Two pages make one spread, so a line step turns one spread and a page step three.
    sclbarControl->setSingleStep(2);
    sclbarControl->setPageStep(6);
    btnClose = FormWidget<QPushButton>(this, "btnClose", QRect(140, 38, 54, 26));
    btnClose->setText(QStringLiteral("Close"));
    btnClose->setDefault(true);

    // The window frame shows the title beside the frame's own icon and
    // buttons: the form is widened where 200 pixels leave the title no room,
    // the page number and the bar taking the extra width.
    QFont titleFont = font();
    titleFont.setBold(true);
    // A title 110 pixels wide needs 230, so extra is 30: the form becomes 230 wide, the number 110
    // and the bar 158, and the three widgets on the right move by 30. Titles up to 80 pixels leave
    // the layout as it is.
    const int titled = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + flipFrameRoom;
    const int extra = qMax(0, titled - 200);
    lblPageNum->resize(lblPageNum->width() + extra, lblPageNum->height());
    for (QWidget* right : std::initializer_list<QWidget*>{btnNext, btnLast, btnClose})
        right->move(right->x() + extra, right->y());
    sclbarControl->resize(sclbarControl->width() + extra, sclbarControl->height());
    resize(200 + extra, 70);

    connect(btnFirst, &QToolButton::clicked, this, &frmFlippingControl::slotFirst);
    connect(btnPrev, &QToolButton::clicked, this, &frmFlippingControl::slotPrev);
    connect(btnNext, &QToolButton::clicked, this, &frmFlippingControl::slotNext);
    connect(btnLast, &QToolButton::clicked, this, &frmFlippingControl::slotLast);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // valueChanged is not connected; otherwise the setValue calls in turnTo and FollowPage would
    // turn the book a second time.
    connect(sclbarControl, &QScrollBar::actionTriggered, this, [this](int action) { RouteBarStep(*this, action); });
    connect(sclbarControl, &QScrollBar::sliderMoved, this, &frmFlippingControl::slotSliderMoved);
    connect(sclbarControl, &QScrollBar::sliderReleased, this, &frmFlippingControl::slotValueChanged);
}

void frmFlippingControl::setMainWindow(QWidget* window, CCustomFlipview* view)
{
    // Both are held as QPointer and become null when their object is destroyed, which turnTo
    // checks before it uses the view.
    m_pMainFrame = window;
    m_pView = view;
}

void frmFlippingControl::ScrollBarOperation(int page)
{
    // Limits what the steps ask for, as turnTo does not check: from page 7 a page step asks for
    // 13, and with a maximum of 10 the book goes to 10.
    turnTo(qBound(0, page, sclbarControl->maximum()));
}

void frmFlippingControl::slotPrevLine()
{
    // Steps count from m_CurrentPage, the page last settled on, which a drag in progress does not
    // change.
    ScrollBarOperation(m_CurrentPage - sclbarControl->singleStep());
}

void frmFlippingControl::slotNextLine()
{
    ScrollBarOperation(m_CurrentPage + sclbarControl->singleStep());
}

void frmFlippingControl::slotPrevPage()
{
    ScrollBarOperation(m_CurrentPage - sclbarControl->pageStep());
}

void frmFlippingControl::slotNextPage()
{
    ScrollBarOperation(m_CurrentPage + sclbarControl->pageStep());
}

void frmFlippingControl::slotValueChanged()
{
    // Runs on release of the slider and makes the one turn that the drag put off.
    ScrollBarOperation(sclbarControl->value());
}

void frmFlippingControl::slotSliderMoved(int value)
{
    // Only the number follows a drag; the book turns once, on release.
    lblPageNum->setText(QString::number(value));
}

void frmFlippingControl::slotFirst()
{
    turnTo(0);
}

void frmFlippingControl::slotLast()
{
    turnTo(sclbarControl->maximum());
}

void frmFlippingControl::slotNext()
{
    // The limit matters when an odd number of pages is left: from 19 with a maximum of 20, 21
    // becomes 20.
    turnTo(qMin(m_CurrentPage + 2, sclbarControl->maximum()));
}

void frmFlippingControl::slotPrev()
{
    turnTo(qMax(m_CurrentPage - 2, 0));
}

void frmFlippingControl::turnTo(int p)
{
    if (m_pMainFrame && m_pView)
        m_pView->FlipToPage(p, 0, false, false);
    // The bar has to be set before SetToolButtons, which reads the page from it and not from
    // m_CurrentPage.
    sclbarControl->setValue(p);
    m_CurrentPage = p;
    lblPageNum->setText(QString::number(p));
    SetToolButtons();
}

void frmFlippingControl::FollowPage(int page, int count)
{
    // Set first because the limit below depends on it; a count of 0 still leaves page 0.
    sclbarControl->setMaximum(qMax(count - 1, 0));
    // Halving page + 1 numbers the spreads: 0 gives 0, 1 and 2 give 1, 5 and 6 give 3. A control
    // on page 5 therefore stays there when the book reports 6, and moves when it reports 7.
    const int shown = qBound(0, page, sclbarControl->maximum());
    // Pages 2k - 1 and 2k lie open together: the one the control turned to
    // may be either.
    if ((m_CurrentPage + 1) / 2 != (shown + 1) / 2 || m_CurrentPage > sclbarControl->maximum()) {
        // Set directly and not through turnTo, since the book is already there. This also runs
        // within one spread if the book has shrunk: on page 6 with a count of 6 the maximum is 5,
        // so the control moves to 5.
        sclbarControl->setValue(shown);
        m_CurrentPage = shown;
        lblPageNum->setText(QString::number(shown));
    }
    SetToolButtons();
}

void frmFlippingControl::SetToolButtons()
{
    const int value = sclbarControl->value();
    const int state = value < 1 ? 0 : (value < sclbarControl->maximum() ? 1 : 2);
    // Skips setting the same icons again. It relies on m_ButtonState matching what is shown: it
    // starts at 1, and the constructor gives the buttons the four coloured pictures of that state.
    if (state == m_ButtonState)
        return;
    m_ButtonState = state;
    const Pictures& p = m_Pictures;
    if (state == 0)
        showPictures(p.first2, p.previous2, p.next, p.last);
    else if (state == 1)
        showPictures(p.first, p.previous, p.next, p.last);
    else
        showPictures(p.first, p.previous, p.next2, p.last2);
}

void frmFlippingControl::showPictures(const QPixmap& first, const QPixmap& previous, const QPixmap& next,
                                      const QPixmap& last)
{
    btnFirst->setIcon(first);
    btnPrev->setIcon(previous);
    btnNext->setIcon(next);
    btnLast->setIcon(last);
}
