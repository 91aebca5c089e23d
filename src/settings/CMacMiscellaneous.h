#ifndef BREVADO_SETTINGS_CMACMISCELLANEOUS_H
#define BREVADO_SETTINGS_CMACMISCELLANEOUS_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default book switches ("miscellaneous"): background music, flipping
// sound, open book, automatic flipping and window frame, with a free text.
// The music list is not part of the text form.
class CMacMiscellaneous : public CMacAttributeItem, public CMiscellaneous
{
public:
    CMacMiscellaneous(bool music, bool flipSound, bool openBook, bool autoFlip, bool windowFrame,
                      const QString& text);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
};

#endif
