#include "document/CFlipdoc.h"

#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "model/CAttributeItem.h"

CFlipdoc::CFlipdoc(CCustomOpf* document)
    : CViewdoc(document)
    , m_BookInset(new CBookInset(eNo, 0.025, 0.05, 0.03))
    , m_PageInset(new CPageInset(eNo, 0.05, 0.08, 0.03, 0.03, false))
    , m_BookBackgnd(new CBackground(eNo, 2, QStringLiteral(""), true))
    , m_PageNumber(new CTextType(eNo))
    , m_FileName(new CTextType(eNo))
    , m_PageBackgroundMgr(new CPageBackgroundMgr())
{
    m_PageNumber->m_Shown = true;
    m_FileName->m_Shown = false;
    m_FileName->m_Position = QStringLiteral("top");
}

CFlipdoc::~CFlipdoc()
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
    delete m_PageBackgroundMgr;
    delete m_Geometry;
}

bool CFlipdoc::SetAttribute(CAttributeItem* setting, CAttributeItem* value)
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

void CFlipdoc::setPageBackgnd(CBackground* value)
{
    SetPageBackground(m_PageBackgnd, value,
                      m_PageBackgroundMgr ? m_PageBackgroundMgr->m_LeftDefault : nullptr);
}

void CFlipdoc::setRightPageBackgnd(CBackground* value)
{
    SetPageBackground(m_RightPageBackgnd, value,
                      m_PageBackgroundMgr ? m_PageBackgroundMgr->m_RightDefault : nullptr);
}

void CFlipdoc::setCenterfoldPageBackgnd(CBackground* value)
{
    SetPageBackground(m_CenterfoldPageBackgnd, value,
                      m_PageBackgroundMgr ? m_PageBackgroundMgr->m_CenterfoldDefault : nullptr);
}

void CFlipdoc::SetPageBackground(CBackground*& setting, CBackground* value,
                                 CPageBackground* pageDefault)
{
    if (setting == nullptr && value != nullptr)
        setting = new CBackground(eNo, 2, QStringLiteral(""), true);
    if (!SetAttribute(setting, value))
        setting = nullptr;
    // Only the generation: the default's picture itself is still good.
    if (pageDefault != nullptr)
        ++pageDefault->m_Generation;
}
