#ifndef BREVADO_SETTINGS_CMACINSERTNEWPAGE_H
#define BREVADO_SETTINGS_CMACINSERTNEWPAGE_H

#include "settings/CMacAttributeItem.h"

// The default insert-new-page switch ("INSERT_NEW_PAGE", in capitals). It
// lives only in the default set: albums do not keep it.
class CMacInsertNewPage : public CMacAttributeItem
{
public:
    explicit CMacInsertNewPage(bool insert);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;

    bool m_Insert = false;
};

#endif
