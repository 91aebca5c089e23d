#ifndef BREVADO_FLIPVIEW_CFLIPOBSERVER_H
#define BREVADO_FLIPVIEW_CFLIPOBSERVER_H

#include <QObject>

#include "flipview/CPageWidget.h"

class CCacheImage;
class CCacheWidget;
class CCustomFlipview;
class CFlip;
class CP;
struct CPageParameters;

// Follows the leaves of a book view as they lift and land: it moves the
// view's presented and target pages, keeps the widget of a landed face for
// the next presenting, and listens for the picture of the page a lifted leaf
// uncovers. Its flip cache keeps the pictures of pages just turned, so that
// turning back needs no reload. Lifting and landing run on the animation
// thread; every hold and release they cause is made on the GUI thread.
class CFlipObserver : public QObject
{
    Q_OBJECT

public:
    explicit CFlipObserver(CCustomFlipview* view);
    // Gives back the carried widgets and every kept picture.
    ~CFlipObserver() override;

    CFlipObserver(const CFlipObserver&) = delete;
    CFlipObserver& operator=(const CFlipObserver&) = delete;

    // Animation thread: a leaf starts to move from a half.
    void NotifyFlipLifting(CFlip* flip, _ESide side);
    // The base redraw's call-back after a lift, with the two base records.
    void OnLiftingPagePrepared(CPageParameters* left, CPageParameters* right);
    // Animation thread: a leaf has landed on a half; called before it is
    // destroyed.
    void NotifyFlipLanding(CFlip* flip, _ESide side);

    // Not owned.
    CCustomFlipview* m_pView = nullptr;
    // Owned: capacity 6, "Observer.FlipCache"; capacity 4,
    // "Observer.WidgetCache".
    CCacheImage* m_pFlipCache = nullptr;
    CCacheWidget* m_pWidgetCache = nullptr;
    // The widgets taken from the last leaf that landed on each half, with the
    // hold they had in its face.
    CPageWidget* m_pLeftCarried = nullptr;
    CPageWidget* m_pRightCarried = nullptr;
    // The pages under a lifted leaf (or of a landed face) whose pictures the
    // view listens to; not held by the observer.
    CP* m_pLeftBasePage = nullptr;
    CP* m_pRightBasePage = nullptr;
    _ESide m_LandingSide = eSideLeft;
    _ESide m_LiftingSide = eSideLeft;
};

#endif
