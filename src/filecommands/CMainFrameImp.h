#ifndef BREVADO_FILECOMMANDS_CMAINFRAMEIMP_H
#define BREVADO_FILECOMMANDS_CMAINFRAMEIMP_H

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QRect>
#include <QString>
#include <QStringList>

#include "document/CopfFileCP.h"
#include "ptkpage/IFileCopyHost.h"

class CCustomFlipview;
class CFileSaveAsDlg;
class CIndexOpf;
class CpwPtk;
class CRepMenu;
class IContent;
class IFileOperationProgress;
class TAutoFlipProc;
class frmCopyFrom;
class QWidget;

// The main window's command implementation object: what its menu items and
// toolbar buttons run: making, opening and saving albums (books and folder
// albums), the recent-album list in the settings file, the save step before
// an album is left and the step after one is opened; the progress and
// replace prompt of files copied into a folder; new annotation boxes and
// pictures on a face page; the Folder menu's commands on the file behind a
// page; automatic flipping and its tools. The main window makes one.
class CMainFrameImp : public QObject, public IFileCopyHost
{
    Q_OBJECT

public:
    // What the commands ask of the window that holds the album; the main
    // window implements it (tests their own).
    class Host
    {
    public:
        virtual ~Host() = default;
        // The open album's package file, or its folder; empty before one.
        virtual QString AlbumPath() const = 0;
        virtual bool IsFolderAlbum() const = 0;
        // A file run began or ended (FileRunActive).
        virtual void FileRunChanged() {}
        // Takes path as the open album's path and kind.
        virtual void SetAlbum(const QString& path, bool folder) = 0;
        // "<title>  Book : <path>" or "<title>  Folder : <path>".
        virtual void ShowAlbumCaption(const QString& path, bool folder) = 0;
        // Puts path at the top of the recent albums.
        virtual void AddToRecent(const QString& path) = 0;
        // The after-open step runs at the next tick.
        virtual void MarkJustOpened() = 0;
        virtual void SetAlbumModified(bool modified) = 0;
        // Menus, toolbar and batch marks follow the album.
        virtual void RefreshCommands() = 0;
        // The parent of the commands' dialogs.
        virtual QWidget* Window() = 0;
        // The recently used albums, the latest first; none for a host that
        // keeps no list.
        virtual QStringList RecentAlbums() const { return {}; }

        // --- The flip history and the flip-to dialogs ---
        // The window's flip history (position -> content) and its cursor;
        // null for a host that keeps none.
        virtual QHash<int, IContent*>* FlipToList() { return nullptr; }
        virtual int* FlipToIndex() { return nullptr; }
        // Records the place shown, before a jump.
        virtual void setCurrentContentToList() {}
        // Empties the history: the album its entries point into is let go.
        virtual void CleanFlipToList() {}
        // Asks for a page number of a book of count pages (frmFlipToPage);
        // true with the number accepted.
        virtual bool AskFlipToPage(int /*count*/, int& /*page*/) { return false; }
        // Asks for one of names (frmFlipToFile); true with the name accepted,
        // which is one of them exactly.
        virtual bool AskFlipToFile(const QStringList& /*names*/, QString& /*name*/) { return false; }

        // --- Background music ---
        // Ends the album's music, if any plays.
        virtual void StopAudioPlay() {}
        // Plays the open album's music from its first file when its switch
        // is on and its list is not empty (ending what played before).
        virtual void StartAudioPlay() {}

        // --- Page and view commands ---
        // Clears the status bar's message and shows the batch marks under
        // the left and the right face page.
        virtual void ShowBatchMarks(bool /*left*/, bool /*right*/) {}

