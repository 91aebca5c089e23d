#ifndef BREVADO_SETTINGS_CMACBACKGROUND_H
#define BREVADO_SETTINGS_CMACBACKGROUND_H

#include <QString>

#include "model/CAttributeItem.h"
#include "settings/CMacAttributeItem.h"

// One default background: the book's ("BOOK_BACKGROUND") or the left,
// right or centerfold pages' ("PAGE_BACKGROUND", "right_page_background",
// "centerfold_page_background"); its name says which. Written "color: " and
// a colour, or "tiled:no texture: " and a picture path.
class CMacBackground : public CMacAttributeItem, public CBackground
{
public:
    // Stored as given, the colour too; the name starts empty.
    CMacBackground(int colour, const QString& texture, bool tiled);

    QString ToString() override;
    void FromString(QString& text) override;
    void ToOpf(CCustomOpf* document) override;
    void FromOpf(CCustomOpf* document) override;
    bool IsEqualTo(CMacAttributeItem* other) override;

    QString m_Name;
};

#endif
