#ifndef BREVADO_SETTINGS_CMACBOOKBINDER_H
#define BREVADO_SETTINGS_CMACBOOKBINDER_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default binder rings ("book_binder"): their number and a ring-type
// text, written "numrings: 2 ringtype: Gold".
class CMacBookBinder : public CMacAttributeItem, public CBookBinder
{
public:
    CMacBookBinder(int rings, const QString& ringType);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
};

#endif
