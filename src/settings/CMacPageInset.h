#ifndef BREVADO_SETTINGS_CMACPAGEINSET_H
#define BREVADO_SETTINGS_CMACPAGEINSET_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default page margins ("page_inset"): top, bottom, inner and outer as
// fractions of the page, held in 0.02..0.25, with a switch that only this
// item writes, reads and copies.
class CMacPageInset : public CMacAttributeItem, public CPageInset
{
public:
    CMacPageInset(double top, double bottom, double inner, double outer, bool insetSwitch);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
};

#endif
