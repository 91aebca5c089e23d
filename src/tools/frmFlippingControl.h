#ifndef BREVADO_TOOLS_FRMFLIPPINGCONTROL_H
#define BREVADO_TOOLS_FRMFLIPPINGCONTROL_H

#include <QDialog>
#include <QPointer>
#include <Qt>

class CCustomFlipview;
class QLabel;
class QScrollBar;
class QToolButton;

// The floating control that turns the open book: First, Previous, Next and
// Last, and a scroll bar over the book's pages (numbered from 0, the front
// cover) with the page's number beside it. Its owner makes it once over the
// main window, gives it the book view, sets the bar's range and the page on
// view, and shows it; it stays open beside the window.
class frmFlippingControl : public QDialog
{
    Q_OBJECT

public:
    explicit frmFlippingControl(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                Qt::WindowFlags f = Qt::WindowFlags());

    // The window whose book view the control turns.
    void setMainWindow(QWidget* window, CCustomFlipview* view);
    // First and Previous off on the first page, Next and Last on the last.
    void SetToolButtons();

    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrevious = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QLabel* lblPage = nullptr;
    QScrollBar* sbPage = nullptr;
    // The page shown, as the control knows it.
    int m_CurrentPage = 0;
    QPointer<QWidget> m_MainWindow;

private:
    // Turns the book to the spread of page and shows it in the control.
    void turnTo(int page);
    // The spread (its even number) that holds the current page.
    int currentSpread() const;

    QPointer<CCustomFlipview> m_View;
};

#endif
