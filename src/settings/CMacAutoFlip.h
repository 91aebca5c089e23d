#ifndef BREVADO_SETTINGS_CMACAUTOFLIP_H
#define BREVADO_SETTINGS_CMACAUTOFLIP_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default of automatic flipping ("autoflip"): the switch, the direction
// (0 manual, 1 forward, 2 backward), the action at the end of the book (0
// stop, 1 repeat, 2 reverse) and the interval in milliseconds. The
// automatic-flipping options change its fields in place and write it back.
class CMacAutoFlip : public CMacAttributeItem, private CAttributeItem
{
public:
    // Stored as given.
    CMacAutoFlip(bool on, int direction, int endAction, int interval);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;

    bool m_On = false;
    int m_Direction = 1;
    int m_EndAction = 2;
    int m_Interval = 3000;
};

#endif
