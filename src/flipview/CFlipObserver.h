#ifndef BREVADO_FLIPVIEW_CFLIPOBSERVER_H
#define BREVADO_FLIPVIEW_CFLIPOBSERVER_H

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "flipview/CP.h"
#include "flipview/CPageWidget.h"

class CCacheImage;
class CCacheWidget;
class CCustomFlipview;
class CFlip;
class CGeometry;
class QListWidget;
struct CPageParameters;

// Keeps the two face page widgets of a book view, the widgets of the pages
// lying open on the left and right half, which receive the mouse: it takes
// them down before the shown pages change and puts up the new ones after.
// During a navigation it follows the leaves: a lift moves the view's
// presented page and listens for the picture of the page it uncovers; a
// landing moves the view's pages and keeps the landed face's widget for the
// next presenting. Its flip cache keeps the pictures of pages just turned,
// its widget cache the widgets of pages just shown.
//
// Presenting, unpresenting and clearing run on the GUI thread, never while
// leaves move. Lifting and landing run on the animation thread: every hold
// and release they cause is made on the GUI thread, the base redraw there
// too, and the view's page numbers they move are atomic.
class CFlipObserver : public QObject
{
    Q_OBJECT

public:
    explicit CFlipObserver(CCustomFlipview* view);
    // Gives back every widget still kept, then destroys both caches.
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

    // Takes both faces down; whether there was any. The flag is not used.
    bool OnBeforeUnPresenting(_ECausedBy cause, bool flag);
    // Puts up the faces of the view's target pages; true with an album.
    bool OnBeforePresenting(_ECausedBy cause, bool activatable);
    // Faces down and given back, both caches emptied, base pages forgotten.
    void ClearAllCache();
    // Where the prestreamer starts walking away from the open spread: the
    // view's target pages, and -1 (books run left to right). Notes the left
    // half as the landing side.
    void PrestreamFrontiers(int& left, int& right, int& sign);
    // Takes one face down: it becomes the previous face, still held. A
    // carried or previous widget left from before is given back.
    bool Init(CPageWidget*& face, CPageWidget*& carried, CPageWidget*& previous, _ESide side, _ECausedBy cause);
    // The same without the carried widget: the face, when up, becomes the
    // previous face, still held; a previous one left from before is given
    // back.
    bool TakeDown(CPageWidget*& face, CPageWidget*& previous, _ESide side, _ECausedBy cause);
    // Puts one face up for pageNo: the carried widget, or the page's widget
    // with a new hold; none for the even half of a centerfold. Answers the
    // face's page object.
    CP* SetupWidget(CPageWidget*& face, CPageWidget* carried, int pageNo, QPoint topLeft, CGeometry* geometry,
                    bool activatable);
    // The faces and the caches, for the diagnostics window.
    void CachePeek(QListWidget* list);

    // Not owned.
    CCustomFlipview* m_pView = nullptr;
    // Owned: capacity 6, "Observer.FlipCache"; capacity 4,
    // "Observer.WidgetCache".
    CCacheImage* m_pFlipCache = nullptr;
    CCacheWidget* m_pWidgetCache = nullptr;
    // The faces now up, each with one widget hold; null for none.
    CPageWidget* m_pLeftFace = nullptr;
    CPageWidget* m_pRightFace = nullptr;
    // The widgets taken from the last leaf that landed on each half, with the
    // hold they had in its face, until a presenting makes them faces.
    CPageWidget* m_pLeftCarried = nullptr;
    CPageWidget* m_pRightCarried = nullptr;
    // The faces the last unpresenting took down, still held.
    CPageWidget* m_pLeftPrevious = nullptr;
    CPageWidget* m_pRightPrevious = nullptr;
    // The pages under a lifted leaf (or of a landed face) whose pictures the
    // view listens to; not held by the observer, so guarded: a page let go
    // meanwhile is gone, not dangling.
    QPointer<CP> m_pLeftBasePage;
    QPointer<CP> m_pRightBasePage;
    _ESide m_LandingSide = eSideLeft;
    _ESide m_LiftingSide = eSideLeft;
    // 1 after an unpresenting, 2 after a presenting.
    int m_State = 0;

private:
    // Gives back one widget hold and forgets the widget.
    static void ReleaseAndForget(CPageWidget*& widget);
};

#endif
