#include "ptkpage/CpwPtk.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPainter>
#include <QThread>

#include "Kernel/CustomEvents.h"
#include "flipview/CFlipImage.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/PictureDecodes.h"
#include "ptkpage/PtkPageState.h"
#include "ptkpage/PtkSharedPage.h"

CpwPtk* CpwPtk::m_ptk = nullptr;

namespace {

bool widgetOnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() == application->thread();
}

// The items in stacking order again under keys 0, 1, ...
void widgetRenumber(QMap<int, CItem*>& items, const QList<CItem*>& ordered)
{
    items.clear();
    for (int index = 0; index < ordered.size(); ++index)
        items.insert(index, ordered.at(index));
}

} // namespace

CpwPtk::CpwPtk(QObject* page)
    : CPluginPageWidget(page, 0)
    , m_Shared(std::make_shared<PtkSharedPage>())
{
    m_Shared->m_Views.append(this);
}

CpwPtk::~CpwPtk()
{
    LeaveSharedPage();
    if (m_ptk == this)
        m_ptk = nullptr;
}

// ---------------------------------------------------------------- items

int CpwPtk::ItemCount() const
{
    return int(m_Shared->m_Items.size());
}

CItem* CpwPtk::Item(int key) const
{
    return m_Shared->m_Items.value(key, nullptr);
}

void CpwPtk::InsertItem(CItem* item)
{
    if (item == nullptr)
        return;
    QMutexLocker lock(&ItemsLock());
    QMap<int, CItem*>& items = m_Shared->m_Items;
    items.insert(int(items.size()), item);
}

void CpwPtk::InsertItemAt(CItem* item, int key)
{
    if (item == nullptr)
        return;
    QMutexLocker lock(&ItemsLock());
    QList<CItem*> ordered = m_Shared->m_Items.values();
    ordered.insert(qBound(0, key, int(ordered.size())), item);
    widgetRenumber(m_Shared->m_Items, ordered);
}

CItem* CpwPtk::TakeItem(int key)
{
    QMutexLocker lock(&ItemsLock());
    QList<CItem*> ordered = m_Shared->m_Items.values();
    if (key < 0 || key >= ordered.size())
        return nullptr;
    CItem* item = ordered.takeAt(key);
    widgetRenumber(m_Shared->m_Items, ordered);
    return item;
}

int CpwPtk::ItemKey(const CItem* item) const
{
    if (item == nullptr)
        return -1;
    QMutexLocker lock(&ItemsLock());
    const QMap<int, CItem*>& items = m_Shared->m_Items;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (it.value() == item)
            return it.key();
    }
    return -1;
}

void CpwPtk::CleanWidgetList()
{
    QList<CItem*> old;
    {
        QMutexLocker lock(&ItemsLock());
        old = m_Shared->m_Items.values();
        m_Shared->m_Items.clear();
    }
    DeleteItemsOnGuiThread(old);
}

CPtkPgWidget* CpwPtk::Editor() const
{
    return qobject_cast<CPtkPgWidget*>(m_OnScreen.data());
}

PtkPageState CpwPtk::State() const
{
    PtkPageState state;
    static_cast<PtkPageValues&>(state) = *this;
    return state;
}

void CpwPtk::Apply(PtkPageState& state, PtkSharedPage& shared)
{
    QMutexLocker lock(&shared.m_Lock);
    static_cast<PtkPageValues&>(*this) = state;
    for (CItem* item : std::as_const(state.m_Items))
        shared.m_Items.insert(int(shared.m_Items.size()), item);
    state.m_Items.clear();
    // The reader fits what it reads to the widget's size, or to the page's
    // own when the widget has none.
    shared.m_FittedSize =
        width() > 0 || height() > 0 ? QSize(width(), height()) : QSize(m_PageWidth, m_PageHeight);
    if (state.m_ItemsRead) {
        shared.m_ItemsReadAnew = true;
        shared.m_ItemsFromFile = true;
    }
    if (widgetOnGuiThread())
        ShareValues();
}

