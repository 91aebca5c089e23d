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
    // Told after an album file or folder has been opened: its path, whether
    // it is a folder album and whether it joins the recent albums.
    std::function<void(const QString& path, bool folder, bool addToRecent)> m_Opened;

    // Reads the recent-album list, section "Typed URLs" of the settings file.
    void Initialize();
    // Writes the whole list back to that section.
    void WriteConfigUrls();
    // Opens the album file path, or recent album index when path is empty;
    // false when it cannot be read (the reader has said why).
    bool OpenExistedFile(int index, const QString& path = QString());
    // Opens a folder of pictures as a folder album (without a dialog when
    // ask is false); addToRecent puts it at the top of the recent albums.
    bool impFolderOpen(bool ask, const QString& path, bool addToRecent);
    // Saves the open folder album inside its folder: "brvdo.opf" and the
    // list of its page files "brvdo_opf_files/fileList.lst". False, after
    // telling the user, when the package could not be written.
    bool impFolderSave();
    // The step after an album has been opened: the book opens at page 1
    // when the album says so.
    virtual void AfterOpenBook();
    // The save step before the open album is closed or replaced: a folder
    // album is saved unasked, a book is offered in the save prompt. 1 to go
    // on, 0 when the user cancels or the album could not be saved (it then
    // stays modified).
    virtual int CheckSavingBook();
    // The program's title text.
    QString getTitleString() const;
    // Redraws the status-bar marks of batch-selected face pages.
    virtual void DrawBatchSelectImage();

    // Tells the user the album could not be written to path.
    void ReportSaveFailure(const QString& path);

    QMainWindow* m_pMainFrame = nullptr;
    // Whether the open album is a folder album, and its path; kept in step
    // by the window.
    std::function<QString()> m_AlbumPath;
    std::function<bool()> m_IsFolderAlbum;
    // Album paths, most recent first.
    QStringList m_UrlList;

private:
    bool Open(const QString& path, bool folder, bool addToRecent);

    CCustomFlipview* m_pView = nullptr;
    CIndexOpf* m_pDocument = nullptr;
    CopfFileCP* m_pProvider = nullptr;
};

#endif
