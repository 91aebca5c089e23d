/*
 * Hands the shared default set to new albums and reads the cover look from it, looking at
 * s_DefaultAttributeSet afresh on each call.
 */
#include "settings/CAlbumDefaults.h"

#include <QObject>

#include "document/CFlipdoc.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CMacBookCover.h"

void CAlbumDefaults::StartAlbum(QObject* viewDocument)
{
    if (s_DefaultAttributeSet == nullptr)
        return;
    const auto* flipdoc = qobject_cast<CFlipdoc*>(viewDocument);
    // A view document of another class leads to null here, and Save then copies nothing.
    s_DefaultAttributeSet->Save(flipdoc != nullptr ? flipdoc->m_Opf : nullptr);
}

bool CAlbumDefaults::CoverLook(bool front, QString* picture, int* colour) const
{
    const auto* cover = s_DefaultAttributeSet != nullptr
                            ? dynamic_cast<const CMacBookCover*>(s_DefaultAttributeSet->getValue(QStringLiteral("book_cover")))
                            : nullptr;
    // On false, picture and colour are left untouched.
    if (cover == nullptr)
        return false;
    *picture = front ? cover->m_FrontPicture : cover->m_BackPicture;
    *colour = front ? cover->m_FrontColor : cover->m_BackColor;
    return true;
}
