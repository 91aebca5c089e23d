#ifndef BREVADO_KERNEL_CMACCURSOR_H
#define BREVADO_KERNEL_CMACCURSOR_H

#include <QCursor>
#include <QtGlobal>

// The process-wide cursor state. main makes it with CMacCursor::CreateState()
// after start-up and removes it with DestroyState() at exit.
struct CCursorState
{
    // While non-zero, SetCursor and UnsetCursor leave the cursor alone.
    qint32 m_Hold = 0;
    // The id of the cursor now shown; 0 while the standard arrow is shown.
    qint32 m_Id = 0;
    // The cursor SetCursor fetched last; UnsetCursor leaves it as it is.
    QCursor m_Shown;
};

// Shows one of the program's cursors, chosen by number, over the whole program
// and puts the standard arrow back. Static only: the state lives in m_Cursor,
// and both operations do nothing while there is none. GUI thread only.
// The cursor pictures are read from "System/Cursors/" in the current folder;
// a picture that is missing is replaced by a standard cursor shape.
class CMacCursor
{
public:
    // The theme cursor shown over a page and over the canvas window.
    static constexpr int kPageCursor = -19687;
    // The theme cursors the page editor shows over items and their resize
    // handles, and the annotation editor over its text, its border and its
    // resize corner.
    static constexpr int kThemeArrowCursor = 0;
    static constexpr int kThemeIBeamCursor = 4;
    static constexpr int kThemePointingHandCursor = 10;
    static constexpr int kThemeResizeLeftRightCursor = 17;

    CMacCursor() = delete;

    // Shows cursor id unless it is shown already. Ids no cursor is known by show the arrow.
    static void SetCursor(int id);
    // Shows the standard arrow again: the program's normal cursors take over.
    static void UnsetCursor();

    // Makes the state when there is none yet and clears its hold flag.
    static void CreateState();
    // Deletes the state; it does not touch the cursor on screen.
    static void DestroyState();

    static CCursorState* m_Cursor;
};

#endif
