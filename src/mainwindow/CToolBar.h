#ifndef BREVADO_MAINWINDOW_CTOOLBAR_H
#define BREVADO_MAINWINDOW_CTOOLBAR_H

#include <QToolBar>

class CMainFrame;
class QEvent;
class QMouseEvent;
class QPaintEvent;

// The main window's one toolbar, a row of picture buttons at the top of the
// window, packed without spacing. A press on its free area stops automatic
// flipping. The main window makes it with itself as owner and puts it in its
// top area.
class CToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit CToolBar(CMainFrame* owner);
    ~CToolBar() override;

    CToolBar(const CToolBar&) = delete;
    CToolBar& operator=(const CToolBar&) = delete;

    // Not owned: the toolbar is the window's child.
    CMainFrame* m_pOwner = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PackButtons();
};

#endif
