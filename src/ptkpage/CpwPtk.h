#ifndef BREVADO_PTKPAGE_CPWPTK_H
#define BREVADO_PTKPAGE_CPWPTK_H

#include <atomic>
#include <memory>

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRecursiveMutex>
#include <QSize>
#include <QString>
#include <QStringList>

#include "pagekinds/CPluginPageWidget.h"
#include "ptkpage/PtkPageState.h"

class CItem;
struct PtkSharedPage;
class CPtkPgWidget;
class IFileCopyHost;
class QTextStream;

// The page widget of free-form pages (".ptk" files) and of picture pages (a
// bare picture file shown as a page holding that one picture). It holds the
// page's size, background texts and items in stacking order, reads its file
// on a load thread, renders the page through its on-screen editor, copies
// the rendered page into the book and writes the file back after edits.
//
// The items and whether they hold unsaved changes live in a PtkSharedPage:
// the page widgets of the pages that show one page file are views of one
// page in memory, and each keeps only how it shows it (its size, its page
// picture, its editor). The page values are copied to every view whenever a
// read or a save changes them.
//
// Threads: the file is read on the load thread into a fresh set of items
// (QImage only, no parent objects there), which is swapped in under the
// shared page's lock; everything else runs on the GUI thread.
class CpwPtk : public CPluginPageWidget, public PtkPageValues
{
    Q_OBJECT

public:
    explicit CpwPtk(QObject* page);
    ~CpwPtk() override;

    // --- Load cycle and drawing ---

    // Makes the on-screen editor when the widget has none.
    void BeforeLoading() override;
    // Reads the page file; always answers loaded.
    _ELoadStatus ThreadedLoad(ILoadThread* thread) override;
    // Converts the annotations read anew and renders the page through the
    // editor.
    void AfterLoaded() override;
    _ELoadStatus FastLoad() override;
    // 1 when the page could not be read (its file missing, or no page or
    // picture) and its file has changed since: a file that has come back is
    // read when the page is shown again.
    int QueueItAgain() override;
    // Reads the page file again on the GUI thread and renders the page, as
    // a load pass would.
    bool ReadFileNow() override;
    // Copies the rendered page into the raster, or draws it with the
    // painter, at the point; 0 when there is nothing to draw.
    int DrawOnTo(CFlipImage* target, QPoint at, QPainter* painter) override;
    // Prints the page as its file holds it: unsaved edits are written and the
    // file read again first. The background goes into page, the items (a
    // picture page: its picture, placed as on the page) into client. 1 when
    // the page's own content was printed, 0 for a page without size or items.
    int PrintOnTo(QPainter* painter, QRect page, QRect client) override;
    // Prints the items into rect, fitted to its size; each item is shown as
    // before afterwards.
    void PrintPtkPage(QPainter& painter, QRect rect);
    void RefreshBackground() override;
    // Reads the page file again and redraws the page (after its pictures
    // changed on disk).
    void ReloadPtkFile();
    void convertAllAnnotation();

    // Renders a page file at size (0 x 0: the page's stored size) on white
    // or on the centre of background, through the shared instance.
    static QImage GetPtkImage(const QString& path, const QImage* background, QSize size);
    QPixmap getPtkDrawing(const QString& path, const QImage* background, QSize size);
    // The shared working instance, made on first use (GUI thread only).
    static CpwPtk* SharedInstance();

    // Empties texts, flags, page size and items.
    void Clean();
    // Marks the page unreadable: it shows "System/invpage.bmp" instead.
    void HandleWrongPtk();
    // Loads the invalid-page picture unless it is loaded.
    void LoadInvalidPage();

    // --- Reading ---

    // Reads a page file or a picture file into the widget, adding items to
    // those it holds (callers empty them first).
    void OpenPtkFile(QString path);
    // Reads the elements of a page file's lines into the widget.
    void FillUpObjList(QStringList& lines);
    // Empties the item dictionary.
    void CleanWidgetList();
    // Deletes items, later on the GUI thread when called on another: they
    // belong to it, and it may still be drawing them.
    static void DeleteItemsOnGuiThread(const QList<CItem*>& items);

    // --- Writing ---

