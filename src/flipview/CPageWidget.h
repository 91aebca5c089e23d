#ifndef BREVADO_FLIPVIEW_CPAGEWIDGET_H
#define BREVADO_FLIPVIEW_CPAGEWIDGET_H

#include <QObject>
#include <QPoint>
#include <QRect>

#include "Kernel/IPagePart.h"
#include "Kernel/SharedTypes.h"
#include "flipview/QWidget2.h"

class CFlipImage;
class CFullScreen;
class CP;
class CXThread;
class IContent;
class IImageListener;
class ILoadThread;
class QMouseEvent;
class QPainter;

// Why face page widgets are taken down or put up.
enum _ECausedBy : int {
    eCausedByNavigation = 0,
    eCausedByResize = 2,
    eCausedByEmptyingCaches = 3,
    eCausedByNewContents = 4
};

// A half of the open spread.
enum _ESide : int { eSideLeft = 0, eSideRight = 1, eSideBoth = 2 };

class CPageWidget;

// What a book view offers so that a page widget can find the two face page
// widgets of the spread it lies in (its flip observer keeps them). The view
// implements it with Q_INTERFACES(IFacePageWidgets); a page widget reaches it
// through the parent of its on-screen widget.
class IFacePageWidgets
{
public:
    virtual ~IFacePageWidgets() = default;

    virtual CPageWidget* LeftFacePageWidget() const = 0;
    virtual CPageWidget* RightFacePageWidget() const = 0;

protected:
    IFacePageWidgets() = default;
    IFacePageWidgets(const IFacePageWidgets&) = default;
    IFacePageWidgets& operator=(const IFacePageWidgets&) = default;
};

#define IFacePageWidgets_iid "org.brevado.IFacePageWidgets"
Q_DECLARE_INTERFACE(IFacePageWidgets, IFacePageWidgets_iid)

// The renderer of one page's content: loads the page (on the load thread and
// on the GUI thread), draws it onto a raster or through a painter, prints it
// and answers for its background. A page kind derives its widget from it
// through CPluginPageWidget and overrides what it does differently; the bodies
// here are the defaults. Only a page object makes one (CP::HoldWidget, through
// the page kind's factory) and deletes it when its last hold is given back.
class CPageWidget : public QWidget2, public IPagePart
{
    Q_OBJECT
    Q_INTERFACES(IPagePart)

public:
    // Bits of m_Flags.
    enum {
        // A load asked for now is done at once with FastLoad (printing).
        PWF_FAST_LOAD = 1,
        // The widget holds itself for its page object until the node lets go.
        PWF_SELF_HELD = 4
    };

    // page is the page object (a CP); with PWF_SELF_HELD the widget becomes
    // that page object's widget and takes one hold on itself.
    CPageWidget(QObject* page, int flags);
    ~CPageWidget() override;

    CPageWidget(const CPageWidget&) = delete;
    CPageWidget& operator=(const CPageWidget&) = delete;

    // Hooks no page kind fills yet.
    virtual void Paint();
    virtual void HandleMouseDown(QMouseEvent* event);
    virtual void HandleMouseMove(QMouseEvent* event);
    // GUI thread, under the page object's lock, right before and after the
    // threaded load.
    virtual void BeforeLoading();
    virtual void AfterLoaded();
    virtual void OnPresenting(_ECausedBy cause, QObject* view, bool activatable, _ESide side);
    virtual void OnUnpresenting(_ECausedBy cause, QObject* view, bool activatable, _ESide side);
    // Draws the content with its top-left corner at `at`, into target, or
    // through the painter when target is null. The base answers 0 exactly when
    // it has shown the already copied page picture through the painter; a
    // page kind that calls it draws its own content only on an answer of 1.
    virtual int DrawOnTo(CFlipImage* target, QPoint at, QPainter* painter);
    // Prints the page into the page rectangle of the painter, its content into
    // the client rectangle; the base prints the background only.
    virtual int PrintOnTo(QPainter* painter, QRect page, QRect client);
    // Makes target the widget's size (content scaled) and draws into it.
    virtual void SetSourceImage(CFlipImage* target);
    // The page's background settings changed.
    virtual void RefreshBackground();
    virtual void DrawBackground(CFlipImage* target, QPainter* painter);
    // GUI thread: loads at once; the base has nothing to load.
    virtual _ELoadStatus FastLoad();
    // Load thread, without the page object's lock: reads the page's files and
    // answers 1, 0, or 3 to go on at the next turn.
    virtual _ELoadStatus ThreadedLoad(ILoadThread* thread);
    // Non-zero when the page must be loaded anew.
    virtual int QueueItAgain();
    // GUI thread: reads the page's files again at once and renders the page,
    // because its file was written anew by something else than this widget.
    // False for a page kind that reads only on the load thread (the base);
    // its page is then loaded anew.
    virtual bool ReadFileNow();

    // Counts a new refresh of the page picture, copies the widget into it
    // (all of it when force) and tells the page's image listeners.
    void RefreshImage(bool force);
    // The face widgets of the book view the on-screen widget lies on; none is
    // set when there is no such view.
    int getWidgetSide(bool& none);
    CPageWidget* getLeftWidget();
    CPageWidget* getRightWidget();
    // The listener handed to the broadcast of the page's picture; none here.
    IImageListener* GetHostImageListener();
    // Gives the widget the page-widget size of its page at (5, 2).
    void UpdateSize();
    // Marks the last threaded load as having loaded.
    void OnAyncLoadComplete();

    EPagePart PagePart() const override { return eWidget; }
    QObject* PageObject() const override;
    // The content of the widget's page object; null without one.
    IContent* Content() const;

    // The one full-screen viewer, made by its first user.
    static CFullScreen* m_FullScreen;

    // Not owned: the page object owns this widget.
    CP* m_Page = nullptr;
    int m_Flags = 0;
    _ELoadStatus m_LoadStatus = eNotLoadable;
    // How far a page kind that loads in parts got; compared with the
    // picture's copied version by the copy rules.
    int m_Version = 0;
    // The load thread of the last threaded load.
    CXThread* m_Thread = nullptr;
    // Holds through the page object.
    int m_HoldCount = 0;

private:
    // The face widgets' source, when the on-screen widget lies on a view.
    IFacePageWidgets* FaceSource() const;
};

#endif
