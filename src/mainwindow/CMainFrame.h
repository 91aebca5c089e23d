#ifndef BREVADO_MAINWINDOW_CMAINFRAME_H
#define BREVADO_MAINWINDOW_CMAINFRAME_H

#include <memory>

#include <QMainWindow>

#include "document/IAlbumWindow.h"
#include "flipview/CFlipAnimator.h"

class CCustomFlipview;
class CIndexOpf;
class CopfFileCP;
class QApplication;
class QCloseEvent;
class QEvent;
class QTimer;
class QWidget;

// The program's one main window. The entry function makes it (mainFrame),
// calls init, makes it the application's main widget and shows it maximised.
// It makes the book view (its central widget) with its animator, the album
// document and the package content provider. Its 300 ms tick keeps the
// GUI-thread requests served; event 1118 opens the application's pending
// album file or picture folder. It is the album window the pages ask for
// the album's path and modified flag. Menus, toolbar and the album commands arrive
// with the main-window step; so far it holds what start-up, showing an album
// and shut-down need.
class CMainFrame : public QMainWindow, public IAlbumWindow
{
    Q_OBJECT

public:
    explicit CMainFrame(QApplication* application, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Keeps the application object, binds the animator to the book view and
    // attaches the album document; called once by the entry function before
    // the window becomes the main widget.
    void init(QApplication* application);
    // Opens an album file, or a folder of pictures as an album, into the
    // book view; false when it cannot be read (the reader has said why).
    bool OpenAlbum(const QString& path);

    CCustomFlipview* View() const { return m_pView; }

    QString AlbumPath() const override { return m_AlbumPath; }
    bool HasBookView() const override { return m_pView != nullptr; }
    CFlipdoc* BookDocument() const override;
    void setModified(bool modified) override;
    bool isModified() const { return m_Modified; }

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
    CFlipAnimator m_Animator;
    // A child: the central widget.
    CCustomFlipview* m_pView = nullptr;
    // Held while the window lives.
    CIndexOpf* m_pDocument = nullptr;
    std::unique_ptr<CopfFileCP> m_pProvider;
    bool m_Closed = false;
    // The open album's file or folder; empty while none is open.
    QString m_AlbumPath;
    bool m_Modified = false;
};

// The main window; null until the entry function makes it and again once it
// has been deleted.
extern CMainFrame* mainFrame;

#endif
