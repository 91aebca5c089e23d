#ifndef BREVADO_BENCH_BOOKWINDOW_H
#define BREVADO_BENCH_BOOKWINDOW_H

// What the benchmarks that turn pages in the book view share: an album
// window opened on a folder of pictures, and waits for the book to come to
// rest and for its loads to settle. They need the program's application
// object (see ProgramBench.h) with its idle tick running.

#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRect>
#include <QString>
#include <QThread>
#include <QWindow>

#include "Kernel/CApp.h"
#include "Kernel/CApplication.h"
#include "Kernel/CLoadScheduler.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlipAnimator.h"
#include "model/CContent.h"
#include "model/IContent.h"

namespace BenchSupport {

// An album window: the book view (a View, made with no parent and the name
// "book"), shown, sized and exposed, with its animator, the album document it
// presents and the package content provider of its view document, wired as
// the main window wires them. Make one with the view's size, then Open a
// folder.
template <typename View>
struct BookWindowOn
{
    // The fastest setting: a leaf crosses the book in 200 ms, so the waits
    // between turns stay short.
    static constexpr int kFlipSpeed = 100;
    static constexpr int kExposeLimitMs = 5000;

    CFlipAnimator animator;
    View view{nullptr, "book"};
    CIndexOpf* document = nullptr;
    std::unique_ptr<CopfFileCP> provider;

    BookWindowOn(int width, int height)
    {
        view.resize(width, height);
        animator.CreateAnimator(&view);
        QRect r(10, 10, 400, 400);
        view.CustomCreateCtrl(&animator, &r);
        view.resize(width, height);
        view.show();
        // Turns draw their frames to the screen, and a window not yet exposed
        // skips its paints: it must be exposed.
        const QDeadlineTimer limit(kExposeLimitMs);
        while (!Visible() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        document = new CIndexOpf(&view);
        document->Hold();
        view.SetOpf(document);
        provider = std::make_unique<CopfFileCP>(document->GetFlipdoc());
        QCoreApplication::sendPostedEvents(&view);
    }
    ~BookWindowOn()
    {
        view.CloseView();
        document->SetContentProvider(nullptr);
        provider.reset();
        document->Release();
        animator.TerminateAnimatorThread();
    }
    BookWindowOn(const BookWindowOn&) = delete;
    BookWindowOn& operator=(const BookWindowOn&) = delete;

    bool Visible() const { return view.windowHandle() && view.windowHandle()->isExposed(); }

    // The folder opened as an album, at its front cover, turning at the
    // fastest speed.
    bool Open(const QString& folder)
    {
        if (provider->OpenFolder(folder) != 1)
            return false;
        document->SetContentProvider(provider.get());
        document->GetFlipdoc()->m_FlipSpeed = kFlipSpeed;
        QCoreApplication::sendPostedEvents(&view);
        view.repaint();
        return view.getDefaultSpeed() == 200 && view.m_PresentedRightPage == 0;
    }

    int Pictures() const { return document->GetMainContent()->GetContentCount(); }
};

using BookWindow = BookWindowOn<CCustomFlipview>;

// Serves events until done answers true; false when the limit passed first.
// Between looks it sleeps 1 ms, or with prompt only while no event comes (the
// idle tick wakes it at least every 100 ms): where the time until done is
// measured, a sleep would delay the GUI-thread steps of every load pass.
template <typename Done>
bool ServeUntil(Done done, int limitMs, bool prompt = false)
{
    const QDeadlineTimer limit(limitMs);
    while (!done()) {
        if (limit.hasExpired())
            return false;
        if (prompt) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// No leaf moves and the view has come back to rest.
template <typename View>
bool AtRest(const BookWindowOn<View>& window)
{
    return window.view.m_AtRest && window.animator.Suspended() && !window.animator.m_Navigating;
}

// The first load thread idle with nothing queued: FlipToPage would otherwise
// wait for it, serving events, and time the loading of some picture.
inline bool LoadsSettled()
{
    CApp* app = CApplication::m_app;
    return !app || ((!app->m_LoadScheduler || app->m_LoadScheduler->QueuedCount() == 0) && app->getLoadThreadWaiting());
}

} // namespace BenchSupport

#endif