void CpwPtk::KeepAddedItems(const QList<CItem*>& added, PtkSharedPage& shared)
{
    // They were placed before the page's own size was known, with the
    // display as the page: their place on the page is where they are shown,
    // now in the page's coordinates.
    const QSize display = shared.m_FittedSize;
    for (CItem* item : added) {
        item->setSpecialBound(item->m_CurrentBound, display.width(), display.height(), m_PageWidth, m_PageHeight);
        item->MapSizeToPage(display.width(), display.height(), m_PageWidth, m_PageHeight);
        shared.m_Items.insert(int(shared.m_Items.size()), item);
    }
}

void CpwPtk::FitItems(QSize display)
{
    PtkSharedPage& shared = *m_Shared;
    if (display == shared.m_FittedSize)
        return;
    const QSize stored(m_PageWidth, m_PageHeight);
    if (m_PicturePage) {
        if (CItem* picture = shared.m_Items.value(0, nullptr))
            PlaceStandAlonePicture(picture, display, stored);
        shared.m_FittedSize = display;
        return;
    }
    for (CItem* item : std::as_const(shared.m_Items))
        item->FitToDisplay(display.width(), display.height(), stored.width(), stored.height());
    shared.m_FittedSize = display;
}

void CpwPtk::ResizeItems(QSize display, QSize reference)
{
    PtkSharedPage& shared = *m_Shared;
    if (m_PicturePage) {
        if (CItem* picture = shared.m_Items.value(0, nullptr))
            PlaceStandAlonePicture(picture, display, reference);
    } else {
        for (CItem* item : std::as_const(shared.m_Items))
            item->FitToDisplay(display.width(), display.height(), reference.width(), reference.height());
    }
    shared.m_FittedSize = display;
}

// ---------------------------------------------------------------- state

void CpwPtk::OpenPtkFile(QString path)
{
    PtkPageState state = State();
    CPtkReader(state, QSize(width(), height()), reinterpret_cast<QWidget*>(Editor()), m_DecodeOnDraw)
        .OpenPtkFile(path.trimmed());
    Apply(state, *m_Shared);
}

void CpwPtk::FillUpObjList(QStringList& lines)
{
    PtkPageState state = State();
    CPtkReader(state, QSize(width(), height()), reinterpret_cast<QWidget*>(Editor()), m_DecodeOnDraw)
        .FillUpObjList(lines);
    state.m_ItemsRead = true;
    Apply(state, *m_Shared);
}


void CpwPtk::Clean()
{
    CleanWidgetList();
    m_FileVersion.clear();
    m_PageFolder.clear();
    m_InvalidPage = false;
    m_Shared->m_AnnotationsConverted = false;
    m_Shared->m_ItemsFromFile = false;
    m_Shared->m_Modified = false;
    m_PicturePage = false;
    m_PageWidth = 0;
    m_PageHeight = 0;
}

void CpwPtk::HandleWrongPtk()
{
    PtkPageState state = State();
    CPtkReader(state, QSize(width(), height()), Editor(), m_DecodeOnDraw).HandleWrongPtk();
    Apply(state, *m_Shared);
}

void CpwPtk::LoadInvalidPage()
{
    if (m_InvalidPicture.isNull())
        m_InvalidPicture = CPtkReader::LoadInvalidPicture();
}

// ---------------------------------------------------------------- load cycle

void CpwPtk::BeforeLoading()
{
    BindToFile();
    if (Editor() == nullptr)
        new CPtkPgWidget(this);
}

