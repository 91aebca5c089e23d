#ifndef BREVADO_MAINWINDOW_CMAINFRAME_H
#define BREVADO_MAINWINDOW_CMAINFRAME_H

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QString>

#include "document/IAlbumWindow.h"
#include "filecommands/CMainFrameImp.h"
#include "flipview/CFlipAnimator.h"

class CAnnoTool;
class CAudioPlay;
class CCustomFlipview;
class CIndexOpf;
class CMacToolButton;
class COpfFile;
class CStatusWidget;
class CToolBar;
class CopfFileCP;
class IContent;
class QAction;
class QApplication;
class QCloseEvent;
class QEvent;
class QMenu;
class QMouseEvent;
class QRect;
class QResizeEvent;
class QTimer;
class QWidget;
class RtfEditField;

// The program's one main window around the book view: its menu bar of nine
// menus, its toolbar of sixteen picture buttons, the status-bar marks, the
// album document and content provider, the 300 ms tick, the annotation
// editor and its tool window. The entry function makes it (mainFrame), calls
// init, makes it the application's main widget and shows it maximised. It is
// the album window the pages ask for the album's path and modified flag.
class CMainFrame : public QMainWindow, public IAlbumWindow, public CMainFrameImp::Host
{
    Q_OBJECT

public:
    explicit CMainFrame(QApplication* application, QWidget* parent = nullptr, const char* name = nullptr);
    ~CMainFrame() override;

    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Keeps the application object and binds the animator to the book view
    // again; called once by the entry function.
    void init(QApplication* application);
    // Opens an album file, or a folder of pictures as an album, into the
    // book view; false when it cannot be read (the reader has said why).
    bool OpenAlbum(const QString& path);

    CCustomFlipview* View() const { return m_pFlipView; }

    QString AlbumPath() const override { return m_CurrentFile; }
    bool HasBookView() const override { return m_pFlipView != nullptr; }
    CFlipdoc* BookDocument() const override;
    void setModified(bool modified) override;
    // The open package's flag; false before any album.
    bool isModified() const;

    // What the album commands ask of the window.
    bool IsFolderAlbum() const override { return m_FolderAlbum != 0; }
    void SetAlbum(const QString& path, bool folder) override;
    void ShowAlbumCaption(const QString& path, bool folder) override;
    void AddToRecent(const QString& path) override { AddFileToMenuFileList(path); }
    void MarkJustOpened() override { m_JustOpened = 1; }
    void SetAlbumModified(bool modified) override { setModified(modified); }
    void RefreshCommands() override;
    // While a file run holds, the commands that would start another or let
    // the album go are not offered.
    void FileRunChanged() override;
    // While a rotation or resize of pictures runs, the commands that would
    // close, replace or save the album, change the files it rewrites or start
    // another batch are not offered; an album asked for meanwhile (command
    // line, a second start) and a close of the window wait for its end.
    void PictureBatchChanged() override;
    QWidget* Window() override { return this; }
    QStringList RecentAlbums() const override;
    // Page and view commands: the status bar's batch marks.
    void ShowBatchMarks(bool left, bool right) override;