        // --- Automatic flipping (the window's switch and its tools) ---
        // Turns the auto-flip switch off, button 14 back to normal, without
        // the event that would stop flipping later: the caller has stopped it.
        virtual void AutoFlipSwitchOff() {}
        // Carries out a stop request the book view holds: 1 when flipping
        // has just been stopped (the switch is then off), else 0.
        virtual int CheckAutoFlip() { return 0; }
        // Flips the auto-flip switch and posts event 1204, which starts or
        // stops automatic flipping.
        virtual void slotToolsAutoFlipping() {}
        // Flips the auto-flip switch alone, button 14 held while it is on.
        virtual void ToggleAutoFlipButton() {}
        // The options dialog frmAutoFlippingOption on the three values; true
        // when it ends with OK, the values then the dialog's.
        virtual bool AskAutoFlipOptions(int& /*direction*/, int& /*endAction*/, int& /*interval*/) { return false; }
        // Makes the flipping control window frmFlippingControl over the
        // window; null where there is none.
        virtual QWidget* MakeFlippingControl() { return nullptr; }
        // Shows pages 0 to count - 1 in the control, current the one on view.
        virtual void SetFlippingControlPage(QWidget* /*control*/, int /*count*/, int /*current*/) {}

    protected:
        Host() = default;
        Host(const Host&) = default;
        Host& operator=(const Host&) = default;
    };

    explicit CMainFrameImp(Host* host);
    ~CMainFrameImp() override;

    CMainFrameImp(const CMainFrameImp&) = delete;
    CMainFrameImp& operator=(const CMainFrameImp&) = delete;

    // What the window lends the commands: its book view, album document and
    // content provider.
    void Bind(CCustomFlipview* view, CIndexOpf* document, CopfFileCP* provider);

    // --- The album CD ---
    // Writes a copy of the album's package to path that refers to the
    // album's files where they are, then saves the free-form and picture
    // pages on view that hold changes. The album keeps its own path and its
    // modified flag. False, after telling the user, when the copy could not
    // be written; nothing is saved then.
    bool impWriteLinkedCopy(const QString& path);

    // --- The trash ---

    // Moves a file or folder into the user's trash (the freedesktop.org
    // layout under $XDG_DATA_HOME/Trash: the file in files/, where it came
    // from in info/<name>.trashinfo). A name the trash holds already is
    // numbered by TrashNumberedName; across volumes the item is copied and
    // verified before it is removed. True when it has left its place;
    // otherwise errorString, when given, receives why not.
    static bool MoveToTrash(const QString& path, QString* errorString = nullptr);
    // The n-th name tried for an item whose name the trash holds: the number
    // after the base, the name up to its last point ("photo.jpg" gives
    // "photo3.jpg" for 3, "Trip" "Trip2", ".profile" "2.profile", "notes."
    // "notes2").
    static QString TrashNumberedName(const QString& name, int n);
    // The user's trash folder, whether it exists yet or not.
    static QString TrashFolder();
    // Whether the folder at path is the trash folder or holds it (home,
    // "/"): such a folder cannot go into the trash, being where it would go.
    static bool HoldsTrash(const QString& path);

    // --- Recent albums ---

    // Reads the recent-album list, section "Typed URLs" of the settings file.
    void Initialize();
    // Writes the whole list back to that section.
    void WriteConfigUrls();

    // --- Books ---

    // File > New Book: the new-book dialog, then a new album written at once.
    virtual void impFileNew();
    // File > Open Book: the open dialog, then the package.
    virtual void impFileOpen();
    // File > Save of a book: the pages on view, then the package in place.
    virtual void impFileSave();
    // File > Save As: the save dialog, then the package (its files copied
    // with "Complete").
    virtual void impFileSaveAs();
    // Opens the album at path, or recent album index when path is empty: a
    // folder as a folder album, any other file as a package. A path that
    // cannot be opened (nothing there, a link loop, a FIFO or a device, a
    // folder named as a package) is told with the system's reason, and the
    // open album stays. False when nothing was opened.
    bool OpenExistedFile(int index, const QString& path = QString());
    // Whether path names an album package (ends in ".opf", in any case).
    static bool NamesPackage(const QString& path);

    // --- Folder albums ---

    // Folder > New: names a new folder and opens it.
    virtual void impFolderNew();
    // Opens a folder of pictures as a folder album (the folder chooser when
    // ask); addToRecent puts it at the top of the recent albums.
    virtual bool impFolderOpen(bool ask, const QString& path, bool addToRecent);
    // Saves the open folder album inside its folder: "brvdo.opf" and the
    // list of its page files "brvdo_opf_files/fileList.lst". False, after
    // telling the user, when the package could not be written; a folder that
    // has gone is told too, and saves nothing.
    virtual bool impFolderSave();

