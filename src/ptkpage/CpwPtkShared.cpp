#include "ptkpage/CpwPtk.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "Kernel/FileImageServices.h"
#include "document/IAlbumWindow.h"
#include "flipview/PagesOfFile.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/PtkSharedPage.h"

namespace {

// The pages in memory of the page files shown, by file; GUI thread.
QHash<QString, std::weak_ptr<PtkSharedPage>>& sharedPages()
{
    static QHash<QString, std::weak_ptr<PtkSharedPage>> pages;
    return pages;
}

bool sharedOnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() == application->thread();
}

} // namespace

PtkSharedPage::~PtkSharedPage()
{
    CpwPtk::DeleteItemsOnGuiThread(m_Items.values());
}

QString FileStamp(const QString& path)
{
    if (path.isEmpty())
        return QString();
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(qulonglong(status.st_dev))
        .arg(qulonglong(status.st_ino))
        .arg(qlonglong(status.st_size))
        .arg(qlonglong(status.st_mtim.tv_sec))
        .arg(qlonglong(status.st_mtim.tv_nsec));
}

void CpwPtk::DeleteItemsOnGuiThread(const QList<CItem*>& items)
{
    if (sharedOnGuiThread()) {
        qDeleteAll(items);
        return;
    }
    for (CItem* item : items)
        item->deleteLater();
}

PtkSharedPage& CpwPtk::Shared() const
{
    return *m_Shared;
}

QRecursiveMutex& CpwPtk::ItemsLock() const
{
    return m_Shared->m_Lock;
}

bool CpwPtk::Modified() const
{
    return m_Shared->m_Modified;
}

void CpwPtk::SetModified(bool modified)
{
    m_Shared->m_Modified = modified;
    if (modified)
        ShowChangeOnCopies();
}

void CpwPtk::ShowChangeOnCopies()
{
    const std::shared_ptr<PtkSharedPage>& shared = m_Shared;
    if (shared->m_Key.isEmpty() || !sharedOnGuiThread())
        return;
    if (shared->m_SpreadPosted) {
        // Changed through two pages: both are drawn anew.
        if (shared->m_ChangedOn != m_Page)
            shared->m_ChangedOn = nullptr;
        return;
    }
    shared->m_SpreadPosted = true;
    shared->m_ChangedOn = m_Page;
    // After the event that made the change: it may go on changing the items
    // (a drag step, a command's several steps) until it returns.
    const std::weak_ptr<PtkSharedPage> later = shared;
    QTimer::singleShot(0, QCoreApplication::instance(), [later] {
        if (const std::shared_ptr<PtkSharedPage> page = later.lock())
            SpreadChange(page);
    });
}

void CpwPtk::SpreadChange(const std::shared_ptr<PtkSharedPage>& shared)
{
    shared->m_SpreadPosted = false;
    if (shared->m_Views.isEmpty())
        return;
    bool dragging = false;
    for (const CpwPtk* view : std::as_const(shared->m_Views)) {
        if (const CPtkPgWidget* editor = view->Editor())
            dragging = dragging || editor->m_Pressed;
    }
    // While an item is dragged only the open views follow each step; the
    // release shows the change everywhere.
    if (dragging) {
        for (CpwPtk* view : std::as_const(shared->m_Views)) {
            const CPtkPgWidget* editor = view->Editor();
            if (editor != nullptr && !editor->m_Pressed)
                view->ShowAsHeld();
        }
        return;
    }
    const CpwPtk* any = shared->m_Views.first();
    IAlbumWindow* window = AlbumWindow();
    if (window == nullptr || window->BookDocument() == nullptr)
        return;
    // Every page of the file draws the page as it is now, each through a
    // view of this page (a page kept for turns gets one for the while).
    PagesShowEdit(window->BookDocument(), any->ContentUrl().trimmed(), shared->m_ChangedOn);
}

