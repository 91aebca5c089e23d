/*
 * Collects the test classes during static initialisation and later runs them in a throwaway home
 * and working folder. The run prepares the environment first, then builds the application object,
 * installs the prompter and services, and passes the chosen classes to Qt Test one by one. The
 * prompter and both folder paths are state shared with the tests through the accessors; the paths
 * are empty until the sandbox is prepared.
 */
#include "testsupport/TestSupport.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "Kernel/CApplication.h"
#include "Kernel/platform/IPrompter.h"
#include "app/Main.h"
#include "testsupport/CScriptedPrompter.h"

namespace TestSupport {
namespace {

struct RegisteredClass
{
    QString name;
    TestFactory factory;
};

// A function-local static is built on first use. The registering constants sit in other source
// files, whose initialisation order against this one is unspecified, so a plain global vector
// could be filled before it was constructed.
std::vector<RegisteredClass>& registry()
{
    static std::vector<RegisteredClass> classes;
    return classes;
}

ApplicationFactory& applicationFactory()
{
    static ApplicationFactory factory;
    return factory;
}

CScriptedPrompter s_prompter;
QString s_workingFolder;
QString s_homeFolder;

} // namespace

bool copyTree(const QString& from, const QString& to)
{
    // Also makes missing parents, which is how the working folder itself comes to exist.
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
        // The walk reports a folder before its contents, so the target folder is there when its
        // files are copied. QFile::copy refuses an existing target, and the first failure leaves
        // the part copied so far.
        const bool ok = it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(path, target);
        if (!ok)
            return false;
    }
    return true;
}

namespace {

bool setEnv(const char* name, const QString& value)
{
    return qputenv(name, QFile::encodeName(value));
}

// Gives the process a home of its own, so nothing a test does can reach the
// user's real settings, documents or trash.
bool prepareHome(const QString& root)
{
    s_homeFolder = root + QStringLiteral("/home");
    const QString runtime = root + QStringLiteral("/runtime");
    if (!QDir().mkpath(s_homeFolder) || !QDir().mkpath(runtime))
        return false;
    // The XDG rules want this folder open to its owner alone, whatever the umask gave it.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return setEnv("HOME", s_homeFolder)
        && setEnv("XDG_CONFIG_HOME", s_homeFolder + QStringLiteral("/.config"))
        && setEnv("XDG_DATA_HOME", s_homeFolder + QStringLiteral("/.local/share"))
        && setEnv("XDG_CACHE_HOME", s_homeFolder + QStringLiteral("/.cache"))
        && setEnv("XDG_RUNTIME_DIR", runtime);
}

bool prepareWorkingFolder(const QString& root)
{
    const QString resources = runtimeFolder();
    s_workingFolder = root + QStringLiteral("/work");
    for (const char* folder : {"System", "Template"}) {
        const QString from = resources + QLatin1Char('/') + QLatin1String(folder);
        // Checked here because copyTree finds nothing to copy in a missing folder and would still
        // answer true.
        if (!QFileInfo(from).isDir()) {
            std::fprintf(stderr, "test harness: no generated %s in %s\n", folder, qPrintable(resources));
            return false;
        }
        if (!copyTree(from, s_workingFolder + QLatin1Char('/') + QLatin1String(folder)))
            return false;
    }
    return QDir::setCurrent(s_workingFolder);
}

} // namespace

bool registerTestClass(const char* name, TestFactory factory)
{
    registry().push_back({QString::fromLatin1(name), std::move(factory)});
    return true;
}

bool registerApplicationFactory(ApplicationFactory factory)
{
    applicationFactory() = std::move(factory);
    return true;
}

CScriptedPrompter& prompter()
{
    return s_prompter;
}

QString workingFolder()
{
    return s_workingFolder;
}

QString homeFolder()
{
    return s_homeFolder;
}

QString runtimeFolder()
{
    const QString given = qEnvironmentVariable("BREVADO_TEST_RUNTIME_DIR");
    return given.isEmpty() ? QStringLiteral(BREVADO_RUNTIME_DIR) : given;
}

int runRegisteredTests(int argc, char** argv)
{
    UseProgramAllocator();
    // Qt reads this when the application object is built, so it must be set before; a platform the
    // caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Declared before app, so the folder is removed after the application is gone.
    QTemporaryDir sandbox;
    if (!sandbox.isValid() || !prepareHome(sandbox.path()) || !prepareWorkingFolder(sandbox.path())) {
        std::fprintf(stderr, "test harness: cannot prepare the sandbox\n");
        return 1;
    }

    std::unique_ptr<QApplication> app(applicationFactory() ? applicationFactory()(argc, argv)
                                                           : new QApplication(argc, argv));
    QApplication::setApplicationName(QStringLiteral("Brevado"));
    SetPrompter(&s_prompter);
    // The layers' services, wired as the program's start-up wires them.
    RegisterProgramServices();

    QStringList arguments = QApplication::arguments();
    QString onlyClass;
    if (arguments.size() > 1) {
        for (const RegisteredClass& entry : registry()) {
            if (entry.name == arguments.at(1)) {
                // The name must leave the list, or Qt Test would take it for a test function:
                // "prog TstFolderTree -v2" becomes "prog -v2".
                onlyClass = arguments.takeAt(1);
                break;
            }
        }
    }

    int failedClasses = 0;
    for (const RegisteredClass& entry : registry()) {
        if (!onlyClass.isEmpty() && entry.name != onlyClass)
            continue;
        // Answers and folder changes left by the previous class must not reach the next one.
        s_prompter.reset();
        QDir::setCurrent(s_workingFolder);
        std::unique_ptr<QObject> testObject(entry.factory());
        if (QTest::qExec(testObject.get(), arguments) != 0)
            ++failedClasses;
    }
    SetPrompter(nullptr);
    app.reset();
    return failedClasses;
}

bool staysTrueFor(const std::function<bool()>& condition, int ms)
{
    // With ms 25 the waits are about 10, 10 and 5; the condition is looked at before each and once
    // after the last, so even 0 gives one look.
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    while (condition()) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return true;
        // Short steps, so that a change is seen close to when it happens.
        QTest::qWait(int(qMin<qint64>(left, 10)));
    }
    return false;
}

CApplication* application()
{
    return qobject_cast<CApplication*>(QCoreApplication::instance());
}

} // namespace TestSupport