_ELoadStatus CpwPtk::ThreadedLoad(ILoadThread* thread)
{
    m_PassDropped = false;
    const QString path = ContentUrl().trimmed();
    if (path.isEmpty())
        return eLoaded;
    // Kept for the whole pass: the GUI thread may make the widget a view of
    // another page meanwhile (its file renamed), and this pass then ends on
    // the page it began with.
    const std::shared_ptr<PtkSharedPage> shared = std::atomic_load(&m_Shared);
    // The file as it is before the read: a write that comes during the read
    // makes the next pass read again.
    const QString stamp = FileStamp(path);
    const bool joining = !m_ReadOnShared.exchange(true);
    if (!shared->m_Key.isEmpty()) {
        // The page of the file is in memory already: its unsaved changes are
        // the latest, a page that joins its other pages shows what they
        // show, and the file as this program wrote it holds nothing new.
        QMutexLocker lock(&shared->m_Lock);
        if (shared->m_ItemsFromFile
            && (shared->m_Modified || joining || (shared->m_StampWritten && stamp == shared->m_FileStamp)))
            return eLoaded;
    }
    // The pictures are decoded beside this thread; when the window waits for
    // it, what was read is dropped and the next pass reads the page again.
    CPictureDecodesAside aside(thread);

    // Read apart from the page, then put in place at once: the GUI thread
    // may draw the page meanwhile, and sees either the old items or the new.
    // Taking the old items out and putting the new ones in is one step, so
    // that a read of the same page on another thread (printing) cannot put
    // its items in between and leave both sets on the page.
    QMutexLocker lock(&shared->m_Lock);
    PtkPageState state = State();
    lock.unlock();
    CPtkReader(state, QSize(width(), height()), Editor(), m_DecodeOnDraw).OpenPtkFile(path);
    if (aside.LeftRunning()) {
        m_PassDropped = true;
        return ePartlyLoaded;
    }
    lock.relock();
    // Items put on the page while it waited for its first read (an
    // annotation being typed into, say) are the user's, not the file's:
    // they stay, on top of what was read.
    QList<CItem*> old = shared->m_Items.values();
    QList<CItem*> added;
    if (!shared->m_ItemsFromFile)
        added.swap(old);
    shared->m_Items.clear();
    Apply(state, *shared);
    KeepAddedItems(added, *shared);
    shared->m_FileStamp = stamp;
    shared->m_StampWritten = false;
    lock.unlock();
    DeleteItemsOnGuiThread(old);
    return eLoaded;
}

void CpwPtk::AfterLoaded()
{
    // A pass that dropped what it read changed nothing to show.
    if (Editor() == nullptr || m_PassDropped)
        return;
    PtkSharedPage& shared = *m_Shared;
    const bool readAnew = shared.m_ItemsReadAnew;
    if (readAnew) {
        convertAllAnnotation();
        shared.m_AnnotationsConverted = true;
        // The other views show the page as read now, in this view's values.
        ShareValues();
        ShowOnOtherViews();
    }
    if (width() <= 0 || height() <= 0)
        return;
    if (m_InvalidPage)
        LoadInvalidPage();
    RenderThroughEditor();
}

_ELoadStatus CpwPtk::FastLoad()
{
    return eLoaded;
}

int CpwPtk::QueueItAgain()
{
    if (!m_InvalidPage)
        return 0;
    const QString path = ContentUrl().trimmed();
    const std::shared_ptr<PtkSharedPage> shared = std::atomic_load(&m_Shared);
    QMutexLocker lock(&shared->m_Lock);
    return !path.isEmpty() && shared->m_ItemsFromFile && FileStamp(path) != shared->m_FileStamp ? 1 : 0;
}

bool CpwPtk::ReadFileNow()
{
    if (ContentUrl().isEmpty())
        return false;
    BeforeLoading();
    // Edits not written yet are the latest: they stay, and are written over
    // the file when the page is saved, which the others then follow. A page
    // file's page in memory is shown as it is; a page of its own is left.
    if (Modified() && m_Shared->m_Key.isEmpty())
        return true;
    {
        // Held across the read, so that a load pass of this page running
        // meanwhile swaps its items in before or after this read, never in
        // the middle of it.
        QMutexLocker lock(&ItemsLock());
        ThreadedLoad(nullptr);
    }
    AfterLoaded();
    return true;
}

void CpwPtk::RenderThroughEditor()
{
    CPtkPgWidget* editor = Editor();
    if (editor == nullptr)
        return;
    editor->DrawPage();
    if (!m_PageImage.isNull())
        editor->update();
}

