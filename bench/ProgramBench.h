#ifndef BREVADO_BENCH_PROGRAMBENCH_H
#define BREVADO_BENCH_PROGRAMBENCH_H

// What the benchmarks of the program's windows share: a sandbox to run in
// and the program's services started as its start-up starts them.

#include <cstdio>

#include <QString>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/Main.h"
#include "Kernel/platform/IPrompter.h"
#include "testsupport/SilentPrompter.h"

namespace BenchSupport {

// A temporary home, and a working folder with System/ and Template/ copied
// from the build's runtime folder, both under sandbox; says why not on
// stderr, naming the benchmark.
inline bool PrepareSandbox(const char* bench, const QTemporaryDir& sandbox, const QString& runtime)
{
    if (sandbox.isValid() && UseHome(sandbox.path())
        && PrepareWorkingFolder(sandbox.filePath(QStringLiteral("work")), runtime))
        return true;
    std::fprintf(stderr, "%s: cannot prepare a temporary home and working folder (System/ and Template/ from %s)\n",
                 bench, qUtf8Printable(runtime));
    return false;
}

// Once the application object exists: the layers' services, the prompter
// (answering nothing), the page kinds and the thumbnail cache.
inline void StartProgramServices(CSilentPrompter& prompter)
{
    RegisterProgramServices();
    SetPrompter(&prompter);
    RegisterPageKinds();
    CThumbnailCache::Init(200);
}

} // namespace BenchSupport

#endif
