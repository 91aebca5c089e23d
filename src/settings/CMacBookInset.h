#ifndef BREVADO_SETTINGS_CMACBOOKINSET_H
#define BREVADO_SETTINGS_CMACBOOKINSET_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default book margins ("book_inset"): top, bottom and side as
// fractions of the page, held in 0..0.2.
class CMacBookInset : public CMacAttributeItem, public CBookInset
{
public:
    CMacBookInset(double top, double bottom, double side);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
};

#endif
