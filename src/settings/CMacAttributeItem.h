#ifndef BREVADO_SETTINGS_CMACATTRIBUTEITEM_H
#define BREVADO_SETTINGS_CMACATTRIBUTEITEM_H

#include <QString>

class CCustomOpf;

// One default album setting in CMacAttributeSet, which owns its items and
// deletes them whole through this base. A setting kind derives from it (and
// mostly from its book setting value too): it writes and reads its one-line
// text form of section "Options" and copies itself into and out of an album
// document.
class CMacAttributeItem
{
public:
    virtual ~CMacAttributeItem() = default;

    virtual QString ToString() = 0;
    // Reads a text form; the caller's text is left as it is.
    virtual void FromString(QString& text) = 0;
    // Copy into and out of the album document's view document; nothing
    // happens without a document or view document.
    virtual void ToOpf(CCustomOpf* document) = 0;
    virtual void FromOpf(CCustomOpf* document) = 0;
    // Whether other is an item of the same kind holding the same value; null
    // and items of other kinds are never equal.
    virtual bool IsEqualTo(CMacAttributeItem* other) = 0;

    // Takes the next token off the front of text: leading blanks (space,
    // tab, CR, LF) go first; the token runs to the next blank, or with a
    // delimiter to its first character, and that one ending character is
    // dropped too. Without any token left, text becomes empty.
    static QString NextToken(QString& text, const QString& delimiter);
    // Writes the text form under key in section of the settings file;
    // answers whether it was written (the item keeps its value either way).
    bool SaveToIniFile(const QString& section, const QString& key);

protected:
    CMacAttributeItem() = default;
    CMacAttributeItem(const CMacAttributeItem&) = default;
    CMacAttributeItem& operator=(const CMacAttributeItem&) = default;
};

#endif