    // --- Menus (CMainFrameMenus.cpp) ---
    void setupFileActions();
    void setupFolderActions();
    void setupEditActions();
    void setupViewActions();
    void setupFlipToActions();
    void setupToolsActions();
    void setupDiscwrightActions();
    void setupOptionsActions();
    void setupHelpActions();
    // Files a menu entry's id under its key; each key is filed once.
    void AddMenuIdToList(const QString& key, int id);
    // The id filed under a menu key; -1 when none is.
    int MenuId(const QString& key) const;
    // The menu entry (an action, a submenu's or a top menu's) of an id; null
    // when none.
    QAction* MenuAction(int id) const;
    // Whether a menu item or toolbar button may be enabled: the receiver held
    // carries out every receiver's command it runs, and no command it runs
    // waits for a file run; a submenu entry while one of its items is.
    bool EntryOffered(const QObject* entry) const;
    // Whether the receiver is rotating or resizing pictures (it lets events
    // through between them): the file commands wait until it ends.
    bool PictureBatchRuns() const;
    // The package the content provider holds; null while no album is open.
    COpfFile* OpenPackage() const;
    // Whether an album is open: the content provider holds a package.
    bool AlbumOpen() const;
    // Recomputes the enabling and check marks of the items under a top menu
    // or submenu entry (not those of its submenus); any other id does
    // nothing.
    void SetMenuState(int id);
    // SetMenuState for the File, Folder, Edit, View, Flip To, Tools and
    // Options menus, in this order.
    void InitializeMenuState() override;
    // Whether the book rests closed on a cover.
    bool isCoverPage() const;
    // The items of a left/right pair: each on while its side shows a page,
    // both off without an album, or on a cover unless allowOnCover.
    void SetMenuItemEnabled(int leftId, int rightId, bool allowOnCover);
    // As SetMenuItemEnabled, each side's page also of the free-form or
    // picture kind (picturesOnly: the picture kind); batchTest also asks the
    // page to be out of the batch selection (selectSense) or in it.
    void SetMenuItemState(int leftId, int rightId, bool batchTest, bool selectSense, bool allowOnCover,
                          bool picturesOnly);
    // Whether Paste has something to paste: cut or copied pages, or a copied
    // page item.
    bool PasteOffered() const;
    // The open album's background-music switch; off without the album's
    // switches.
    bool AlbumMusicOn() const;
    // Whether the album's music is on and has something to play: what button
    // 13 and the Options item show. A switch that is on over an empty music
    // list shows as off.
    bool AlbumMusicShown() const;

    // The recent albums: an opened album comes to the top of the list and of
    // the File menu's entries, and the list is written to the settings file.
    void AddFileToMenuFileList(const QString& path);
    // Moves entry index to the top (replaced by newPath when not empty).
    void ChangeFileListIndex(int index, const QString& newPath);

    // --- Toolbar and status marks (CMainFrameToolBar.cpp) ---
    void setupToolBar();
    // Recomputes picture state and enabling of buttons 4 to 15.
    void setToolBarState();
    // The rotate commands: the left (right) face page, null when the side
    // shows no page, with the angle (-90, 90, 180, or -1 to ask for it) to the
    // command object.
    void editLeftPageRotate(int angle);
    void editRightPageRotate(int angle);

    // Flips the automatic-flipping switch; button 14 held while on.
    void ToggleAutoFlipButton() override;

    // Gives the keyboard back to the book view (to the annotation editor
    // while an edit runs) when nothing in the window holds it: after a menu,
    // a dialog or a tool window has closed, the arrow keys turn pages again.
    // A widget that holds the keyboard keeps it, and so does the menu bar
    // while its titles are walked with the keys, unless menuClosed says that
    // one of its menus has just closed.
    void ReturnKeyboardToBook(bool menuClosed);

    // --- Background music and Help (CMainFrameMusic.cpp) ---
    // Makes the window follow the album's music switch, set elsewhere:
    // button 13 and the music, then the seven top menus.
    void setAudioEnabled() override;
    // Ends the music that plays, then plays the album's list from its first
    // file when the switch is on and the list is not empty.
    void StartAudioPlay() override;
    // Ends the music that plays (CAudioPlay::End); every stop goes through it.
    void StopAudioPlay() override;
    // The address Help > "More Information" opens: key "more_information" of
    // section "Help" of the settings file, else kMoreInformationAddress.
    static QString MoreInformationAddress();
    static const char* const kMoreInformationAddress;
    // The help contents page in "System/Help" of the program's folder.
    static const char* const kHelpContentsPage;

    // Starts or stops automatic flipping as m_AutoFlip says (event 1204),
    // from the spread on view.
    void ProcessAutoFlipping();
    // Stops automatic flipping on the user's activity: the switch off,
    // button 14 back to normal, event 1204 posted.
    void StopAutoFlipOnActivity();

