/*
 * Shows the state of one book view and of the runtime's load queue in a form built in code. Start
 * stores the view, its album and the runtime core in static members, which the constructor and the
 * refreshes then read. The slots, apart from PrompAfterLoadingSlot, end in RefreshView, which
 * refills the form. While the dialog is registered as the core's monitor, the load callbacks
 * refresh either the whole form or just the load lists. A view that is destroyed reports through
 * ForgetView, so the static pointer does not outlive it.
 */
#include "Kernel/CFmTrace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtGlobal>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "Kernel/CIdlingServer.h"
#include "Kernel/CLoadScheduler.h"
#include "Kernel/ILoadAgent.h"
#include "Kernel/platform/IPrompter.h"

CFmTrace* CFmTrace::FmTrace = nullptr;
ITracedView* CFmTrace::m_Flipview = nullptr;
CCustomOpf* CFmTrace::m_Opf = nullptr;
CApp* CFmTrace::App = nullptr;

namespace {

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QListWidget* NewList(const char* name)
{
    auto* list = Named(new QListWidget, name);
    // This entry lasts only until the constructor's RefreshView, which clears all five lists.
    list->addItem(QStringLiteral("New Item"));
    return list;
}

} // namespace

CFmTrace::CFmTrace(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("CFmTrace"));
    setModal(modal);
    setWindowTitle(QStringLiteral("CFmTrace"));
    resize(607, 603);
    // Has to come before the connects and the first refresh: until then the widget pointers are
    // null.
    BuildForm();

    connect(Refresh, &QPushButton::clicked, this, &CFmTrace::RefreshSlot);
    connect(ShowWidImg, &QCheckBox::stateChanged, this, &CFmTrace::ShowWidImgSlot);
    connect(OpfDetail, &QCheckBox::stateChanged, this, &CFmTrace::ClickOpfSlot);
    connect(DynamicLoading, &QCheckBox::stateChanged, this, &CFmTrace::DynamicLoadingSlot);
    // Unlike stateChanged, pressed is not emitted when code calls setChecked.
    connect(PrompAfterLoading, &QCheckBox::pressed, this, &CFmTrace::PrompAfterLoadingSlot);
    connect(memoLoadScheduler, &QListWidget::itemClicked, this, &CFmTrace::ClickLocalIOSlot);
    connect(memoRemoteIOScheduler, &QListWidget::itemClicked, this, &CFmTrace::ClickRemoteIOSlot);
    connect(CacheDrawBook, &QCheckBox::stateChanged, this, &CFmTrace::CacheDrawBookSlot);
    connect(ObserverFlipCache, &QCheckBox::stateChanged, this, &CFmTrace::ObserverFlipCacheSlot);
    connect(ObserverWidgetCache, &QCheckBox::stateChanged, this, &CFmTrace::ObserverWidgetCacheSlot);
    connect(FlipviewList, &QListWidget::itemPressed, this, &CFmTrace::ClickFlipviewSlot);
    connect(OtherList, &QListWidget::itemClicked, this, &CFmTrace::ClickOtherSlot);

    // The box starts unticked, so opening the window sets the core's monitor to null until Dynamic
    // Loading is ticked.
    InitializeDynamicLoadTracing();
    RefreshView();
}

CFmTrace::~CFmTrace()
{
    // Another monitor may be registered by now, so only the dialog's own entry is taken back; left
    // in place, it would point to a deleted object.
    if (App && App->m_AppMonitor == this)
        App->m_AppMonitor = nullptr;
    if (FmTrace == this)
        FmTrace = nullptr;
}