    // --- Steps around an album's life ---

    // The step after an album has been opened: automatic flipping starts,
    // or else the book opens at page 1, when the album says so.
    virtual void AfterOpenBook();
    // The save step before the open album is closed or replaced: a folder
    // album is saved unasked, a book is offered in the save prompt. 1 to go
    // on, 0 when the user cancels or the album could not be saved (it then
    // stays modified).
    virtual int CheckSavingBook();
    // Redraws the status-bar marks of batch-selected face pages.
    virtual void DrawBatchSelectImage();

    // --- New items on a face page ---

    // A new empty annotation box on the page of page (the on-screen editor
    // of a free-form or picture page), a third of the page's height above its
    // bottom, opened at once in the annotation editor.
    virtual void InsertAnnotationInPage(QWidget* page);
    // Picture files the user picks, copied into the album's page folder
    // (with progress and the replace prompt) and added to the page from its
    // top-left corner; GIF files are copied but not added.
    virtual void InsertMultiMediaObject(QWidget* page);
    // A picture a page takes in from elsewhere (an item pasted from the
    // item clipboard, which may come from another album): the file the new
    // item is to name. A file inside the album's page folder is named where
    // it lies; one outside is copied in as InsertMultiMediaObject copies its
    // files (same names, same replace prompt), unless a file of its name
    // there already holds its bytes, which is taken as its copy. Empty when
    // nothing is to be placed; the user has been told why.
    QString TakePictureIntoAlbum(const QString& path);

    // --- Page and view commands ---

    // 1 for a free-form or single-picture page (a face page widget whose
    // kind gives the page media type and reads page or picture files), 0 for
    // any other page and for null.
    int isPtkPage(void* page) const;
    // Re-marks every ordinary page so that the overview reads its thumbnail
    // again the next time it draws it.
    virtual void impRefreshThumbnails();

    // In the commands below page is a face page widget, null where a side
    // shows no page; a command without its page, album or receiver does
    // nothing.
    // Copy Page: the page's content becomes the one copied page; the cut
    // list and the copied page item are emptied.
    virtual void impEditPageCopy(void* page);
    // Paste of a copied page: the face pages' edits are written, then a new
    // page of the copied page's file and kind goes right before the copied
    // page (page only has to show a page).
    virtual void impEditPagePaste(void* page);
    // The information box of the page's file; nothing for a page without
    // one.
    virtual void impPageInformation(void* page);
    // The receiver rotates (angle -90, 90, 180, or -1 to ask for it) or
    // resizes the page's picture, or the batch-selected pictures; the page
    // is read again. Page files (a name ending "ptk") are left alone.
    virtual void impPageRotate(void* page, int angle);
    virtual void impPageSizeChange(void* page);
    // op: 1 cuts, 2 copies the item selected on a face page (the left one
    // first).
    virtual void impSelectionOperation(int op);
    // Every page but the covers in 2-page mode or centerfold mode.
    virtual void impViewEntireDifferentMode(void* page, bool centerfold);
    // The page in the mode, through the receiver, unless it is in it.
    virtual void impViewPageDifferentMode(void* page, bool centerfold);
    // Reads the free-form and picture face pages again, once their edits
    // are written.
    virtual void impViewRefresh();

    // --- Information and save-as of a file behind a page or a page
    // editor's picture (CMainFrameImpInfo.cpp, CMainFrameImpSaveAs.cpp) ---

    // The information box of a page file (".ptk") or a picture file (the
    // five extensions GetImageFormatString describes, in any case); nothing
    // for any other file, a missing one or an empty path.
    virtual void impFileInformation(const QString& path);
    // The description of a picture file's extension, in any case; empty for
    // any extension but bmp, jpg, jpeg, gif and png.
    static QString GetImageFormatString(QString extension);
    // Saves a copy of the file under a name the user picks: a picture
    // (bmp, jpg, jpeg, png, gif, any letter case) through impImageSaveAs,
    // any other file byte for byte through a plain save chooser.
    virtual void impPageSaveAs(const QString& path);
    // The save-as dialog for the picture at path: written in the format,
    // depth and JPEG quality the user picks, through QSaveFile; a file that
    // exists is asked about first, the picture itself is never written over,
    // and a picture that cannot be read, converted or written is reported.
    virtual void impImageSaveAs(const QString& path);

