#ifndef BREVADO_BENCH_PROGRAMBENCH_H
#define BREVADO_BENCH_PROGRAMBENCH_H

// What the benchmarks of the program's windows share: a sandbox to run in
// and the program's services started as its start-up starts them.

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Kernel/CApplication.h"
#include "Kernel/CImageCache.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/platform/IPrompter.h"
#include "app/Main.h"
#include "testsupport/SilentAudio.h"
#include "testsupport/SilentPrompter.h"

namespace BenchSupport {

// The program as a window benchmark runs it: a sandbox (a temporary home and
// a working folder with System/ and Template/ from the build's runtime
// folder), offscreen, the program's allocator set-up, its application
// object (the book view needs its image listening, load scheduler and idle
// server) and the services the start-up registers, with a prompter that
// answers nothing. Make it first in main; Ready() says whether it could,
// having said why not on stderr.
class ProgramBench
{
public:
    ProgramBench(const char* bench, char** argv, const QString& runtime)
    {
        UseProgramAllocator();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        if (!m_Sandbox.isValid() || !UseHome(m_Sandbox.path())
            || !PrepareWorkingFolder(m_Sandbox.filePath(QStringLiteral("work")), runtime)) {
            std::fprintf(stderr,
                         "%s: cannot prepare a temporary home and working folder (System/ and Template/ from %s)\n",
                         bench, qUtf8Printable(runtime));
            return;
        }
        m_Application = std::make_unique<CApplication>(m_QtArgc, argv);
        QApplication::setApplicationName(QStringLiteral("Brevado"));
        RegisterProgramServices();
        SetPrompter(&m_Prompter);
        RegisterPageKinds();
        CThumbnailCache::Init(200);
    }

    // What the start-up set up goes before the application object.
    ~ProgramBench()
    {
        if (!m_Application)
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UnRegisterPageFactory();
        CThumbnailCache::clear();
        CImageCache::DeleteCache();
        SetPrompter(nullptr);
    }

    ProgramBench(const ProgramBench&) = delete;
    ProgramBench& operator=(const ProgramBench&) = delete;

    // Readies the program for turning pages: the page-turn sound opens no
    // audio device, and the idle tick runs, which serves the animation
    // thread's requests to the GUI thread and the prefetcher, as the main
    // window's start starts it.
    void PrepareTurning()
    {
        if (!m_Quiet)
            m_Quiet = std::make_unique<CSilentAudio::Scope>();
        if (m_Application->IdleTimerId() != 0)
            return;
        QEvent start(CustomEvent::StartIdleTimer);
        QCoreApplication::sendEvent(m_Application.get(), &start);
    }

    // The start of a turning benchmark's main: the book made ready to turn
    // and the command line handed to the benchmark library; false when the
    // program could not be set up or an argument is not known.
    bool StartTurning(int& argc, char** argv)
    {
        if (!Ready())
            return false;
        PrepareTurning();
        benchmark::Initialize(&argc, argv);
        return !benchmark::ReportUnrecognizedArguments(argc, argv);
    }

    bool Ready() const { return m_Application != nullptr; }
    QString SandboxPath(const QString& name) const { return m_Sandbox.filePath(name); }
    CApplication& Application() const { return *m_Application; }

private:
    QTemporaryDir m_Sandbox;
    // Qt keeps a reference to the count: it lives as long as the application.
    int m_QtArgc = 1;
    std::unique_ptr<CApplication> m_Application;
    CSilentPrompter m_Prompter;
    std::unique_ptr<CSilentAudio::Scope> m_Quiet;
};

} // namespace BenchSupport

#endif