// Creates the widgets without a parent; adding each to a layout makes it a child of that layout's
// widget, so they are deleted with the dialog.
void CFmTrace::BuildForm()
{
    TextLabel6 = Named(new QLabel(QStringLiteral("Idle Scheduler Preemption Count")), "TextLabel6");
    TextLabel7 = Named(new QLabel(QStringLiteral("Load Delay (secs)")), "TextLabel7");
    TextLabel8 = Named(new QLabel(QStringLiteral("Local IO Thread")), "TextLabel8");
    TextLabel9 = Named(new QLabel(QStringLiteral("Remote IO Thread")), "TextLabel9");
    TextLabel10 = Named(new QLabel(QStringLiteral("Opf")), "TextLabel10");
    TextLabel11 = Named(new QLabel(QStringLiteral("Flipview")), "TextLabel11");
    TextLabel12 = Named(new QLabel(QStringLiteral("Content of Cache")), "TextLabel12");
    TextLabel13 = Named(new QLabel(QStringLiteral("Capacity")), "TextLabel13");
    TextLabel14 = Named(new QLabel(QStringLiteral("Other Stakes in Flipview")), "TextLabel14");

    GroupBox2 = Named(new QGroupBox(QStringLiteral("Cache")), "GroupBox2");
    CacheDrawBook = Named(new QCheckBox(QStringLiteral("CacheDrawBook")), "CacheDrawBook");
    ObserverFlipCache = Named(new QCheckBox(QStringLiteral("Observer:FlipCache")), "ObserverFlipCache");
    ObserverWidgetCache = Named(new QCheckBox(QStringLiteral("Observer:WidgetCache")), "ObserverWidgetCache");
    WidgetCacheCount = Named(new QLineEdit, "WidgetCacheCount");
    FlipCacheCount = Named(new QLineEdit, "FlipCacheCount");
    CacheDrawBookCount = Named(new QLineEdit, "CacheDrawBookCount");

    OtherList = NewList("OtherList");
    FlipviewList = NewList("FlipviewList");
    Capacity = Named(new QLineEdit, "Capacity");
    OpfList = NewList("OpfList");
    memoRemoteIOScheduler = NewList("memoRemoteIOScheduler");
    edPreemptionCount = Named(new QLineEdit, "edPreemptionCount");
    spinLoadDelay = Named(new QSpinBox, "spinLoadDelay");
    PrompAfterLoading = Named(new QCheckBox(QStringLiteral("Promp After Loading")), "PrompAfterLoading");
    DynamicLoading = Named(new QCheckBox(QStringLiteral("Dynamic Loading")), "DynamicLoading");
    OpfDetail = Named(new QCheckBox(QStringLiteral("Opf Detail")), "OpfDetail");
    ShowWidImg = Named(new QCheckBox(QStringLiteral("Show Wid=nil Img=nil")), "ShowWidImg");
    memoLoadScheduler = NewList("memoLoadScheduler");
    Refresh = Named(new QPushButton(QStringLiteral("Refresh")), "Refresh");

    auto* cacheLayout = new QGridLayout(GroupBox2);
    cacheLayout->addWidget(CacheDrawBook, 0, 0);
    cacheLayout->addWidget(CacheDrawBookCount, 0, 1);
    cacheLayout->addWidget(ObserverFlipCache, 1, 0);
    cacheLayout->addWidget(FlipCacheCount, 1, 1);
    cacheLayout->addWidget(ObserverWidgetCache, 2, 0);
    cacheLayout->addWidget(WidgetCacheCount, 2, 1);

    // Left: the load side and the album's pages; right: the view's caches.
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(TextLabel6, row, 0);
    grid->addWidget(edPreemptionCount, row, 1);
    // Spans rows 0 to 2 in columns 2 and 3, beside the three rows of load settings.
    grid->addWidget(GroupBox2, row, 2, 3, 2);
    ++row;
    grid->addWidget(TextLabel7, row, 0);
    grid->addWidget(spinLoadDelay, row, 1);
    ++row;
    grid->addWidget(PrompAfterLoading, row, 0);
    grid->addWidget(DynamicLoading, row, 1);
    ++row;
    grid->addWidget(TextLabel8, row, 0);
    grid->addWidget(TextLabel9, row, 1);
    grid->addWidget(TextLabel13, row, 2);
    grid->addWidget(Capacity, row, 3);
    ++row;
    grid->addWidget(memoLoadScheduler, row, 0);
    grid->addWidget(memoRemoteIOScheduler, row, 1);
    grid->addWidget(TextLabel12, row, 2, 1, 2, Qt::AlignBottom);
    ++row;
    grid->addWidget(TextLabel10, row, 0);
    grid->addWidget(OpfDetail, row, 1);
    grid->addWidget(TextLabel11, row, 2);
    ++row;
    // OpfList starts at row 6 and spans rows 6 to 8, level with FlipviewList in row 6, TextLabel14
    // in row 7 and OtherList in row 8; another row on the right would need a larger span here.
    grid->addWidget(OpfList, row, 0, 3, 2);
    grid->addWidget(FlipviewList, row, 2, 1, 2);
    ++row;
    grid->addWidget(TextLabel14, row, 2, 1, 2);
    ++row;
    grid->addWidget(OtherList, row, 2, 1, 2);
    ++row;
    grid->addWidget(ShowWidImg, row, 0, 1, 2);
    grid->addWidget(Refresh, row, 3);
}

