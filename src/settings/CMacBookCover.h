#ifndef BREVADO_SETTINGS_CMACBOOKCOVER_H
#define BREVADO_SETTINGS_CMACBOOKCOVER_H

#include <QString>

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default look of a new album's covers ("book_cover"): for each cover a
// picture path, a tiled flag and a colour (2 when the picture is used
// instead). The content provider reads it when it builds a new album or a
// folder album; its form is the six fields joined by "|".
class CMacBookCover : public CMacAttributeItem, public CBookCover
{
public:
    // Stored as given.
    CMacBookCover(const QString& frontTexture, const QString& backTexture, bool frontTiled, bool backTiled,
                  int frontColour, int backColour);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    // Compares the two picture paths only.
    bool IsEqualTo(CMacAttributeItem* other) override;

    int m_FrontColor = 2;
    int m_BackColor = 2;
};

#endif