    // Writes the page to path, or to its own file for an empty path; a
    // picture page or a page without file first gets a new page file. False,
    // with the old file and the unsaved-changes flag kept, when nothing could
    // be written.
    bool SavePtkFile(const QString& path);
    // A picture page about to become a page file takes the size it is shown
    // at, its items' page bounds becoming their shown bounds, so that the
    // file reads back to the same look; text typed from then on is kept at
    // that size too.
    void TakeShownSize();
    void WriteHeadAndBackground(QTextStream& stream);
    void WriteObjects(QTextStream& stream);
    void WriteEndings(QTextStream& stream);
    // Makes an empty page file in the open album's page folder ("Page.ptk",
    // "Page1.ptk", ...) and answers its path; empty when no album is open or
    // nothing could be made.
    static QString SaveEmptyPtkFile();
    // A free name "image.jpg", "image1.jpg", ... in the folder of the page's
    // file, or for a page without file in the album's page folder, where its
    // file will go; empty when there is no such folder. Nothing is created.
    QString GetNonExistingImageFile();
    // Where the pages without file of the album at albumPath get their files:
    // a folder album's own folder, or the companion folder "<name>_opf_files"
    // beside the album file (the album file's folder taken as the path
    // stands); empty for no album.
    static QString AlbumPageFolder(const QString& albumPath);
    // After the picture file at oldPath was renamed to newPath: every
    // picture item that named it (whatever path named it) names newPath;
    // with decode the item reads its picture from there again. Answers how
    // many items did.
    int RepointPictures(const QString& oldPath, const QString& newPath, bool decode);
    // The same for the page file at pagePath as it lies on disk: read, its
    // pictures re-pointed, and written again as SavePtkFile writes it when
    // any was (a failure is told as a save's is). False when the page file
    // could not be read, or not written when it had to be.
    static bool RepointPicturesInFile(const QString& pagePath, const QString& oldPath, const QString& newPath);

    // --- Page files as files ---

    // True for an existing path (a folder counts) whose extension after the
    // last ".", lower-cased, is "ptk", "jpg", "jpeg", "tif", "bmp" or "png".
    static bool isPtkFile(const QString& path);
    // Copies files into destFolder under their own names, in order, and
    // replaces files with the paths of the copies made: a picture byte for
    // byte, a free-form page file as CopyPtkFile copies it without its
    // pictures (its relative picture references made absolute). The main
    // window's progress is opened and closed in every call, and shows a step
    // per file with showProgress; its Stop ends the run after that file.
    // With askReplace an existing file is asked about ("Replace", "Don't
    // Replace", "Stop"; with several files "Apply to all", which settles the
    // later clashes of this call): a file not replaced is not listed, nor
    // are the files after "Stop"; after "Don't Replace" applied to all the
    // later clashes are passed over and the other files still copied. A file
    // that this call put into the folder (or listed in place) is never
    // replaced by a later file of its name: that one is asked about as a
    // clash with a file of this run (without askReplace, passed over) and
    // left out, whatever the answer but "Stop". A file that is its own
    // destination is listed without being copied or asked about. failed,
    // when given, receives the sources whose copy could not be made, and
    // reasons, in the same order, why each could not. Without a main window
    // nothing is shown and an existing file is kept when askReplace asks for
    // a question.
    static void CopyFiles(QStringList& files, const QString& destFolder, bool showProgress, bool askReplace,
                          QStringList* failed = nullptr, QStringList* reasons = nullptr);
    // Copies a page file into an existing folder under its own name: a
    // picture file through CopyFiles; a free-form page file line by line
    // (empty lines dropped, every line ending in CR LF) with the SRC of every
    // picture element reduced to the bare file name and those pictures copied
    // beside it (copyPictures true), or with relative SRC values made
    // absolute against the page's folder so that the copy still finds its
    // pictures where they are (copyPictures false). Only regular picture
    // files go along (a link only when it leads to one); a picture whose name
    // another picture of the page, a different file or any link already in
    // the folder holds gets a numbered name ("a_2.jpg"), so the pictures of a
    // page never meet the replace prompt. A reference is rewritten only so
    // that the copy reads as the page does: where a bare name would drop
    // text the page's reading hangs on ("IDBODY" in a folder of a reference
    // on a "<DIV" line), the picture's name keeps its last folders joined by
    // "_" ("IDBody_b.jpg"). A target that is a link is never written
    // through. With askReplace an existing page file at the target is
    // asked about as a picture is; when it is kept, nothing is copied.
    // A file given as its own destination is left as it is. Answers whether
    // the copy of the page file itself is in place; a missing source or
    // folder, or a kind that isPtkFile does not accept, writes nothing.
    // placed, when given, receives the files in destFolder that the copy
    // wrote or now relies on: the page file and the pictures it names there.
    // errorString, when given, receives why the page file or a picture it
    // names could not be copied (the first such problem); it stays empty when
    // nothing failed, also when the user kept an existing file.
    static bool CopyPtkFile(const QString& source, const QString& destFolder, bool copyPictures,
                            bool showProgress, bool askReplace, QStringList* placed = nullptr,
                            QString* errorString = nullptr);
    // The same, giving the copy the file name destName (a bare file name) in
    // destFolder, for a folder that already holds another file of the
    // source's name.
    static bool CopyPtkFileAs(const QString& source, const QString& destFolder, const QString& destName,
                              bool copyPictures);
    // Whether destName in destFolder already holds exactly what copying the
    // free-form page file source there with its pictures would write, and
    // every picture it names is in place, so that it can stand for that copy.
    static bool IsPtkFileCopy(const QString& source, const QString& destFolder, const QString& destName);
    // For a free-form page file 1 plus the number of its lines that begin
    // with "<IMG" (in any case), once trimmed; 1 for a picture file or a
    // page file that cannot be read; 0 for an empty or missing path, another
    // kind, or when there is no main window.
    static int GetNumOfFiles(const QString& path);

