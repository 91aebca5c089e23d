#ifndef BREVADO_TOOLS_FRMFLIPPINGCONTROL_H
#define BREVADO_TOOLS_FRMFLIPPINGCONTROL_H

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <Qt>

class CCustomFlipview;
class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;

// The small window that floats over the top edge of the main window and turns
// the open book: First, Previous, Next and Last, a scroll bar over the book's
// pages (numbered from 0, the front cover) and the page's number. The
// Flipping Control command makes it once, keeps it, and sets the bar's range,
// the page and the main window each time it shows it; Close only hides it.
class frmFlippingControl : public QDialog
{
    Q_OBJECT

public:
    explicit frmFlippingControl(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                Qt::WindowFlags f = Qt::WindowFlags());

    // The window whose book view the control turns.
    void setMainWindow(QWidget* window, CCustomFlipview* view);
    // Turns the book to page, kept within the bar's range.
    void ScrollBarOperation(int page);
    // Greys the First and Previous pictures at the first page and the Next
    // and Last pictures at the last one; the buttons stay usable.
    void SetToolButtons();
    // Follows the book after a turn made by other means (by hand, by key):
    // page is the page now on view, count the book's pages. A page of the
    // spread the control turned to last is left as it stands.
    void FollowPage(int page, int count);

    QPushButton* btnClose = nullptr;
    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrev = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QLabel* lblPageNum = nullptr;
    QScrollBar* sclbarControl = nullptr;
    QPointer<QWidget> m_pMainFrame;
    // The page the control last turned to or was given.
    int m_CurrentPage = 0;
    // The pictures shown: 0 at the first page, 1 between, 2 at the last.
    int m_ButtonState = 1;

    // The button pictures, read from the program's "System" folder: each
    // button's coloured and greyed form.
    struct Pictures
    {
        QPixmap first, first2, previous, previous2, next, next2, last, last2;
    };
    const Pictures& ButtonPictures() const { return m_Pictures; }

public slots:
    virtual void slotValueChanged();
    virtual void slotSliderMoved(int value);
    virtual void slotFirst();
    virtual void slotLast();
    virtual void slotNext();
    virtual void slotPrev();
    virtual void slotPrevLine();
    virtual void slotNextLine();
    virtual void slotPrevPage();
    virtual void slotNextPage();

private:
    // The move shared by every button and the bar, p already in range.
    void turnTo(int p);
    void showPictures(const QPixmap& first, const QPixmap& previous, const QPixmap& next, const QPixmap& last);

    Pictures m_Pictures;
    QPointer<CCustomFlipview> m_pView;
};

#endif
