#ifndef BREVADO_SETTINGS_CMACIMAGENUMBER_H
#define BREVADO_SETTINGS_CMACIMAGENUMBER_H

#include "settings/CMacAttributeItem.h"

// The default number of page pictures the book view keeps
// ("image_number"): automatic (20) or a number. It lives only in the
// default set: albums do not take it.
class CMacImageNumber : public CMacAttributeItem
{
public:
    // Automatic gives 20; otherwise the number is kept as given.
    CMacImageNumber(bool automatic, int number);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
    // Holds the number in 10..50; the automatic flag stays.
    void setNumber(int number);

    bool m_Automatic = true;
    int m_Number = 20;
};

#endif