void CpwPtk::BindToFile()
{
    if (!sharedOnGuiThread())
        return;
    // Only the pages of a book share their page: a page file read apart
    // (the shared renderer, a page file rewritten) keeps a page of its own.
    const QString url = m_Page != nullptr ? ContentUrl().trimmed() : QString();
    const QString key = url.endsWith(QLatin1String(".ptk"), Qt::CaseInsensitive) ? CanonicalFileKey(url) : QString();
    if (key == m_Shared->m_Key)
        return;

    QHash<QString, std::weak_ptr<PtkSharedPage>>& pages = sharedPages();
    std::shared_ptr<PtkSharedPage> existing = key.isEmpty() ? nullptr : pages.value(key).lock();
    if (existing != nullptr && existing->m_Views.isEmpty())
        existing = nullptr;
    if (existing != nullptr) {
        // Another page shows the file: this one becomes a view of its page,
        // with its values.
        LeaveSharedPage();
        static_cast<PtkPageValues&>(*this) = *existing->m_Views.first();
        existing->m_Views.append(this);
        m_ReadOnShared = false;
        std::atomic_store(&m_Shared, existing);
        return;
    }
    if (m_Shared->m_Views.size() == 1) {
        // Its page goes with it to its new file.
        if (!m_Shared->m_Key.isEmpty() && pages.value(m_Shared->m_Key).lock() == m_Shared)
            pages.remove(m_Shared->m_Key);
        m_Shared->m_Key = key;
        if (!key.isEmpty())
            pages.insert(key, m_Shared);
        return;
    }
    // The other views stay with the old file: this one takes a copy of the
    // page, unsaved changes included.
    auto own = std::make_shared<PtkSharedPage>();
    {
        QMutexLocker lock(&m_Shared->m_Lock);
        for (CItem* item : std::as_const(m_Shared->m_Items)) {
            CItem* copy = item->Clone();
            copy->m_Parent = Editor();
            own->m_Items.insert(int(own->m_Items.size()), copy);
        }
        own->m_FittedSize = m_Shared->m_FittedSize;
        own->m_Modified = m_Shared->m_Modified;
        own->m_ItemsFromFile = m_Shared->m_ItemsFromFile;
        own->m_AnnotationsConverted = m_Shared->m_AnnotationsConverted;
        own->m_FileStamp = m_Shared->m_FileStamp;
        own->m_StampWritten = m_Shared->m_StampWritten;
    }
    own->m_Key = key;
    if (!key.isEmpty())
        pages.insert(key, own);
    LeaveSharedPage();
    own->m_Views.append(this);
    std::atomic_store(&m_Shared, own);
}

void CpwPtk::LeaveSharedPage()
{
    PtkSharedPage& shared = *m_Shared;
    shared.m_Views.removeOne(this);
    if (shared.m_Views.isEmpty()) {
        if (!shared.m_Key.isEmpty()) {
            QHash<QString, std::weak_ptr<PtkSharedPage>>& pages = sharedPages();
            if (pages.value(shared.m_Key).lock() == m_Shared)
                pages.remove(shared.m_Key);
        }
        return;
    }
    // Items keep an editor to draw and drag from: one that stays.
    QWidget* leaving = Editor();
    if (leaving == nullptr)
        return;
    QWidget* staying = shared.m_Views.first()->Editor();
    QMutexLocker lock(&shared.m_Lock);
    for (CItem* item : std::as_const(shared.m_Items)) {
        if (item->m_Parent == leaving)
            item->m_Parent = staying;
    }
}

void CpwPtk::ShowAsHeld()
{
    if (Editor() == nullptr || width() <= 0 || height() <= 0)
        return;
    RenderThroughEditor();
    RefreshImage(false);
}

void CpwPtk::ShowOnOtherViews()
{
    for (CpwPtk* view : std::as_const(m_Shared->m_Views)) {
        if (view != this)
            view->ShowAsHeld();
    }
}

void CpwPtk::ShareValues()
{
    for (CpwPtk* view : std::as_const(m_Shared->m_Views)) {
        if (view != this)
            static_cast<PtkPageValues&>(*view) = *this;
    }
}
