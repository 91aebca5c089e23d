/*
 * Frees the album's setting items and copies new values into them, creating a page background slot
 * when it is first set and emptying it when it is set to null.
 */
#include "model/CBookSettings.h"

#include "model/CAttributeItem.h"

CBookSettings::~CBookSettings()
{
    delete m_BookInset;
    delete m_PageInset;
    delete m_BookBackgnd;
    delete m_PageBackgnd;
    delete m_RightPageBackgnd;
    delete m_CenterfoldPageBackgnd;
    delete m_Miscellaneous;
    delete m_BookBinder;
    delete m_Bookmark;
    delete m_Resize;
    delete m_PageNumber;
    delete m_FileName;
}

bool CBookSettings::SetAttribute(CAttributeItem* setting, CAttributeItem* value)
{
    if (setting == nullptr)
        return false;
    if (value == nullptr) {
        delete setting;
        return false;
    }
    setting->setAttribute(value);
    return true;
}

void CBookSettings::StoreBackground(CBackground*& setting, CBackground* value)
{
    if (setting == nullptr && value != nullptr)
        setting = new CBackground(eNo, 2, QStringLiteral(""), true);
    // SetAttribute gets a copy of the pointer, so it can delete the item but not clear the slot;
    // without this null the destructor would delete it again.
    if (!SetAttribute(setting, value))
        setting = nullptr;
}

void CBookSettings::setPageBackgnd(CBackground* value)
{
    StoreBackground(m_PageBackgnd, value);
}

void CBookSettings::setRightPageBackgnd(CBackground* value)
{
    StoreBackground(m_RightPageBackgnd, value);
}

void CBookSettings::setCenterfoldPageBackgnd(CBackground* value)
{
    StoreBackground(m_CenterfoldPageBackgnd, value);
}
