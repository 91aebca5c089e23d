#ifndef BREVADO_KERNEL_CCUSTOMSTAGECTRL_H
#define BREVADO_KERNEL_CCUSTOMSTAGECTRL_H

#include <QWidget>

class CCustomAnimator;
class QMenu;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

// The stage an animator plays on: the book view's widget base. Its mouse
// presses and moves go to exchangeable handlers (member functions called on a
// receiver), so that an interactive navigation can take them over; it paints
// only while its animator's thread does not own the screen; and it brackets
// every navigation with the hooks its animator calls.
class CCustomStageCtrl : public QWidget
{
    Q_OBJECT

public:
    using MouseHandler = void (QObject::*)(QMouseEvent*);

    // Draws its whole area itself, without a system background, with mouse
    // tracking on; the flags are passed on.
    CCustomStageCtrl(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    ~CCustomStageCtrl() override;

    CCustomStageCtrl(const CCustomStageCtrl&) = delete;
    CCustomStageCtrl& operator=(const CCustomStageCtrl&) = delete;

    // What the stage shows while its animator rests; nothing in the base.
    virtual void Paint(QPaintEvent* event);
    // Takes the geometry *r and the animator, and binds the animator to the
    // stage; answers 1.
    virtual int CustomCreateCtrl(CCustomAnimator* animator, QRect* r);
    // The navigation hooks, called by the animator on the GUI thread in the
    // order before ... after, end.
    virtual void OnBeforeNavigation(QObject* animator);
    virtual void OnEndNavigation(QObject* animator);
    virtual void OnAfterNavigation(QObject* animator);
    // The popup menu is about to show or has hidden.
    virtual void AboutToShow();
    virtual void AboutToHide();

    // Stores the animator and binds it to the stage.
    void SetCustomAnimator(CCustomAnimator* animator);
    CCustomAnimator* GetAnimator() const { return m_pAnimator; }
    // Ends the animator's thread; the main window calls it as it closes.
    void OnDestroy();

    // Called for every press and move on m_pHandlerReceiver; null: nothing.
    MouseHandler m_PressHandler = nullptr;
    MouseHandler m_MoveHandler = nullptr;
    // A child of the stage.
    QMenu* m_pPopupMenu = nullptr;
    // Not owned.
    CCustomAnimator* m_pAnimator = nullptr;
    QObject* m_pHandlerReceiver = nullptr;

public slots:
    void PopupMenuAboutShow();
    void PopupMenuAboutHide();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

#endif