    // The main window's side of copying files (not owned; null when there is
    // no main window).
    static void SetFileCopyHost(IFileCopyHost* host);
    static IFileCopyHost* FileCopyHost();

    // --- Items ---

    // The number of items; keys run from 0 (drawn first) to count - 1.
    int ItemCount() const;
    // The item under key, or null.
    CItem* Item(int key) const;
    // Puts item on top of the others; the widget owns it from then on.
    void InsertItem(CItem* item);
    // Puts item under key (0 at the bottom, at most the count), moving the
    // items from there up by one; the widget owns it from then on.
    void InsertItemAt(CItem* item, int key);
    // Takes the item under key off the page, moving the items above it down
    // by one; the caller owns it. Null when there is none.
    CItem* TakeItem(int key);
    // The key of item, or -1 when it is not on the page.
    int ItemKey(const CItem* item) const;
    // The editor; null until BeforeLoading made it.
    CPtkPgWidget* Editor() const;
    // Guards the items and the page image against the swap of a load.
    // Recursive, so that printing can hold it across a read of its own.
    QRecursiveMutex& ItemsLock() const;
    // The page in memory this widget is a view of.
    PtkSharedPage& Shared() const;
    // Fits the items to a display size when they were fitted to another;
    // the caller holds ItemsLock.
    void FitItems(QSize display);
    // Fits the items to a new display size as the editor does on a resize:
    // each from its page bound, at the stored size as for a page one pixel
    // larger so that it is computed afresh; reference is the stored size
    // (the widget's where the file gives none). The caller holds ItemsLock.
    void ResizeItems(QSize display, QSize reference);
    // A picture page's picture on a display larger than the picture both ways
    // stands centred at its own size; otherwise it is scaled to the display.
    static void PlaceStandAlonePicture(CItem* item, QSize display, QSize stored);

    // Whether the page holds changes its file lacks, on every view of it.
    bool Modified() const;
    // Marks the page changed (or saved) on every view; a change is shown on
    // the other pages of the file at the next turn of the event loop.
    void SetModified(bool modified);
    // The page's items changed: every other page showing its file shows them
    // as they are now, on screen and in the pictures kept for turns, once
    // the event that changed them has been handled. While the pointer drags
    // an item only the open views follow; the rest when it is let go.
    void ShowChangeOnCopies();

    // The page's values (size, background texts, folder, ...) are those of
    // PtkPageValues.
    // Set while an annotation of the page is open in the annotation editor.
    bool m_AnnotationEditing = false;
    // The page as the editor last rendered it, at the widget's size.
    QImage m_PageImage;
    // The editor's back buffer, which each editing step draws the page into
    // before the page image is taken from it; GUI thread only.
    QImage m_PagePixmap;
    // The last read was dropped, a picture decode left running because the
    // window waited for the load thread: its closing step has nothing new.
    std::atomic<bool> m_PassDropped{false};
    // Pictures are decoded when drawn, at the size drawn, instead of when
    // read (the shared instance renders at sizes it learns only then).
    bool m_DecodeOnDraw = false;

    static CpwPtk* m_ptk;

private:
    friend class CPtkReader;

    // The widget's page values without its items, as a read starts from.
    PtkPageState State() const;
    // Puts what a read gave in place, under the lock; the items read are
    // added on top of those held in shared (this widget's page).
    void Apply(PtkPageState& state, PtkSharedPage& shared);
    // Puts items added before the first read back on top, under the lock.
    void KeepAddedItems(const QList<CItem*>& added, PtkSharedPage& shared);
    // Renders the page through the editor and shows it there.
    void RenderThroughEditor();
    // Makes the widget a view of the page in memory of the file it shows
    // now: joins the other views of a page file, or keeps a page of its own.
    // Called before each load and save, since a rename or a move may have
    // pointed the page at another file.
    void BindToFile();
    // Gives up the page in memory, deleting it with the last view.
    void LeaveSharedPage();
    // Copies this view's page values to the other views of its page.
    void ShareValues();
    // Renders the page as its page in memory holds it, on screen and into
    // the book's picture of it; nothing for a view without editor or size.
    void ShowAsHeld();
    // The other views of the page do, after a read changed its items.
    void ShowOnOtherViews();
    // The pending change of the shared page shown on its other pages.
    static void SpreadChange(const std::shared_ptr<PtkSharedPage>& shared);

    std::shared_ptr<PtkSharedPage> m_Shared;
    // This view has had a load pass on its page in memory; its first pass
    // on a page other views read already reads nothing.
    std::atomic<bool> m_ReadOnShared{false};
};

#endif