// Runs for every view destroyed, watched or not. The derived part is already gone by now, so
// ForgetView may only compare the pointer, not call the view.
ITracedView::~ITracedView()
{
    CFmTrace::ForgetView(this);
}

void CFmTrace::Start(ITracedView* view, bool modal)
{
    // A second call leaves the open window on its first view and ignores the new one.
    if (FmTrace)
        return;
    // The statics must be set before the constructor runs, since it reads App and m_Flipview to
    // fill the form.
    m_Flipview = view;
    App = CApplication::m_app;
    m_Opf = view ? view->TracedAlbum() : nullptr;
    FmTrace = new CFmTrace(nullptr, nullptr, modal);
    // Closing deletes the dialog, and its destructor resets FmTrace, so Start can open a new one.
    FmTrace->setAttribute(Qt::WA_DeleteOnClose);
    FmTrace->show();
}

void CFmTrace::Destroy() {}

void CFmTrace::ForgetView(const ITracedView* view)
{
    if (!view || m_Flipview != view)
        return;
    // The window stays open; from the next refresh on, its page, cache and observer lists are
    // empty.
    m_Flipview = nullptr;
    m_Opf = nullptr;
}

CCache* CFmTrace::GetCache(int index) const
{
    return m_Flipview && index >= 0 && index < 3 ? m_Flipview->TracedCache(index) : nullptr;
}

// The numbers match GetCache, so box i switches and describes cache i.
QCheckBox* CFmTrace::CacheBox(int index) const
{
    switch (index) {
    case 0:
        return CacheDrawBook;
    case 1:
        return ObserverFlipCache;
    case 2:
        return ObserverWidgetCache;
    default:
        return nullptr;
    }
}

void CFmTrace::RefreshView()
{
    if (App && App->m_IdlingServer)
        UpdatePreemptionCount(App->m_IdlingServer->m_PreemptCount);
    RefreshLoadSchedulerQueue();
    // RefreshOpfFrame ends by calling RefreshFlipviewFrame, so the caches and the observer list
    // need no call here.
    RefreshOpfFrame(ShowWidImg->isChecked());
}

void CFmTrace::RefreshOpfFrame(bool showAll)
{
    OpfList->clear();
    // Read again at each refresh, so that an album changed since Start is picked up.
    m_Opf = m_Flipview ? m_Flipview->TracedAlbum() : nullptr;
    if (m_Flipview)
        m_Flipview->PeekPages(OpfList, showAll);
    RefreshFlipviewFrame();
}

void CFmTrace::RefreshFlipviewFrame()
{
    FlipviewList->clear();
    OtherList->clear();
    // Without a selected cache the Capacity text stays as it was, although the lists are already
    // cleared.
    if (CCache* cache = GetCache(m_SelectedCache)) {
        Capacity->setText(QString::number(cache->Capacity()) + cache->Info());
        cache->Show(FlipviewList);
    }
    for (int i = 0; i < 3; ++i) {
        if (CCache* cache = GetCache(i))
            CacheBox(i)->setText(cache->Desc());
    }
    if (m_Flipview)
        m_Flipview->PeekObserver(OtherList);
}

