/*
 * Holds each view once and, on a change of document or on destruction, takes itself off the old
 * document's list.
 */
#include "document/CViewdoc.h"

#include <QWidget>

#include "document/CCustomOpf.h"

// Only stores the pointer; unlike SetOpf, it does not call AddViewdoc.
CViewdoc::CViewdoc(CCustomOpf* document)
    : m_Opf(document)
{
}

CViewdoc::~CViewdoc()
{
    if (m_Opf != nullptr)
        m_Opf->RemoveViewdoc(this);
    m_Opf = nullptr;
}

int CViewdoc::AddView(QWidget* view)
{
    if (m_Views.contains(view))
        return 0;
    m_Views.append(view);
    return 1;
}

void CViewdoc::RemoveView(QWidget* view)
{
    // A widget that is not listed changes nothing.
    m_Views.removeOne(view);
}

void CViewdoc::BroadcastToViews(CCustomOpf* /*document*/, unsigned char /*message*/, int /*bits*/)
{
}

void CViewdoc::SetOpf(CCustomOpf* document)
{
    if (document == m_Opf)
        return;
    if (m_Opf != nullptr)
        m_Opf->RemoveViewdoc(this);
    m_Opf = document;
    // Null leaves this view document detached, in no new list.
    if (m_Opf != nullptr)
        m_Opf->AddViewdoc(this);
}
