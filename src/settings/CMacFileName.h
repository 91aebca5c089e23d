#ifndef BREVADO_SETTINGS_CMACFILENAME_H
#define BREVADO_SETTINGS_CMACFILENAME_H

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// The default style of the file-name label ("file_name"): the item is the
// text style itself. Its form is "file_name no", or "file_name yes" and the
// style's "key:value" pairs.
class CMacFileName : public CMacAttributeItem, public CTextType
{
public:
    CMacFileName(int extensionMode, bool transparent, bool border, int backColour, int fontColour,
                 const QString& position, const QString& alignment);

    QString ToString() override;
    void FromString(QString& text) override;
    // Reads the pairs after "yes" off the front of text.
    void GetParam(QString& text);
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;
};

#endif