void CFmTrace::InitFlipviewFrame()
{
    for (int i = 0; i < 3; ++i) {
        CCache* cache = GetCache(i);
        // Changing a box's state emits stateChanged and so runs its slot, which selects that cache
        // and refreshes. A box already in the right state emits nothing: if boxes 0 and 2 change,
        // m_SelectedCache ends at 2.
        CacheBox(i)->setChecked(cache && cache->IsEnabled());
    }
    RefreshView();
}

void CFmTrace::RefreshLoadSchedulerQueue()
{
    memoLoadScheduler->clear();
    memoRemoteIOScheduler->clear();
    if (App && App->m_LoadScheduler)
        App->m_LoadScheduler->CachePeek(memoLoadScheduler);
}

void CFmTrace::InitializeDynamicLoadTracing()
{
    if (App)
        App->m_AppMonitor = DynamicLoading->isChecked() ? this : nullptr;
}

void CFmTrace::SwitchCache(int index, const QCheckBox* box)
{
    // The selection moves on unticking too, so the list then shows the cache just switched off.
    m_SelectedCache = index;
    if (CCache* cache = GetCache(index))
        cache->SetEnabled(box->isChecked());
    RefreshView();
}

void CFmTrace::CacheDrawBookSlot()
{
    SwitchCache(0, CacheDrawBook);
}

void CFmTrace::ObserverFlipCacheSlot()
{
    SwitchCache(1, ObserverFlipCache);
}

void CFmTrace::ObserverWidgetCacheSlot()
{
    SwitchCache(2, ObserverWidgetCache);
}

void CFmTrace::ClickFlipviewSlot()
{
    RefreshView();
}

void CFmTrace::ClickLocalIOSlot()
{
    RefreshView();
}

void CFmTrace::ClickOpfSlot()
{
    RefreshView();
}

void CFmTrace::ClickRemoteIOSlot()
{
    RefreshView();
}

void CFmTrace::ClickOtherSlot()
{
    RefreshView();
}

void CFmTrace::RefreshSlot()
{
    RefreshView();
}

void CFmTrace::ShowWidImgSlot()
{
    RefreshView();
}

void CFmTrace::DynamicLoadingSlot()
{
    InitializeDynamicLoadTracing();
    RefreshView();
}

void CFmTrace::PrompAfterLoadingSlot()
{
    qWarning("CFmTrace::PrompAfterLoadingSlot(): Not implemented yet!");
}

void CFmTrace::UpdatePreemptionCount(int count)
{
    edPreemptionCount->setText(QString::number(count));
}

void CFmTrace::LoadEnded_BeforeDequeue(ILoadAgent* agent)
{
    // With the box ticked a message takes the place of the list refresh, which is left to
    // LoadEnded_AfterDequeue.
    if (PrompAfterLoading->isChecked()) {
        const QString description = agent ? agent->Peek(0) : QString();
        Prompter().information(this, QString(), QStringLiteral("LoadEnded\n") + description);
    } else {
        RefreshLoadSchedulerQueue();
    }
}

void CFmTrace::LoadEnded_AfterDequeue()
{
    if (PrompAfterLoading->isChecked())
        RefreshView();
    else
        RefreshLoadSchedulerQueue();
}

void CFmTrace::QueueUpdated(int count)
{
    // Only a count of exactly 1 with the box ticked refreshes the whole form; a count of 0 or 2
    // just refills the load lists.
    if (count == 1 && PrompAfterLoading->isChecked())
        RefreshView();
    else
        RefreshLoadSchedulerQueue();
}

int CFmTrace::LoadDelay()
{
    // The spin box holds seconds and the result is in milliseconds: 3 gives 3000. Its range is
    // Qt's default, 0 to 99, so the largest answer is 99000.
    return spinLoadDelay->value() * 1000;
}
