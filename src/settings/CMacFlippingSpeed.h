#ifndef BREVADO_SETTINGS_CMACFLIPPINGSPEED_H
#define BREVADO_SETTINGS_CMACFLIPPINGSPEED_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default page-turning speed ("flip_speed"): minimum, default and
// maximum, each held in 0..100. A new album takes the default speed.
class CMacFlippingSpeed : public CMacAttributeItem, public CFlippingSpeed
{
public:
    CMacFlippingSpeed(int minimum, int defaultSpeed, int maximum);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
};

#endif
