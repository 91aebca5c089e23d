/*
 * Follows a document's pointers to its view document or cover contents, giving null when a link on
 * the way is missing.
 */
#include "settings/SettingDocument.h"

#include "document/CBookCoverOpf.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "model/CContent.h"

CFlipdoc* ViewDocumentOf(CCustomOpf* document)
{
    return document != nullptr ? document->GetFlipdoc() : nullptr;
}

CContent* CoverContentOf(CFlipdoc* viewDocument, bool front)
{
    // The cast also yields null for an m_Opf of another type.
    const auto* album = viewDocument != nullptr ? dynamic_cast<CBookCoverOpf*>(viewDocument->m_Opf) : nullptr;
    if (album == nullptr)
        return nullptr;
    return CContent::FromInterface(front ? album->GetFrontCover() : album->GetBackCover());
}
