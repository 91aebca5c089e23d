#ifndef BREVADO_FILECOMMANDS_CMAINFRAMEIMP_H
#define BREVADO_FILECOMMANDS_CMAINFRAMEIMP_H

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

class CCustomFlipview;
class CIndexOpf;
class CopfFileCP;
class QMainWindow;

// The main window's command implementation object: what its menu items and
// toolbar buttons run. So far it holds the recent-album list read from the
// settings file and opens an album file or a folder album through the
// content provider; the album commands (new, open with a dialog, save, save
// as, recent albums kept up to date) arrive with the album-command step.
class CMainFrameImp : public QObject
{
    Q_OBJECT

public:
    explicit CMainFrameImp(QMainWindow* mainFrame);
    ~CMainFrameImp() override;

    CMainFrameImp(const CMainFrameImp&) = delete;
    CMainFrameImp& operator=(const CMainFrameImp&) = delete;

    // What the window lends the commands: its book view, album document and
    // content provider.
    void Bind(CCustomFlipview* view, CIndexOpf* document, CopfFileCP* provider);
    // Told after an album file or folder has been opened: its path and
    // whether it is a folder album.
    std::function<void(const QString& path, bool folder)> m_Opened;

    // Reads the recent-album list, section "Typed URLs" of the settings file.
    void Initialize();
    // Opens the album file path, or recent album index when path is empty;
    // false when it cannot be read (the reader has said why).
    bool OpenExistedFile(int index, const QString& path = QString());
    // Opens a folder of pictures as a folder album (without a dialog when
    // ask is false). addToRecent is not served yet.
    bool impFolderOpen(bool ask, const QString& path, bool addToRecent);
    // The step after an album has been opened.
    virtual void AfterOpenBook();
    // The save prompt of a modified album before it closes: 1 to go on, 0
    // when the user cancels. Saving arrives with the album commands.
    virtual int CheckSavingBook();
    // Redraws the status-bar marks of batch-selected face pages.
    virtual void DrawBatchSelectImage();

    QMainWindow* m_pMainFrame = nullptr;
    // Album paths, most recent first.
    QStringList m_UrlList;

private:
    bool Open(const QString& path, bool folder);

    CCustomFlipview* m_pView = nullptr;
    CIndexOpf* m_pDocument = nullptr;
    CopfFileCP* m_pProvider = nullptr;
};

#endif
