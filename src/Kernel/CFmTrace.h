#ifndef BREVADO_KERNEL_CFMTRACE_H
#define BREVADO_KERNEL_CFMTRACE_H

#include <QDialog>

#include "Kernel/IAppMonitor.h"
#include "Kernel/ITracedView.h"

class CApp;
class CCache;
class CCustomOpf;
class ILoadAgent;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// A diagnostics dialog for one book view: the idle dispatcher's preemption
// count, the load queue, the view's three page caches (each can be switched
// on and off here) and what the flip observer keeps. When "Dynamic Loading" is
// ticked it is the runtime core's monitor. At most one exists; open it with
// CFmTrace::Start (nothing in the program does).
class CFmTrace : public QDialog, public IAppMonitor
{
    Q_OBJECT

public:
    // The object name is "CFmTrace" when none is given.
    explicit CFmTrace(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                      Qt::WindowFlags flags = {});
    // Stops being the runtime's monitor and forgets the one window.
    ~CFmTrace() override;

    // Opens the one window for view (the book view, through what it offers
    // the window), unless one is open already.
    static void Start(ITracedView* view, bool modal);
    static void Destroy();
    // The view going away: the window reads it no longer.
    static void ForgetView(const ITracedView* view);

    // The caches watched, by number, as ITracedView::TracedCache counts them;
    // null without a view, for a number outside 0..2 or a cache not there.
    CCache* GetCache(int index) const;
    int SelectedIndex() const { return m_SelectedCache; }

    void RefreshView();
    void RefreshOpfFrame(bool showAll);
    void RefreshFlipviewFrame();
    void InitFlipviewFrame();
    void RefreshLoadSchedulerQueue();
    void InitializeDynamicLoadTracing();

    void UpdatePreemptionCount(int count) override;
    void LoadEnded_BeforeDequeue(ILoadAgent* agent) override;
    void LoadEnded_AfterDequeue() override;
    void QueueUpdated(int count) override;
    int LoadDelay() override;

    static CFmTrace* FmTrace;
    static ITracedView* m_Flipview;
    static CCustomOpf* m_Opf;
    static CApp* App;

    // 0, 1 or 2, as GetCache counts.
    int m_SelectedCache = 0;

    QLabel* TextLabel6 = nullptr;
    QLabel* TextLabel7 = nullptr;
    QLabel* TextLabel8 = nullptr;
    QLabel* TextLabel9 = nullptr;
    QLabel* TextLabel10 = nullptr;
    QLabel* TextLabel11 = nullptr;
    QLabel* TextLabel12 = nullptr;
    QLabel* TextLabel13 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* CacheDrawBook = nullptr;
    QCheckBox* ObserverFlipCache = nullptr;
    QCheckBox* ObserverWidgetCache = nullptr;
    QLineEdit* WidgetCacheCount = nullptr;
    QLineEdit* FlipCacheCount = nullptr;
    QLineEdit* CacheDrawBookCount = nullptr;
    QLabel* TextLabel14 = nullptr;
    QListWidget* OtherList = nullptr;
    QListWidget* FlipviewList = nullptr;
    QLineEdit* Capacity = nullptr;
    QListWidget* OpfList = nullptr;
    QListWidget* memoRemoteIOScheduler = nullptr;
    QLineEdit* edPreemptionCount = nullptr;
    QSpinBox* spinLoadDelay = nullptr;
    QCheckBox* PrompAfterLoading = nullptr;
    QCheckBox* DynamicLoading = nullptr;
    QCheckBox* OpfDetail = nullptr;
    QCheckBox* ShowWidImg = nullptr;
    QListWidget* memoLoadScheduler = nullptr;
    QPushButton* Refresh = nullptr;

public slots:
    void CacheDrawBookSlot();
    void ClickFlipviewSlot();
    void ClickLocalIOSlot();
    void ClickOpfSlot();
    void ClickRemoteIOSlot();
    void DynamicLoadingSlot();
    void ClickOtherSlot();
    void ObserverFlipCacheSlot();
    void ObserverWidgetCacheSlot();
    void PrompAfterLoadingSlot();
    void RefreshSlot();
    void ShowWidImgSlot();

private:
    void BuildForm();
    // Selects cache index and switches it as its check box says.
    void SwitchCache(int index, const QCheckBox* box);
    QCheckBox* CacheBox(int index) const;
};

#endif
