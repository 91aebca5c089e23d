#ifndef BREVADO_SETTINGS_CMACBOOKCOVER_H
#define BREVADO_SETTINGS_CMACBOOKCOVER_H

#include <QString>

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default look of a new album's covers, kept in the default set under
// "book_cover": for each cover a picture path, a tiled flag and a colour (2
// when the picture is used instead). The content provider reads it when it
// builds a new album or a folder album. Its text form for the settings file
// and its copying into a document come with the preferences.
class CMacBookCover : public CMacAttributeItem, public CBookCover
{
public:
    CMacBookCover(const QString& frontTexture, const QString& backTexture, bool frontTiled, bool backTiled,
                  int frontColour, int backColour)
        : CBookCover(eNo, frontTexture, backTexture, frontTiled, backTiled)
        , m_FrontColor(frontColour)
        , m_BackColor(backColour)
    {
    }

    int m_FrontColor = 2;
    int m_BackColor = 2;
};

#endif
