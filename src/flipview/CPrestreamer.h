#ifndef BREVADO_FLIPVIEW_CPRESTREAMER_H
#define BREVADO_FLIPVIEW_CPRESTREAMER_H

#include <QObject>
#include <QPointer>

class CCacheBoth;
class CCacheImage;
class CCustomFlipview;
class CLoadScheduler;

// Prefetches the pages next to a book view's open spread while the program is
// idle, so that a turn finds their pictures loaded. Each view makes one; the
// load scheduler calls its idle handler on the GUI thread, and each call takes
// at most one page: the nearest pages into the primary cache (widget and
// picture), the further ones into the secondary cache (picture only), walking
// away from the spread on both sides alternately, nearest first.
class CPrestreamer : public QObject
{
    Q_OBJECT

public:
    // Makes and enables both caches (entered in the view's cache-owner list)
    // and registers the idle handler, active at once. Without an application
    // runtime nothing is registered.
    explicit CPrestreamer(CCustomFlipview* view);
    // Unregisters, then destroys the caches, which give back their holds.
    ~CPrestreamer() override;

    CPrestreamer(const CPrestreamer&) = delete;
    CPrestreamer& operator=(const CPrestreamer&) = delete;

    // Whether either cache is enabled.
    bool Enabled() const;
    // Switches the idle handler on or off; the next tick plans the walk
    // afresh around the view's target pages.
    void ActivateIdleLoad(bool on);
    // One idle step: takes one page into a cache, or asks once more for the
    // loading of a kept page that is not loaded yet. more is true when it did
    // either.
    void IdleHandler(QObject* scheduler, bool& more);
    // One step of each walk; false once its positions are used up.
    bool PrimaryCacheHandled();
    bool SecondaryCacheHandled();
    // Empties both caches; the view calls it when its contents go.
    void ClearAllCache();

    // Not owned.
    CCustomFlipview* m_pView = nullptr;
    // Owned: capacity 4, "Prestreamer.PrimaryCache"; capacity 10,
    // "Observer.SecondaryCache".
    CCacheBoth* m_pPrimaryCache = nullptr;
    CCacheImage* m_pSecondaryCache = nullptr;
    unsigned long m_HandlerId = 0;
    // 0 until the walk around the current spread is planned.
    int m_Planned = 0;
    // Walk positions count from 1.
    int m_PrimaryPosition = 1;
    // Half of the primary walk; -1 while the primary cache is disabled.
    int m_PrimaryHalf = -1;
    int m_SecondaryPosition = 1;
    // Positions of the secondary walk: both capacities, or the secondary one
    // alone while the primary cache is disabled.
    int m_Total = 0;
    int m_LeftFrontier = -1;
    int m_RightFrontier = 0;
    // -1: books run left to right.
    int m_Sign = -1;
    int m_SecondaryHalf = 0;
    // Positions of the primary walk: its capacity when planned.
    int m_PrimaryCount = 0;

private:
    void Plan();
    // The page number a walk position names (either side of the spread).
    int WalkPage(int position, int half) const;

    // The scheduler the handler is registered with; null when none.
    QPointer<CLoadScheduler> m_pScheduler;
};

#endif
