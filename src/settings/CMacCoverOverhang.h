#ifndef BREVADO_SETTINGS_CMACCOVEROVERHANG_H
#define BREVADO_SETTINGS_CMACCOVEROVERHANG_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default cover overhang ("cover_overhang_size"), held in 0..10. It
// lives only in the default set: albums do not take it.
class CMacCoverOverhang : public CMacAttributeItem, public CCoverOverhang
{
public:
    explicit CMacCoverOverhang(int size);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
};

#endif
