#ifndef BREVADO_PTKPAGE_CPTKCLIPBOARD_H
#define BREVADO_PTKPAGE_CPTKCLIPBOARD_H

// The clipboard of free-form page items: it owns the items copied from a page
// and deletes those it still holds when it goes. The entry function makes the
// one instance, g_pPtkClipBoard, at start-up and deletes it at exit.
// Copying and cutting items arrive with the page editor; until then it
// holds nothing.
class CPtkClipBoard
{
public:
    CPtkClipBoard() = default;
    ~CPtkClipBoard() = default;

    CPtkClipBoard(const CPtkClipBoard&) = delete;
    CPtkClipBoard& operator=(const CPtkClipBoard&) = delete;
};

extern CPtkClipBoard* g_pPtkClipBoard;

#endif
