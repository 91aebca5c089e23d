#ifndef BREVADO_PTKPAGE_CPTKCLIPBOARD_H
#define BREVADO_PTKPAGE_CPTKCLIPBOARD_H

class CItem;

// The clipboard of free-form page items: it owns the item last copied or cut
// from a page and deletes it when it is replaced and when the clipboard goes.
// The entry function makes the one instance, g_pPtkClipBoard, at start-up and
// deletes it at exit; every user tests it for null first.
class CPtkClipBoard
{
public:
    CPtkClipBoard() = default;
    ~CPtkClipBoard();

    CPtkClipBoard(const CPtkClipBoard&) = delete;
    CPtkClipBoard& operator=(const CPtkClipBoard&) = delete;

    // Takes item (null empties the clipboard), deleting the one held before.
    void setCopiedItem(CItem* item);
    // The item held; still owned by the clipboard.
    CItem* getCopiedItem() const { return m_CopiedItem; }

    // Set while the held item came from a cut, so that the next paste
    // empties the clipboard; every copy clears it.
    void setCutMark(bool cut) { m_CutMark = cut; }
    bool getCutMark() const { return m_CutMark; }

private:
    CItem* m_CopiedItem = nullptr;
    bool m_CutMark = false;
};

extern CPtkClipBoard* g_pPtkClipBoard;

#endif
