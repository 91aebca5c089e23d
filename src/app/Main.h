#ifndef BREVADO_APP_MAIN_H
#define BREVADO_APP_MAIN_H

#include <QString>

class CApplication;

// The program's entry, in its fixed order: the caption, the application object
// (with its runtime core and idle tick), the program's folder (answering 1
// when there is none), the process-wide objects and the main window, the
// event loop, and after it the shut-down. Each step announces
// itself on the debug category "brevado.entry" (off unless enabled, e.g. with
// QT_LOGGING_RULES="brevado.entry.debug=true"). Answers the event loop's result.
int BrevadoMain(int argc, char** argv);

// Sets the allocator up as the program runs with it: large blocks go back to
// the system as soon as they are freed. The program's first step; the test
// harness calls it too, so that the tests measure memory as the program
// holds it.
void UseProgramAllocator();

// The program's folder, the one holding "System" and "Template": the
// executable's own folder when "System" is there, else the installed data
// folder "../share/brevado" from it when "System" is there; empty when
// neither holds it.
QString FindProgramFolder(const QString& executableFolder);

// Makes the program's folder the current directory, so that the resources
// named relative to it are found wherever the program was started. Without
// one it says so in a message box and answers false.
bool EnterProgramFolder(const QString& executableFolder);

// Hands the layers below their services from the layers above them: the page
// objects and background pictures of the flip view, the default album
// settings, the progress dialog of copying saves, and the main window and
// start dialog that the system-event handlers reach. The first start-up step;
// the test harness and the benchmarks call it too. Calling it again changes
// nothing.
void RegisterProgramServices();

// Registers the five built-in page kinds in their start-up order (picture,
// overview, free-form, contents, index); UnRegisterPageFactory takes them
// out again.
void RegisterPageKinds();

// The start-up steps that follow the application object: the plug-in folder,
// the page kinds, the thumbnail pool's bound (200), the item clipboard, the
// default settings, the cursor state and the main window, shown maximised as
// the application's main widget; it returns once the window has been put on
// the screen and painted (or after two seconds at most), so that no album
// opens before the window's first paint.
void StartUpObjects(CApplication* application);

// The shut-down steps that follow the application object's deletion: the item
// clipboard, the default settings, the page factories, the thumbnail pool, the
// picture cache and the cursor state go; the main window is not deleted here.
void ShutDownObjects();

#endif