    // --- The album CD (CMainFrameAlbumCD.cpp) ---
    // Whether the options dialog's choice has a target: for a mode of an
    // existing CD (1, 2), whether its file is there; for a CD file to pick (3,
    // 4) or a new CD (6, 7, 9), the file or folder the user chooses, which
    // replaces path. Any other mode is declined; so is a cancelled chooser.
    bool DWRLanuchFunc(int mode, QString& path);
    // Hands the album to the CD-making program as the options dialog answered
    // (the mode digit, a blank, the CD's path): a copy of its package that
    // refers to its files where they are goes into a fresh "Discwright" work
    // folder, the pages on view are saved, the music is switched off, the
    // program is started with the argument text when it is installed, and
    // the window is minimised until the program hands control back. Paths
    // the program would read wrongly, or a copy that cannot be written, are
    // told to the user and nothing is handed over.
    void ExportAlbumCD(const QString& answer);

    // --- Automatic flipping (CMainFrameAutoFlip.cpp) ---
    // 1 when a stop request of the book view was carried out now (the
    // switch is then off), else 0.
    int CheckAutoFlip() override;
    void AutoFlipSwitchOff() override;
    bool AskAutoFlipOptions(int& direction, int& endAction, int& interval) override;
    QWidget* MakeFlippingControl() override;
    void SetFlippingControlPage(QWidget* control, int count, int current) override;
    // The flipping control, while it is shown, follows the page on view
    // after a turn.
    void FollowFlippingControl();

    // Editing an annotation in place.
    bool isAnnoEditable() const override;
    CAnnoTool* getToolPanel() const { return m_pAnnoTool; }
    void HideAnnotation() override;
    void HideAnnotationByEvent() override;
    // Fills the annotation editor with richText, lays it at annotationRect
    // (book-view coordinates) on the box colour, shows it with the tool
    // window and starts the tool window's watch for the end of editing.
    // Nothing without the page editor, the annotation editor or its tool
    // window.
    void EditAnnotation(QWidget* pageEditor, QString& richText, QRect& pageRect, QRect& annotationRect,
                        QString colourText) override;

    // The editing switches the page editors read.
    bool SelectObjects() const override { return m_SelectObjects != 0; }
    bool KeepAspectRatio() const override { return m_KeepAspectRatio != 0; }
    void setMenuToolBarState() override;

    // --- The flip history (CMainFrameHistory.cpp) ---
    // Records the content of the face page shown (the left one first),
    // unless the entry at the cursor is that content already.
    void setCurrentContentToList() override;
    // Records content through the command object; null does nothing.
    void setFlipToList(IContent* content, bool keepCursor) override;
    // Empties the history: no entries, cursor -1.
    void CleanFlipToList() override;
    QHash<int, IContent*>* FlipToList() override { return &m_FlipToList; }
    int* FlipToIndex() override { return &m_FlipToIndex; }
    bool AskFlipToPage(int count, int& page) override;
    bool AskFlipToFile(const QStringList& names, QString& name) override;

public slots:
    // The 300 ms tick: wakes the application object, and runs the after-open
    // step at the first tick after an album was opened.
    void COK();
    // Brings the window back maximised and focused when the CD-making program
    // hands control back.
    void slotDiscwrightExit();
    // Opens the recent album of File menu entry index.
    void OpenExistedFile(int index);
    // Highlighting or choosing a top menu.
    void slotMenuActivated(QAction* action);