int CpwPtk::DrawOnTo(CFlipImage* target, QPoint at, QPainter* painter)
{
    if (target == nullptr && painter == nullptr)
        return 0;
    bool stale = false;
    {
        QMutexLocker lock(&ItemsLock());
        if (m_PageImage.isNull() || width() < 1 || height() < 1)
            return 0;
        stale = m_PageImage.size() != QSize(width(), height());
    }
    // The book was resized since the page was rendered: render it anew at
    // its new size, where the editor can, rather than stretch the old
    // rendering out of shape.
    if (stale && Editor() != nullptr && widgetOnGuiThread())
        Editor()->DrawPage();

    QImage page;
    {
        QMutexLocker lock(&ItemsLock());
        if (m_PageImage.width() != width()) {
            // Kept at the new size: the next copy needs no scaling.
            m_PageImage = m_PageImage.scaled(width(), height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
        }
        page = m_PageImage;
    }
    if (target != nullptr)
        target->Paste(&page, at.x(), at.y(), 0, 0, -1, -1);
    else
        painter->drawImage(at, page);
    return 1;
}

void CpwPtk::RefreshBackground()
{
    CPageWidget::RefreshBackground();
    CPtkPgWidget* editor = Editor();
    if (editor == nullptr)
        return;
    RenderThroughEditor();
    QCoreApplication::postEvent(editor, new QEvent(CustomEvent::RedrawPagePicture));
}

void CpwPtk::ReloadPtkFile()
{
    CleanWidgetList();
    OpenPtkFile(ContentUrl());
    convertAllAnnotation();
    ShowOnOtherViews();
    if (Editor() == nullptr)
        return;
    Editor()->DrawPage();
    if (!m_PageImage.isNull()) {
        Editor()->update();
        RefreshImage(false);
    }
}

void CpwPtk::convertAllAnnotation()
{
    QMutexLocker lock(&ItemsLock());
    for (CItem* item : std::as_const(m_Shared->m_Items)) {
        if (item->m_Type == CItem::eAnnotation)
            static_cast<CAnnoItem*>(item)->convertRTFFile();
    }
    m_Shared->m_ItemsReadAnew = false;
}

// ---------------------------------------------------------------- rendering files

CpwPtk* CpwPtk::SharedInstance()
{
    if (m_ptk == nullptr) {
        m_ptk = new CpwPtk(nullptr);
        // It renders at sizes it learns only when asked.
        m_ptk->m_DecodeOnDraw = true;
    }
    return m_ptk;
}

QImage CpwPtk::GetPtkImage(const QString& path, const QImage* background, QSize size)
{
    CpwPtk* shared = SharedInstance();
    shared->Clean();
    return shared->getPtkDrawing(path, background, size).toImage();
}

QPixmap CpwPtk::getPtkDrawing(const QString& path, const QImage* background, QSize size)
{
    OpenPtkFile(path.trimmed());
    convertAllAnnotation();

    int w = size.width();
    int h = size.height();
    if (w == 0 && h == 0) {
        w = m_PageWidth;
        h = m_PageHeight;
    }
    if ((w < 1 || h < 1) && background == nullptr)
        return QPixmap::fromImage(m_PageImage);
    if (background != nullptr) {
        const int bw = background->width();
        const int bh = background->height();
        if (bw < w)
            w = bw;
        if (bh < h)
            h = bh;
        if (w < 1)
            w = bw;
        if (h < 1)
            h = bh;
    }
    if (w < 1 || h < 1)
        return QPixmap();
    if (m_InvalidPage)
        LoadInvalidPage();
    // A page of no size is taken as the size it is drawn at.
    if (m_PageWidth < 1 || m_PageHeight < 1) {
        m_PageWidth = w;
        m_PageHeight = h;
    }

    QImage result;
    if (background != nullptr && !m_InvalidPage) {
        result = background->copy((background->width() - w) / 2, (background->height() - h) / 2, w, h)
                     .convertToFormat(QImage::Format_RGB32);
    } else {
        // An unreadable page shows its picture on white, with or without a
        // background: the picture's transparent parts would show nothing.
        result = QImage(w, h, QImage::Format_RGB32);
        result.fill(Qt::white);
    }

    QPainter painter(&result);
    if (m_InvalidPage) {
        if (!m_InvalidPicture.isNull())
            painter.drawImage(QRect(0, 0, w, h), m_InvalidPicture);
        painter.end();
        return QPixmap::fromImage(result);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QMutexLocker lock(&ItemsLock());
    for (CItem* item : std::as_const(m_Shared->m_Items)) {
        if (w != m_PageWidth || h != m_PageHeight)
            item->HandleObjResize(w, h, m_PageWidth, m_PageHeight);
        item->Draw(painter, w, h);
    }
    painter.end();
    return QPixmap::fromImage(result);
}
