#include "document/CViewdoc.h"

CViewdoc::CViewdoc(CCustomOpf* document)
    : m_Opf(document)
{
}

CViewdoc::~CViewdoc() = default;