    // --- Automatic flipping (CMainFrameImpAutoFlip.cpp) ---

    // Starts automatic flipping from currentPage (the flipper works on
    // spreads: an odd page is taken as the spread that holds it) through
    // pageLimit, the pointer's side told by middleX: the turns go silent
    // until the stop, the album's settings give the way and the interval,
    // and the first turn starts at once.
    void impExecAutoFlip(int middleX, int firstPage, int pageLimit, int currentPage);
    // Stops it: the timer, the book view's press tracking, the album's
    // page-turn sound back as it was; the flipper deleted when
    // deleteFlipper.
    void StopAutoFlip(bool deleteFlipper);
    // Carries out the book view's stop request when it holds one: 1 when
    // flipping has just stopped, else 0.
    int CheckAutoFlip();
    // Options > "Set Auto Flipping...".
    virtual void impOptionsAutoFlipping();
    // Tools > "Flipping Control...": the floating control at the top of the
    // window, on the page shown; shown, not waited for.
    virtual void impFlippingControl();

    // The flipper of the running or last flipping; null before.
    TAutoFlipProc* m_AutoFlip = nullptr;
    // The album's page-turn sound as it was at the start, from the start to
    // the next stop; nothing held otherwise.
    std::optional<int> m_SavedFlipSound;
    // Made on its first use, then kept.
    QPointer<QWidget> m_FlippingControl;

    // --- The flip-to commands (CMainFrameImpFlipTo.cpp) ---

    // Flip To > Page No...: the place shown and the page asked for are
    // recorded in the flip history, then the book turns there.
    virtual void impFlipToPageNo();
    // Flip To > File Name...: the album's pages listed by file, relative to
    // the album's folder where they lie in it; the chosen page is recorded
    // and turned to.
    virtual void impFlipToFileName();
    // Records content in the flip history: the first entry of an empty one;
    // after an Undo the entry after the cursor (the one at the cursor with
    // keepCursor), dropping the entries after it; else appended. The cursor
    // ends on it.
    void InsertFlipToOperation(void* content, bool keepCursor);

    // --- Folders (CMainFrameImpFolders.cpp) ---

    // Folder > "Delete Folder...": a folder the user picks goes, after the
    // confirmation, into the trash with everything in it. The open album is
    // left as it is, even when its files were in that folder.
    virtual void impFolderDelete();
    // Counts the files of folder (hidden entries and what is neither file
    // nor folder left out, links followed), through its sub-folders when
    // recursive, and adds their sizes to totalBytes. A link that leads back
    // into a folder being walked is not walked again.
    static int GetNumofFiles(const QString& folder, qint64& totalBytes, bool recursive);

    // --- Renaming and deleting the file behind a page (CMainFrameImpRename.cpp) ---

    virtual void impLeftPageRename();
    virtual void impRightPageRename();
    // Asks for a new base name for the file at path in the rename dialog and
    // renames it in its folder, its extension kept; another file is never
    // replaced (the user is told). newPath receives the new path only when
    // the file got it. Every page of the open album whose file it is
    // follows it, and so does every picture item naming it, the page files
    // holding them written again as a save writes them.
    virtual void impPageRename(const QString& path, QString& newPath, IContent* content);
    // The open album after the file at oldPath was renamed to newPath: its
    // pages of that file and the picture items naming it name newPath.
    void FollowRenamedFile(const QString& oldPath, const QString& newPath);
    // The free-form page widget of content's page when its items are read;
    // null otherwise.
    static CpwPtk* LoadedPtkPage(IContent* content);
    // Folder > Delete: after the confirmation the file behind the left or
    // right page goes into the trash and its page leaves the album; a file
    // the trash refuses keeps its page (the user is told), a file already
    // gone does not.
    virtual void impLeftPageDelete();
    virtual void impRightPageDelete();

