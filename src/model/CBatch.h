#ifndef BREVADO_MODEL_CBATCH_H
#define BREVADO_MODEL_CBATCH_H

#include <QList>

class IContent;

// The page selection the page commands work on, shared program-wide: the
// batch-selected pages, the cut and the copied pages, and the page a command
// applies to. The lists do not hold their contents.
class CBatch
{
public:
    static QList<IContent*> m_BatchSelected;
    static QList<IContent*> m_CutList;
    static QList<IContent*> m_CopyList;
    // Null when no page is selected.
    static IContent* m_CurSelectedContent;

    // All four emptied.
    static void Clear();
};

#endif
