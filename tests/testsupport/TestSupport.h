#ifndef BREVADO_TESTS_TESTSUPPORT_H
#define BREVADO_TESTS_TESTSUPPORT_H

#include <functional>

#include <QApplication>
#include <QObject>
#include <QString>
#include <QtTest>

class CApplication;
class CScriptedPrompter;

// The harness shared by every test executable. Its main makes the process
// headless, points HOME at a temporary folder, changes into a temporary
// working folder holding the generated System/ and Template/, installs the
// scripted prompter and runs each test class registered with
// BREVADO_TEST_CLASS. Passing a class name as the first argument runs only
// that class; the remaining arguments go to Qt Test.
namespace TestSupport {

using TestFactory = std::function<QObject*()>;
using ApplicationFactory = std::function<QApplication*(int& argc, char** argv)>;

// Called by BREVADO_TEST_CLASS during static initialisation.
bool registerTestClass(const char* name, TestFactory factory);

// Called by BREVADO_TEST_APPLICATION: the executable's tests run inside the
// application object the factory makes instead of a plain QApplication.
bool registerApplicationFactory(ApplicationFactory factory);

// The prompter that answers every message box and chooser during the tests;
// it is reset before each test class.
CScriptedPrompter& prompter();

// The working folder the tests start in (holds System/ and Template/).
QString workingFolder();

// The temporary folder HOME points at.
QString homeFolder();

// The program's folder the build made: the generated System/, Template/ and
// sample album, with the program and the entry probe beside them.
QString runtimeFolder();

// Copies the folder from with everything below it to the folder to, made
// when missing; answers whether every file was copied.
bool copyTree(const QString& from, const QString& to);

// Runs every registered class; answers the number of failed classes.
int runRegisteredTests(int argc, char** argv);

// Runs the event loop for ms milliseconds and answers whether condition held
// at every look, stopping at the first look where it does not. The
// counterpart of QTRY_VERIFY for what must not happen: a failure shows at
// once, and a change that comes and goes within the period is still caught.
bool staysTrueFor(const std::function<bool()>& condition, int ms);

// How long a test waits for what it expects before it fails.
constexpr int kTimeoutMs = 10000;

// The running application object as the program's own, null while the
// test's application is another kind.
CApplication* application();

} // namespace TestSupport

#define BREVADO_TEST_CLASS(TestClass)                                                      \
    namespace {                                                                            \
    const bool registered_##TestClass =                                                    \
        TestSupport::registerTestClass(#TestClass, [] { return new TestClass; });          \
    }

// Makes the test executable run inside the program's own application object
// (at most one per executable): BREVADO_TEST_APPLICATION(new CApplication(argc, argv)).
#define BREVADO_TEST_APPLICATION(makeApplication)                                          \
    namespace {                                                                            \
    const bool registered_application = TestSupport::registerApplicationFactory(          \
        [](int& argc, char** argv) -> QApplication* { return makeApplication; });          \
    }

#endif