    // --- Folder > Save As (CMainFrameImpSaveAs.cpp) ---
    // impPageSaveAs on the file of the left (right) face page; nothing for
    // a side without a page or a page without a file.
    virtual void impLeftPageSaveAs();
    virtual void impRightPageSaveAs();

    // --- Moving a page's file (CMainFrameImpMove.cpp) ---

    // Folder > Move To > Left Page, Right Page: the visible page's file
    // moved; the album is marked modified once it has moved.
    virtual void impLeftPageMoveTo();
    virtual void impRightPageMoveTo();
    // Moves the file at path into a folder the user picks in the move
    // dialog, which also asks what becomes of the page: choice 0 removes
    // content's page from the album, 1 links it to the new place (nothing
    // for a null content: the page editor's item follows by itself). True
    // once the file has moved; newPath and choice then receive its new path
    // and the answer, else they keep what the caller put in.
    virtual bool impPageMoveTo(const QString& path, QString& newPath, IContent* content, int& choice);
    // The file at source copied into destination (a folder path ending in
    // "/"), verified there, then removed from its place; the copy's replace
    // prompt asks about a file there with askReplace. False when no verified
    // copy was made: the source then stays, and errorString (when given)
    // receives why, or stays empty when the user kept the file there.
    bool MoveFileInto(const QString& source, const QString& destination, bool askReplace,
                      QString* errorString = nullptr);
    // What becomes of the pages after their file moved from source to
    // target: with afterMoving 0 the pages given leave the album (the batch
    // list emptied); every other page showing the file, and every picture
    // item naming it, follows it to target, as after a rename. The pages of
    // a page file moved read it again from its new place.
    void FollowMovedFile(const QList<IContent*>& pages, const QString& source, const QString& target,
                         int afterMoving);
    // Before files move: when page files of the album (other than those
    // moved) show one of the pictures among them but cannot be written to
    // name its new place, the user is told which and asked whether to move
    // all the same. True to go on.
    bool AskMoveThoughPagesCannotFollow(const QStringList& files);

    // --- Batch copy, move and delete (CMainFrameImpBatch.cpp) ---
    // Each works on the files behind the batch-selected pages and does
    // nothing at all while none is selected.

    // Copies the files into a folder the user picks, a file shown by several
    // of the pages once; the album stays as it is and the batch list is
    // emptied.
    virtual void impBatchCopyFiles();
    // Moves the files into a folder asked with the move question, with
    // progress and replace prompts, a file shown by several of the pages
    // once; its selected pages leave the album or follow it, as the user
    // chose there, and its other pages and the picture items naming it
    // follow it. A file leaves its place only once its copy is in place; a
    // page not moved stays batch-selected.
    virtual void impBatchMoveFiles();
    // After the confirmation, the files go to the trash and their pages
    // leave the album; a file that stays in place keeps its page.
    virtual void impBatchDeleteFiles();
    // The content of the left or right face page; null for a side without
    // one.
    IContent* FacePageContent(bool left) const;
    // Points content at the file at path: the page keeps its place and kind,
    // and the album's next save writes the new path.
    static void LinkContentTo(IContent* content, const QString& path);
    // The move dialog: the destination folder (from startFolder) and what
    // becomes of the pages of files moved (0 removed from the album, 1 kept
    // and linked to the new place). files, the paths being moved, are shown
    // one a line. False when the user cancels; folder and afterMoving then
    // stay.
    virtual bool AskMoveTo(const QString& startFolder, const QStringList& files, QString& folder, int& afterMoving);

    // --- Copying pictures into the album (CMainFrameImpCopyFrom.cpp) ---

