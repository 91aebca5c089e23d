#ifndef BREVADO_SETTINGS_CMACPAGENUMBER_H
#define BREVADO_SETTINGS_CMACPAGENUMBER_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default style of the page-number label ("page_number"): the item is
// the text style itself, written like the file-name label's without the
// extension pair.
class CMacPageNumber : public CMacAttributeItem, public CTextType
{
public:
    CMacPageNumber(bool extensionMode, bool transparent, bool border, int backColour, int fontColour,
                   const QString& position, const QString& alignment);

    QString ToString() override;
    void FromString(QString& text) override;
    // Reads the pairs after "yes" off the front of text.
    void GetParam(QString& text);
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
};

#endif
