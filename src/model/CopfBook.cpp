/*
 * Stores one album package as a map of named values, a list of pages and a list of resource
 * records, and owns all three. CopfFile fills them when it reads a package and walks them when it
 * writes one. Pages hold bare pointers into the record list, so the two lists are emptied and
 * swapped together. Lookups that find nothing answer null instead of adding an entry.
 */
#include "model/CopfBook.h"

#include <utility>

namespace {

// A missing attribute reads as a null string, which callers tell apart from
// a present, empty one.
QString valueText(const QMap<QString, CItemAttr>& attributes, const QString& name)
{
    const auto it = attributes.constFind(name);
    return it == attributes.constEnd() ? QString() : it->m_Value;
}

} // namespace

// ---- CopfBook ----

CopfBook::CopfBook() = default;

CopfBook::~CopfBook()
{
    m_Attributes.clear();
    // The exchange empties the member first, so the list holds no deleted pages while qDeleteAll
    // runs.
    qDeleteAll(std::exchange(m_Pages, {}));
    qDeleteAll(std::exchange(m_Resources, {}));
}

CopfPage* CopfBook::newOpfPage(int index)
{
    auto* page = new CopfPage;
    // An index equal to the size also appends: with 3 pages, 3 goes to the end and 2 before the
    // last.
    if (index < 0 || index >= m_Pages.size())
        m_Pages.append(page);
    else
        m_Pages.insert(index, page);
    return page;
}

void CopfBook::Init()
{
    // The pages' record pointers dangle until the pages go too; CopfPage's defaulted destructor
    // does not follow them.
    qDeleteAll(std::exchange(m_Resources, {}));
    m_Attributes.clear();
    qDeleteAll(std::exchange(m_Pages, {}));
}

void CopfBook::SwapModel(CopfBook& other)
{
    // Only the containers change hands, so page and record pointers stay valid but now belong to
    // the other book.
    m_Resources.swap(other.m_Resources);
    m_Pages.swap(other.m_Pages);
    m_Attributes.swap(other.m_Attributes);
}

CResourceItem* CopfBook::setResource(const QString& id, const QString& href, const QString& mediaType)
{
    auto* record = new CResourceItem(eNo);
    record->m_Id = id;
    record->m_Href = href;
    record->m_MediaType = mediaType;
    m_Resources.append(record);
    return record;
}

CResourceItem* CopfBook::getResource(const QString& id) const
{
    // Ids are not checked for duplicates when records are added, so the earliest match wins.
    for (CResourceItem* record : m_Resources) {
        if (record->m_Id == id)
            return record;
    }
    return nullptr;
}

void CopfBook::setAttribute(const QString& name, const QString& value)
{
    const auto it = m_Attributes.find(name);
    if (it != m_Attributes.end()) {
        // Changed in place, so items survive: a name set twice, with one item added after each,
        // ends with the second text and both items.
        it->m_Value = value;
        return;
    }
    CItemAttr added(eNo);
    added.m_Value = value;
    m_Attributes.insert(name, added);
}

void CopfBook::setAttribute(const QString& name, CItemAttr* value)
{
    if (value == nullptr)
        return;
    // Copied member by member: setAttribute on a fresh item would do the
    // same but skips a value given as its own source.
    CItemAttr copy(value->m_YesNo);
    copy.m_Value = value->m_Value;
    copy.m_Items = value->m_Items;
    // The copy is complete by now, so value may point at the very entry this replaces.
    m_Attributes.insert(name, copy);
}

void CopfBook::setOpfBookValue(const QString& name, const QString& value)
{
    setAttribute(name, value);
}

void CopfBook::AddItemAttr(const QString& name, const QString& href)
{
    // The value must be set before its items are added, as ParseMetadata does.
    const auto it = m_Attributes.find(name);
    if (it != m_Attributes.end())
        it->m_Items.append(href);
}

void CopfBook::RemoveAllItemAttr(const QString& name)
{
    const auto it = m_Attributes.find(name);
    if (it != m_Attributes.end())
        it->m_Items.clear();
}

CItemAttr* CopfBook::getAttribute(const QString& name)
{
    const auto it = m_Attributes.find(name);
    return it == m_Attributes.end() ? nullptr : &it.value();
}

// ---- CopfPage ----

CopfPage::CopfPage() = default;

CopfPage::~CopfPage() = default;

bool CopfPage::Supported(const QString& name) const
{
    return name == QLatin1String("IOpfPage") || IOpfPage::Supported(name);
}

QString CopfPage::getId() const
{
    return valueText(m_Attributes, OpfItemAttribute::Id);
}

QString CopfPage::getHref() const
{
    return valueText(m_Attributes, OpfItemAttribute::Href);
}

QString CopfPage::getMediaType() const
{
    return valueText(m_Attributes, OpfItemAttribute::MediaType);
}

QString CopfPage::getResourceFile() const
{
    // No record gives an empty string that is not null, unlike a missing attribute in getHref.
    return m_ResourceFile != nullptr ? m_ResourceFile->m_Href : QStringLiteral("");
}

QString CopfPage::getMusicFile() const
{
    return m_MusicFile != nullptr ? m_MusicFile->m_Href : QStringLiteral("");
}

CItemAttr* CopfPage::getAttribute(const QString& name)
{
    const auto it = m_Attributes.find(name);
    return it == m_Attributes.end() ? nullptr : &it.value();
}