    // Folder > Copy From: the files the user picks that are not pages yet are
    // copied into the album's page folder (made when missing) and become
    // pages after the last one; the book turns to the first of them.
    virtual void impFolderCopyFrom();
    // Whether a page of the album's main content refers to the file at path
    // (the file on disk, however the path spells it).
    bool isInContentList(const QString& path) const;
    // A file as the disk knows it, (device, inode): the same for every path
    // that leads to it, links included.
    using FileIdentity = QPair<quint64, quint64>;
    using FileIdentities = QSet<FileIdentity>;
    // The identities of the files at paths, each looked up once; a path that
    // leads to no file adds none.
    static FileIdentities FileIdentitiesOf(const QStringList& paths);
    // Whether path leads to one of files.
    static bool IsOneOf(const QString& path, const FileIdentities& files);

    // --- The save-as and move file dialogs (CMainFrameImpSaveAsDlg.cpp) ---

    // Fixes m_BaseSize from the first dialog given (the dialog widget): its
    // size as it is, centred on the main window. Nothing once it is fixed,
    // nor for a null dialog.
    void InitializeBaseSize(void* dialog);
    // The dialog that saves the picture at source under another name and
    // format, set up with panel's framePageSaveAs below the file dialog: in
    // the picture's folder with its base name proposed, the filters panel
    // offers for its kind (its own selected), the picture and its size shown,
    // the display's depth checked as the format allows; 40 pixels wider than
    // the frame, centred on the main window. The panel must outlive it.
    std::unique_ptr<CFileSaveAsDlg> MakeSaveAsDialog(frmCopyFrom& panel, const QString& source);
    // The dialog that picks a folder to move files into, starting in folder,
    // with panel's frameMoveTo at the left of the file dialog naming files
    // (one path a line): the base widened by 180 pixels (and by what the
    // frame grew for its texts), 10 pixels higher than the frame but not
    // lower than the base, centred on the main window.
    std::unique_ptr<CFileSaveAsDlg> MakeMoveDialog(frmCopyFrom& panel, const QString& folder,
                                                   const QString& files, QWidget* parent);
    // The geometry every save-as and move dialog starts from: null until the
    // first dialog, then kept.
    QRect m_BaseSize;

    // --- Copying files into a folder ---

    // Copies files into folder, the progress window advancing per file
    // (Stop ends the run) with showProgress, an existing file asked about
    // with askReplace. files becomes the copies made, in order: a file not
    // copied is left out; failed, when given, receives the sources whose
    // copy could not be made, and reasons why, in the same order.
    void CopyFiles(QStringList& files, const QString& folder, bool showProgress, bool askReplace,
                   QStringList* failed = nullptr, QStringList* reasons = nullptr);
    // Copies pictures into the album's page folder for a page to show: a
    // file a page cannot hold is not copied, an existing file of its name is
    // asked about. copies receives, for each of files in order, its copy's
    // path, or an empty text when nothing is to be placed for it, and
    // problems the file and why. False, after telling the user, when the
    // folder is not there; nothing is copied then.
    bool CopyPicturesIntoAlbum(const QStringList& files, QStringList& copies, QStringList& problems);
    // Tells once, with why, which files placed nothing on the page; nothing
    // for no problems.
    void TellUnplaced(const QStringList& problems);

    // Makes the copy progress window (hidden until the first step) for the
    // run, in place of one still open.
    void CopyFilesInit(int count, qint64 totalBytes, const QString& destName) override;
    // Advances the window to item index + 1 and names the file (without its
    // last extension); stop becomes true once the window's Stop was pressed.
    void CopyFilesUpdate(int index, qint64 bytesDone, const QString& path, bool& stop) override;
    void CopyFilesFinish() override;
    // The replace prompt frmSaveReplace over the main window, for a file the
    // user chose in a save or move chooser; true for "Replace".
    static bool AskSaveReplace(QWidget* parent, const QString& path);
    // The replace prompt frmCopyReplace, over the main window; while files
    // are moved it asks about "the one you are moving", else "copying".
    ReplaceAnswer AskCopyReplace(const QString& folder, const QString& name, const QString& extension,
                                 bool several, bool placedByThisRun, bool* applyToAll) override;
    // What makes the copy progress window; tests put their own in.
    void SetCopyProgressFactory(CopfFileCP::ProgressFactory factory);

    // --- File runs ---