    // --- Menu command slots (CMainFrameMenus.cpp and CMainFrameSlots.cpp) ---
    // File menu.
    void slotFileNew();
    void slotFileOpen();
    void slotFileSave();
    void slotFileSaveAs();
    void slotFilePrint();
    // Folder menu.
    void slotFolderNew();
    void slotFolderOpen();
    void slotFolderDelete();
    void slotFolderCopyFrom();
    void slotLeftPageSaveAs();
    void slotRightPageSaveAs();
    void slotLeftPageMoveTo();
    void slotRightPageMoveTo();
    void slotLeftPageRename();
    void slotRightPageRename();
    void slotLeftPageDelete();
    void slotRightPageDelete();
    // Edit menu.
    void slotEditSelectObjects();
    void slotEditLeftPageSelect();
    void slotEditRightPageSelect();
    void slotEditAllSelect();
    void slotEditLeftPageDeselect();
    void slotEditRightPageDeselect();
    void slotEditAllDeselect();
    void slotEditBatchRotate();
    void slotEditBatchSizeChange();
    void slotEditBatchCopyFilesTo();
    void slotEditBatchMoveFilesTo();
    void slotEditBatchDeleteFiles();
    void slotEditLeftPageCut();
    void slotEditRightPageCut();
    void slotEditSelectionCut();
    void slotEditLeftPageCopy();
    void slotEditRightPageCopy();
    void slotEditSelectionCopy();
    void slotEditPaste();
    // Paste on a fixed face page; no menu item runs them.
    void slotEditLeftPaste();
    void slotEditRightPaste();
    // "Not implemented." in a message box; no menu item runs it.
    void slotEditFind();
    // Edit > Rotate and Size Change on the left or right face page: its
    // pictures turned by the angle (Any: the angle asked for) or resized.
    void slotEditLeftPageRotate_90();
    void slotEditLeftPageRotate90();
    void slotEditLeftPageRotate180();
    void slotEditLeftPageRotateAny();
    void slotEditRightPageRotate_90();
    void slotEditRightPageRotate90();
    void slotEditRightPageRotate180();
    void slotEditRightPageRotateAny();
    void slotEditLeftPageSizeChange();
    void slotEditRightPageSizeChange();
    void slotEditLeftPageAnnotation() override;
    void slotEditRightPageAnnotation() override;
    void slotLeftPageMultiMediaObject() override;
    void slotRightPageMultiMediaObject() override;
    void slotEditLeftPageInsertPage();
    void slotEditRightPageInsertPage();
    void slotEditInsertOverviewPage();
    void slotEditInsertContentsPage();
    void slotEditInsertIndexPage();
    void slotEditDeleteLeftPage();
    void slotEditDeleteRightPage();
    void slotEditLeftPageProperty();
    void slotEditRightPageProperty();
    // View menu.
    void slotViewLeftPagePreview();
    void slotViewRightPagePreview();
    void slotViewLeftPageInformation();
    void slotViewRightPageInformation();
    void slotViewEntire2PageMode();
    void slotViewEntireCenterfoldMode();
    void slotViewLeftPage2PageMode();
    void slotViewLeftPageCenterfoldMode();
    void slotViewRightPage2PageMode();
    void slotViewRightPageCenterfoldMode();
    void slotViewRefresh();
    void slotViewToolbar();
    // Flip To menu; its special-page items go to the page-command receiver.
    void slotFlipToUndo();
    void slotFlipToRedo();
    void slotFlipToPageNo();
    void slotFlipToFileName();
    // Tools, CD, Options and Help menus.
    void slotToolsFlippingControl();
    // Flips the automatic-flipping switch and posts event 1204.
    void slotToolsAutoFlipping() override;
    void slotToolsKeepAspectRatio();
    void slotCreateAlbumCD();
    void slotAudio();
    void slotOptionsAutoFlipping();
    void slotOptionsMoreOptions();
    void slotOptionsRefreshThumbnails();
    void slotHelpContents();
    void slotHelpMoreInformation();
    void slotHelpAbout();
    void slotOptionsSlideShow();
    void slotToolsSlideShow();
    // The preferences opened at their flipping options; no menu item runs it.
    void slotOptionsFlippingSpeed();
    // The page-command receiver's Exit.
    void slotExit();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public:
    // --- The picture file services of the page editors
    // (CMainFrameFileServices.cpp) ---
    void SelectedFilePreview(QString path) override;
    void SelectedFileInformation(QString path) override;
    void SelectedFileSaveAs(QString path) override;
    void SelectedImageFilePrint(QString path) override;
    void SelectedFileSetLink(QString file, QString& link) override;
    void SelectedFileMoveTo(QString path, QString& newPath, int& choice) override;
    void SelectedFileRename(QString path, QString& newPath, bool left) override;
    bool MoveFileToTrash(const QString& path) override;
    QString TakePictureIntoAlbum(const QString& path) override;
    CIndexOpf* AlbumDocument() const override { return m_pOpf; }
    void DrawBatchSelectImage() override;
    void impEditPageCopy(void* page) override;
    void impEditPagePaste(void* page) override;
    void impPageRename(const QString& path, QString& newPath, IContent* content) override;
    void FileRenamed(const QString& oldPath, const QString& newPath) override;
    void impBatchMoveFiles() override;
    bool AskRotation(const QImage& picture, double& angle, bool& grow, int& colour) override;
    bool AskNewSize(int width, int height, int& newWidth, int& newHeight, bool& percentMode, double& percentage,
                    bool& backup) override;

public:
    QTimer* m_pTimer = nullptr;
    // The open album file, or the folder of a folder album; empty while none.
    QString m_CurrentFile;
    int m_FolderAlbum = 0;
    int m_SelectObjects = 0;
    int m_AutoFlip = 0;
    QMenu* m_pFileMenu = nullptr;
    // A child of the book view.
    RtfEditField* m_pAnnoEdit = nullptr;
    CAnnoTool* m_pAnnoTool = nullptr;
    // The tool window has been given its first place.
    bool m_AnnoToolPlaced = false;
    // The running background music; null when none runs.
    CAudioPlay* m_pAudioPlay = nullptr;
    CStatusWidget* m_pStatusWidget = nullptr;
    // Held while the window lives.
    CIndexOpf* m_pOpf = nullptr;
    CopfFileCP* m_pContentProvider = nullptr;
    // A child: the central widget.
    CCustomFlipview* m_pFlipView = nullptr;
    CFlipAnimator m_FlipAnimator;
    QApplication* m_pApp = nullptr;
    CMainFrameImp* m_pImp = nullptr;
    // Recent-album entry index -> menu id of its File menu entry.
    QHash<int, int> m_MenuFileList;
    // The flip history: position -> content; m_FlipToIndex the current one.
    QHash<int, IContent*> m_FlipToList;
    // Menu key -> menu id.
    QHash<QString, int> m_MenuIdList;
    // Menu id -> its entry; ids are given out from 1 as entries are filed.
    QHash<int, QAction*> m_MenuActions;
    // The items without a rule of their own (New, Open, the recent albums)
    // turned off while a file run or a picture batch holds, to be offered
    // again after it.
    QList<QPointer<QAction>> m_WaitingForRun;
    // The toolbar buttons the album rules leave alone (New, Open, Folder,
    // Burn) turned off while a file run or a picture batch holds, with the
    // state each showed.
    QList<QPair<QPointer<CMacToolButton>, int>> m_ButtonsWaitingForRun;
    // An album asked for (OpenPendingDocument) and a close of the window
    // that wait for the picture batch to end.
    bool m_OpenAfterBatch = false;
    bool m_CloseAfterBatch = false;
    int m_FlipToIndex = -1;
    int m_JustOpened = 0;
    int m_KeepAspectRatio = 1;
    // Button number 1..16 -> button; the toolbar owns the buttons.
    QHash<int, CMacToolButton*> m_ToolButtonList;
    // -1 while open; 3 once a close has been accepted.
    int m_WindowState = -1;
    CToolBar* m_pToolBar = nullptr;

private:
    void BindBookView(QApplication* application);
    // ReturnKeyboardToBook once the event being handled is done with.
    void QueueKeyboardReturn(bool menuClosed);
    // Reads the text of an event 1202.
    void OpenPendingDocument();
    // A file run or a picture batch began or ended: the entries that wait for
    // it are turned off, or offered again.
    void RunsChanged();

    // The flip history follows the album's content tree: an entry goes with
    // its page (CMainFrameHistory.cpp).
    class FlipToWatch;
    void WatchFlipToContents();
    void UnwatchFlipToContents();
    // Drops the entries whose content is no longer in the album, or is
    // leaving it with the subtree of a leaving node (none when empty). The
    // cursor keeps its entry, else goes to the nearest earlier one, else the
    // first.
    void DropFlipToEntries(const QSet<const IContent*>& leaving);
    FlipToWatch* m_pFlipToWatch = nullptr;

    // The page-command receiver the window made (CApplication::m_RepMenu
    // while nothing replaced it); owned.
    QObject* m_pReceiver = nullptr;
};

// The main window; null until the entry function makes it and again once it
// has been deleted.
extern CMainFrame* mainFrame;

#endif
