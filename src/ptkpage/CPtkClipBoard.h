#ifndef BREVADO_PTKPAGE_CPTKCLIPBOARD_H
#define BREVADO_PTKPAGE_CPTKCLIPBOARD_H

#include <QPoint>

class CItem;
class QWidget;

// The clipboard of free-form page items. It owns the item last copied or cut
// from a page, and the copy of an item being dragged across the spread onto
// the facing page (the cross-page selection); each is deleted when replaced
// and when the clipboard goes. Only a marker text reaches the system
// clipboard. The entry function makes the one instance, g_pPtkClipBoard, at
// start-up and deletes it at exit; every user tests it for null first.
//
// An editor may point at a held item (the cross-page selection is the
// dragging editor's selected item); items are QObjects, so it holds them by
// QPointer and sees a replaced one vanish.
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

    // The same for the item carried across the spread.
    void setCrossPageSelection(CItem* item);
    CItem* getCrossPageSelection() const { return m_CrossPageSelection; }

    // Set while the held item came from a cut, so that the next paste
    // empties the clipboard; every copy clears it.
    void setCutMark(bool cut) { m_CutMark = cut; }
    bool getCutMark() const { return m_CutMark; }

    // Whether p, in page's own coordinates, lies on page (edges included);
    // false for a null page.
    static bool CheckIfInPage(const QWidget* page, QPoint p);
    // Whether p, in the coordinates of sibling's parent (the book view), lies
    // on sibling (edges included); false when either widget is null.
    static bool CheckMoveToSibling(const QWidget* current, const QWidget* sibling, QPoint p);

private:
    // Puts item in place of held and deletes the old one.
    static void replace(CItem*& held, CItem* item);

    CItem* m_CopiedItem = nullptr;
    CItem* m_CrossPageSelection = nullptr;
    bool m_CutMark = false;
};

extern CPtkClipBoard* g_pPtkClipBoard;

#endif