    // A run of copies or moves lets events through between its files, so
    // that its progress window answers Stop. Another run started then would
    // take over the progress window, and an album let go would pull pages
    // from under the loop: while a run is held, the window refuses both.
    // Held from CopyFilesInit to CopyFilesFinish, and by a command for its
    // whole loop through a FileRun.
    class FileRun
    {
    public:
        explicit FileRun(CMainFrameImp& imp);
        ~FileRun();
        FileRun(const FileRun&) = delete;
        FileRun& operator=(const FileRun&) = delete;

    private:
        CMainFrameImp& m_Imp;
    };
    bool FileRunActive() const;

    // The file the content's page refers to; empty for a content without
    // one (the covers, the overview, contents and index pages).
    static QString getUrl(IContent* content);

    Host* m_MainFrame = nullptr;
    // Album paths, most recent first.
    QStringList m_UrlList;

private:
    // Leaves the open album: closes the book and runs the save step; false
    // when the user keeps it.
    bool LeaveAlbum();
    // Ends what belongs to the open album before the document lets it go:
    // automatic flipping, the music, the flip history and the page lists,
    // which all point into its contents.
    void LetAlbumStateGo();
    // Lets the document go of the provider's album and detaches it.
    void DetachDocument();
    // Attaches the provider's album (the new one, or the old one again after
    // a failed open) to the document, and its music plays.
    void AttachDocument();
    // The open album's ordinary pages' parent; null without an album (the
    // document would make an empty one).
    IContent* AlbumMainContent() const;
    void RenameFacePage(bool left);
    void DeleteFacePage(bool left);
    // The book view removes content's page, or every batch-selected page
    // when content is one of them, and empties the batch, cut and copy lists
    // (event 1108, sent: the pages are gone when it returns).
    void RemovePages(IContent* content);
    // Hands the page's picture to the receiver's rotate or resize command,
    // keeping a batch-selected page selected, and reads the page again.
    void PagePictureCommand(void* page, void (CRepMenu::*command)());
    // Reads the package at path into the provider and shows it; false when
    // it could not be read (the old album stays open under its own path).
    bool ReadPackage(const QString& path);
    // After a Save As that copied the album's files to path: the open album
    // becomes the copy, at the spread it showed. False when the copy lacks
    // files or cannot be read; the album then stays as it was.
    bool OpenSavedCopy(const QString& path);
    // Reads the package for the ReadPackage that follows, letting events
    // through (see CopfFileCP::ReadOpfFile); false when it cannot be read.
    bool ReadPackageFile(const QString& path);
    // How long a package is read before its progress shows.
    static constexpr int kReadProgressAfterMs = 500;
    // Saves the free-form and picture pages on view that hold changes.
    void SavePagesOnView();
    // Writes the album to path (its files copied when copy); false when the
    // package could not be written, which its writer tells the user, or the
    // user stopped the copying.
    bool WritePackage(const QString& path, bool copy);
    // The provider's write, the album's own page-turn sound in the package
    // while automatic flipping holds it off.
    bool WriteWithAlbumFlipSound(const std::function<bool()>& write);
    // Copying pictures into the album: the identities of the main content's
    // page files, and the copies made pages after the last page.
    FileIdentities ContentFileIdentities() const;
    void AddCopiesAsPages(const QStringList& copies);
    // Moves the file of the page shown on that side.
    void FacePageMoveTo(bool left);
    // Where the file and folder choosers of the folder and batch commands
    // start: the open album's path, else the program's current folder.
    QString ChooserStartFolder() const;

    CCustomFlipview* m_pView = nullptr;
    CIndexOpf* m_pDocument = nullptr;
    CopfFileCP* m_pProvider = nullptr;
    CopfFileCP::ProgressFactory m_CopyProgressFactory;
    // True while files are moved (their copies asked about as moves).
    bool m_MovingFiles = false;
    // The progress window of the running copy; null between runs.
    std::unique_ptr<IFileOperationProgress> m_CopyProgress;
    void HoldFileRun();
    void ReleaseFileRun();
    // How many file runs are held (a command's loop and the copy within it).
    int m_FileRuns = 0;
};

#endif
