#ifndef BREVADO_TESTS_FLIPVIEW_VIEWFIXTURES_H
#define BREVADO_TESTS_FLIPVIEW_VIEWFIXTURES_H

// A book view on an album of picture pages, with its animator, for the book
// view's, navigation's and stack edges' tests. The executable runs inside
// the program's application object.

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "testsupport/SilentAudio.h"

#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipAnimator.h"
#include "flipview/CFlipObserver.h"
#include "flipview/CP.h"
#include "flipview/CPgWidget.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/CDragFiles.h"
#include "pagekinds/CPluginPageFactory.h"

namespace ViewFixtures {

inline constexpr int kBookTimeoutMs = 10000;

// The on-screen widget of a face page: it notes the drags the book view
// hands it and takes them.
class DragRecordingPgWidget : public CPgWidget
{
public:
    using CPgWidget::CPgWidget;

    void DragEnterEvent(QDragEnterEvent* event) override
    {
        m_Drags << QStringLiteral("enter");
        event->acceptProposedAction();
    }
    void DragMoveEvent(QDragMoveEvent* event) override
    {
        m_Drags << QStringLiteral("move");
        event->acceptProposedAction();
    }
    void DragDropEvent(QDropEvent* event) override
    {
        m_Drags << QStringLiteral("drop");
        event->acceptProposedAction();
    }
    void DragLeaveEvent(QDragLeaveEvent* /*event*/) override { m_Drags << QStringLiteral("leave"); }

    QStringList m_Drags;
};

// Pictures as pages: widgets that load at once (no load queue), and an
// on-screen widget for each face.
class BookPageKind : public CPluginPageFactory
{
public:
    QString GetSupportedExtensions() override { return QStringLiteral(".jpg"); }
    QString GetSupportedMime() override { return QStringLiteral("application/x-ptk"); }
    CPageWidget* CreateWidget(QObject* page, int relPage, int width, int height) override
    {
        Q_UNUSED(relPage);
        Q_UNUSED(width);
        Q_UNUSED(height);
        ++m_Widgets;
        return new CPageWidget(page, CPageWidget::PWF_FAST_LOAD);
    }
    CPgWidget* CreatePgWidget(QObject* pageWidget, int number, int width, int height) override
    {
        Q_UNUSED(number);
        Q_UNUSED(width);
        Q_UNUSED(height);
        return new DragRecordingPgWidget(pageWidget);
    }

    int m_Widgets = 0;
};

// A book view that notes the page changes it is told of.
class RecordingView : public CCustomFlipview
{
public:
    RecordingView() : CCustomFlipview(nullptr, "book") {}

    // The toolkit delivers drag leaves only from a drag it runs itself.
    void LeaveDrag(QDragLeaveEvent* event) { dragLeaveEvent(event); }

    void OnFV_PageChange(CCustomFlipview* view, int leftPage, int rightPage, IContent* left,
                         IContent* right) override
    {
        Q_UNUSED(view);
        Q_UNUSED(left);
        Q_UNUSED(right);
        m_PageChanges << QStringLiteral("%1/%2").arg(leftPage).arg(rightPage);
    }

    QStringList m_PageChanges;
};

inline QString PageName(int i)
{
    return QStringLiteral("/album/p%1.jpg").arg(i);
}

// An album of picture pages p0.jpg, p1.jpg, ... in a book view 800 x 500
// with its animator, the page kind registered for the test alone.
struct BookRig
{
    explicit BookRig(int pages)
    {
        m_SavedKinds = CContent::PageFactories;
        CContent::PageFactories = {m_Kind};
        m_View.resize(800, 500);
        m_Animator.CreateAnimator(&m_View);
        QRect rect(0, 0, 800, 500);
        m_View.CustomCreateCtrl(&m_Animator, &rect);
        m_Document = new CCustomOpf;
        m_Document->Hold();
        m_View.SetOpf(m_Document);
        // The fastest turns: a leaf crosses the book in 200 ms.
        Doc()->m_FlipSpeed = 100;
        AddPages(0, pages);
        QCoreApplication::processEvents();
    }

    ~BookRig()
    {
        m_Animator.TerminateAnimatorThread();
        m_Animator.CreateAnimator(nullptr);
        CBatch::Clear();
        CDragFiles::m_FileList.clear();
        m_View.CloseView();
        m_Document->Release();
        QCoreApplication::processEvents();
        CContent::PageFactories = m_SavedKinds;
        delete m_Kind;
    }

    BookRig(const BookRig&) = delete;
    BookRig& operator=(const BookRig&) = delete;

    void AddPages(int first, int count)
    {
        m_Document->Guard();
        for (int i = first; i < first + count; ++i)
            m_Document->Guarded_AddContent(0, Main(), 9999, PageName(i), QString(), QString(), QString());
        m_Document->UnGuard(0);
    }

    IContent* Main() { return m_Document->GetMainContent(); }
    CFlipdoc* Doc() { return m_Document->GetFlipdoc(); }
    CFlipObserver* Observer() { return m_View.m_pObserver; }

    // The file name of a node's page, or "-".
    static QString NameOf(IContent* content)
    {
        auto* url = content ? dynamic_cast<CContentUrl*>(content) : nullptr;
        return url ? url->getUrl().section(QLatin1Char('/'), -1) : QStringLiteral("-");
    }

    QStringList PageNames()
    {
        QStringList names;
        for (int i = 0; i < Main()->getContentCount(); ++i)
            names << NameOf(Main()->getContent(i));
        return names;
    }

    QString FaceName(CPageWidget* face)
    {
        auto* page = face ? qobject_cast<CP*>(face->m_Page) : nullptr;
        return NameOf(page ? page->m_Content : nullptr);
    }

    void Post(QEvent* event)
    {
        QCoreApplication::postEvent(&m_View, event);
        QCoreApplication::processEvents();
    }

    QList<IPluginPageFactory*> m_SavedKinds;
    BookPageKind* m_Kind = new BookPageKind;
    CSilentAudio::Scope m_Quiet;
    CCustomOpf* m_Document = nullptr;
    RecordingView m_View;
    CFlipAnimator m_Animator;
};

// The idle tick serves the animation thread's requests to the GUI thread;
// it also runs the prestreamer, which the tests that count holds keep still.
inline void SetIdleTick(bool on)
{
    auto* application = qobject_cast<CApplication*>(QCoreApplication::instance());
    if (!application || (application->IdleTimerId() != 0) == on)
        return;
    QEvent change(on ? CustomEvent::StartIdleTimer : CustomEvent::StopIdleTimer);
    QCoreApplication::sendEvent(application, &change);
}

} // namespace ViewFixtures

#endif
