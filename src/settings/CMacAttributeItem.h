#ifndef BREVADO_SETTINGS_CMACATTRIBUTEITEM_H
#define BREVADO_SETTINGS_CMACATTRIBUTEITEM_H

class CCustomOpf;

// One default album setting in CMacAttributeSet, which owns its items and
// deletes them through this base. The setting kinds (reading and writing their
// text form, copying themselves into a document) derive from it.
class CMacAttributeItem
{
public:
    virtual ~CMacAttributeItem() = default;

    // Copies the default into a new album's document; a kind that has no
    // counterpart in the document leaves it as it is.
    virtual void ToOpf(CCustomOpf* /*document*/) {}

protected:
    CMacAttributeItem() = default;
    CMacAttributeItem(const CMacAttributeItem&) = default;
    CMacAttributeItem& operator=(const CMacAttributeItem&) = default;
};

#endif
