#ifndef BREVADO_KERNEL_THREAD_GUITHREAD_H
#define BREVADO_KERNEL_THREAD_GUITHREAD_H

#include <functional>

// True on the thread of the application object (the GUI thread); false on
// every other thread, and without an application object.
bool IsGuiThread();

// Runs work on the GUI thread without waiting for it: at once when called
// there (or without an application object), otherwise at the GUI thread's
// next pass through its event loop. Work posted from one thread runs in the
// order posted. For what a worker gives back that only the GUI thread may
// touch, such as the hold counts of page objects.
void PostToGuiThread(std::function<void()> work);

#endif
