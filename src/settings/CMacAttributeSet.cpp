#include "settings/CMacAttributeSet.h"

#include <utility>

#include "settings/CMacAttributeItem.h"

CMacAttributeSet* s_DefaultAttributeSet = nullptr;

CMacAttributeSet::~CMacAttributeSet()
{
    clear();
}

void CMacAttributeSet::Reset()
{
    clear();
}

void CMacAttributeSet::Save(CCustomOpf* document)
{
    for (CMacAttributeItem* item : std::as_const(m_Items))
        item->ToOpf(document);
}

void CMacAttributeSet::insert(const QString& name, CMacAttributeItem* item)
{
    CMacAttributeItem*& slot = m_Items[name];
    if (slot != item)
        delete std::exchange(slot, item);
}

bool CMacAttributeSet::remove(const QString& name)
{
    const auto it = m_Items.constFind(name);
    if (it == m_Items.constEnd())
        return false;
    CMacAttributeItem* item = it.value();
    m_Items.erase(it);
    delete item;
    return true;
}

void CMacAttributeSet::clear()
{
    const QHash<QString, CMacAttributeItem*> items = std::exchange(m_Items, {});
    qDeleteAll(items);
}
