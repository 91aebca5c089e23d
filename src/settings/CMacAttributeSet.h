#ifndef BREVADO_SETTINGS_CMACATTRIBUTESET_H
#define BREVADO_SETTINGS_CMACATTRIBUTESET_H

#include <QHash>
#include <QString>

class CCustomOpf;
class CMacAttributeItem;

// The program-wide default album settings: a dictionary from setting name to
// item that owns and deletes its items. The entry function makes the one set,
// s_DefaultAttributeSet, resets it at start-up and deletes it at exit.
// Reset only empties it for now; the built-in settings and section "Options"
// of the settings file come with the book settings.
class CMacAttributeSet
{
public:
    CMacAttributeSet() = default;
    ~CMacAttributeSet();

    CMacAttributeSet(const CMacAttributeSet&) = delete;
    CMacAttributeSet& operator=(const CMacAttributeSet&) = delete;

    void Reset();
    // Starts an album document from the defaults: every item copies itself in.
    void Save(CCustomOpf* document);

    // The set owns item from now on; an item already under name is deleted.
    void insert(const QString& name, CMacAttributeItem* item);
    CMacAttributeItem* find(const QString& name) const { return m_Items.value(name, nullptr); }
    // The item under a setting key, or null.
    CMacAttributeItem* getValue(const QString& key) const { return find(key); }
    // Deletes the item under name; answers whether there was one.
    bool remove(const QString& name);
    int count() const { return int(m_Items.size()); }
    // Deletes every item.
    void clear();

private:
    QHash<QString, CMacAttributeItem*> m_Items;
};

extern CMacAttributeSet* s_DefaultAttributeSet;

#endif
