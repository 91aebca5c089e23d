#ifndef BREVADO_SETTINGS_CMACATTRIBUTESET_H
#define BREVADO_SETTINGS_CMACATTRIBUTESET_H

#include <QHash>
#include <QString>

class CCustomOpf;
class CMacAttributeItem;

// The program-wide default album settings: eighteen setting items under
// their keys, owned by the set. The entry function makes the one set,
// s_DefaultAttributeSet, resets it at start-up and deletes it at exit; the
// file commands reset it before an album is opened or made, and every new
// album document is started from it with Save.
class CMacAttributeSet
{
public:
    CMacAttributeSet() = default;
    ~CMacAttributeSet();

    CMacAttributeSet(const CMacAttributeSet&) = delete;
    CMacAttributeSet& operator=(const CMacAttributeSet&) = delete;

    // Deletes every item.
    void Clear();
    // The item under key, or null; valid until that item is replaced or the
    // set is cleared, reset or deleted.
    CMacAttributeItem* getValue(const QString& key) const { return m_Items.value(key, nullptr); }
    // The set owns item from now on; an item already under key is deleted.
    void setValue(const QString& key, CMacAttributeItem* item);
    // Deletes the item under key, if any.
    void Remove(const QString& key);
    int count() const { return int(m_Items.size()); }

    // Rebuilds the eighteen items from their built-in values and section
    // "Options" of the settings file.
    void Reset();
    // Puts under key a background item of that name from its stored value,
    // falling back to the built-in picture at defaultPicture.
    void SetBackground(const QString& stored, const QString& defaultPicture, int colour, const QString& name,
                       const QString& key);
    // Copies the items, in their fixed order, into the album document.
    void Save(CCustomOpf* document);
    // Takes the same items, in the same order, back from the album document.
    void ResetFromOPF(CCustomOpf* document);

private:
    // Puts item under key and lets it read its stored value, if any.
    void AddStored(const QString& key, CMacAttributeItem* item, const QString& file);
    void AddBackground(const QString& key, const QString& name, const QString& picture, const QString& file);
    // The fixed order of Save and ResetFromOPF.
    static const QStringList& CopiedKeys();

    QHash<QString, CMacAttributeItem*> m_Items;
};

extern CMacAttributeSet* s_DefaultAttributeSet;

#endif
