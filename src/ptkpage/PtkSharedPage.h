#ifndef BREVADO_PTKPAGE_PTKSHAREDPAGE_H
#define BREVADO_PTKPAGE_PTKSHAREDPAGE_H

#include <QList>
#include <QMap>
#include <QRecursiveMutex>
#include <QSize>
#include <QString>

class CItem;
class CP;
class CpwPtk;

// One page file's page in memory: its items in stacking order and whether
// they hold changes the file lacks. Every page widget that shows the same
// page file (a pasted copy of a page is a second page of one file) is a
// view of one such page, so an edit made on any copy is on all of them, and
// whichever copy saves writes everything. A page widget of a picture page or
// of a page without file, and one made outside a page object (the shared
// renderer, a page read to be rewritten), has a page of its own.
//
// The views are listed and changed on the GUI thread only; a load thread
// reaches the page through its own reference and the lock.
struct PtkSharedPage
{
    PtkSharedPage() = default;
    // Deletes the items (later, on the GUI thread, when let go elsewhere).
    ~PtkSharedPage();
    PtkSharedPage(const PtkSharedPage&) = delete;
    PtkSharedPage& operator=(const PtkSharedPage&) = delete;

    // The page file as a file on disk (CanonicalFileKey); empty for a page of
    // one widget alone.
    QString m_Key;
    // In stacking order, keys from 0.
    QMap<int, CItem*> m_Items;
    // The display size the items are fitted to; every view of a book shows
    // its pages at one size.
    QSize m_FittedSize;
    // Changes not yet written to the file.
    bool m_Modified = false;
    // Whether the items stand for the page's file: set by a read and by a
    // save. Until then they are new ones, put on the page while it waited
    // for its first read, and that read keeps them on top of what it reads.
    bool m_ItemsFromFile = false;
    bool m_AnnotationsConverted = false;
    // Set by each read that built the items anew, cleared once their
    // annotations are converted.
    bool m_ItemsReadAnew = false;
    // The file as it was when last read or written (FileStamp).
    QString m_FileStamp;
    // The stamp is of a write of this page: until the file changes, it holds
    // what the page holds and is not read again. A file only read is read
    // again on every request, as another program may have changed it within
    // the clock tick of the stamp.
    bool m_StampWritten = false;
    // Guards the items against the swap of a load. Recursive, so that
    // printing can hold it across a read of its own.
    QRecursiveMutex m_Lock;
    // The page widgets that show this page; GUI thread.
    QList<CpwPtk*> m_Views;
    // A change waits to be shown on the other views.
    bool m_SpreadPosted = false;
    // The page object of the page the waiting change was made on, which
    // shows it already; null when it was made on several. Compared only.
    const CP* m_ChangedOn = nullptr;
};

// What identifies a file's state on disk: its device, inode, size and
// modification time to the nanosecond; "missing" when it is not there and
// empty for no path. A file written anew through a replacement (as every
// write of the program is) gets a new stamp even within one clock tick.
QString FileStamp(const QString& path);

#endif
