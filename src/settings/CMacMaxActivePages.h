#ifndef BREVADO_SETTINGS_CMACMAXACTIVEPAGES_H
#define BREVADO_SETTINGS_CMACMAXACTIVEPAGES_H

#include "settings/CMacAttributeItem.h"

// The default number of page widgets the book view keeps
// ("max_active_pages"): automatic (6) or a number. It lives only in the
// default set: albums do not take it.
class CMacMaxActivePages : public CMacAttributeItem
{
public:
    // Automatic gives 6; otherwise the number is kept as given.
    CMacMaxActivePages(bool automatic, int number);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
    // Holds the number in 6..10; the automatic flag stays.
    void SetValue(int number);

    bool m_Automatic = true;
    int m_Number = 6;
};

#endif
