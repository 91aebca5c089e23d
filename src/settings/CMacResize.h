#ifndef BREVADO_SETTINGS_CMACRESIZE_H
#define BREVADO_SETTINGS_CMACRESIZE_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default resize setting ("resize"): the switch and an aspect ratio of
// two whole numbers, written "no", "yes" or "yes 4 3".
class CMacResize : public CMacAttributeItem, public CResize
{
public:
    CMacResize(bool resize, int first, int second);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    // Same switch and, where both name a ratio, the same whole quotient.
    bool IsEqualTo(CMacAttributeItem* other) override;
};

#endif
