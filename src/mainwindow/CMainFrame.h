#ifndef BREVADO_MAINWINDOW_CMAINFRAME_H
#define BREVADO_MAINWINDOW_CMAINFRAME_H

#include <QMainWindow>

class QApplication;
class QCloseEvent;
class QEvent;
class QTimer;
class QWidget;

// The program's one main window. The entry function makes it (mainFrame),
// calls init, makes it the application's main widget and shows it maximised.
// Its 300 ms tick keeps the GUI-thread requests served; event 1118 opens the
// application's pending document. Menus, toolbar, book view and document
// arrive with the main-window step; so far it only holds what start-up and
// shut-down need.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit CMainFrame(QApplication* application, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Keeps the application object; called once by the entry function before
    // the window becomes the main widget.
    void init(QApplication* application);

    // The 300 ms tick: posts an empty event to the application object, which
    // serves a waiting GUI-thread request, and honours a base-redraw request.
    void COK();

public slots:
    // Brings the window back maximised and focused when the CD-making program
    // hands control back.
    void slotDiscwrightExit();

protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QApplication* m_Application = nullptr;
    QTimer* m_Ticker = nullptr;
};

// The main window; null until the entry function makes it and again once it
// has been deleted.
extern CMainFrame* mainFrame;

#endif
