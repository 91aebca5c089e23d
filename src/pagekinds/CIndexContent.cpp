#include "pagekinds/CIndexContent.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include <QFont>
#include <QFontMetrics>

#include "model/IContent.h"
#include "pagekinds/CIdxObject.h"

namespace {

// Every column but the first page's starts this far down.
constexpr int indexColumnTop = 24;
// Below each line and under the title band.
constexpr int indexGap = 12;

// The smallest of every aligned run of keys, for finding the next key below a
// bound in logarithmic time.
class IndexMinTree
{
public:
    explicit IndexMinTree(const std::vector<int>& keys) : m_Count(int(keys.size()))
    {
        while (m_Leaves < m_Count)
            m_Leaves *= 2;
        m_Min.assign(size_t(2 * m_Leaves), std::numeric_limits<int>::max());
        for (int i = 0; i < m_Count; ++i)
            m_Min[size_t(m_Leaves + i)] = keys[size_t(i)];
        for (int node = m_Leaves - 1; node > 0; --node)
            m_Min[size_t(node)] = std::min(m_Min[size_t(2 * node)], m_Min[size_t(2 * node + 1)]);
    }

    void Set(int index, int key)
    {
        int node = m_Leaves + index;
        m_Min[size_t(node)] = key;
        for (node /= 2; node > 0; node /= 2) {
            const int least = std::min(m_Min[size_t(2 * node)], m_Min[size_t(2 * node + 1)]);
            if (m_Min[size_t(node)] == least)
                break;
            m_Min[size_t(node)] = least;
        }
    }

    // The first index from on whose key is below bound; -1 for none. It
    // climbs from the start instead of descending from the root, since the
    // next smaller key is mostly near.
    int FirstBelow(int from, int bound) const
    {
        if (from >= m_Count)
            return -1;
        int node = m_Leaves + from;
        if (m_Min[size_t(node)] >= bound) {
            for (;;) {
                if (node % 2 == 0 && m_Min[size_t(node + 1)] < bound) {
                    ++node;
                    break;
                }
                node /= 2;
                if (node <= 1)
                    return -1;
            }
            while (node < m_Leaves) {
                node *= 2;
                if (m_Min[size_t(node)] >= bound)
                    ++node;
            }
        }
        return node - m_Leaves;
    }

private:
    int m_Count;
    int m_Leaves = 1;
    std::vector<int> m_Min;
};

} // namespace

CIndexContent::CIndexContent(const QString& name, const QString& context, const QString& url,
                             const QString& mediaType, const QString& extra, IPluginPageFactory* factory)
    : CIdxContent(name, context, url, mediaType, extra, factory)
{
    QFont font;
    m_Le = CIdxObject::GetStrRect(QStringLiteral("H"), 25, font).height();
    // Without a "System" family the font matcher substitutes one.
    const QFont heading(QStringLiteral("System"), 18, QFont::Normal, false);
    const QRect letter = QFontMetrics(heading).boundingRect(QRect(0, 0, 40, 70), 0x801, QStringLiteral("H"));
    m_Hh = letter.height();
    m_Wh = letter.width();
    m_CountedWidth = 0;
    m_CountedHeight = 0;
}

CIndexContent::~CIndexContent()
{
    qDeleteAll(std::exchange(m_Items, {}));
}

QChar CIndexContent::SortKey(IContent* content)
{
    const QString name = content != nullptr ? content->Name() : QString();
    return name.isEmpty() ? QChar() : name.at(0).toUpper();
}

int CIndexContent::GetNumPages(int width, int height)
{
    if (width != m_CountedWidth || height != m_CountedHeight) {
        // Page widgets of the old size hold lines laid out for it.
        FlushPages();
        m_CountedWidth = width;
        m_CountedHeight = height;
    }
    m_ColW = width / 2 - 1;
    // Names and order may have changed since the last numbering.
    SortContent();
    return m_PageCount;
}

void CIndexContent::SortContent()
{
    // Each key is taken once; the exchange sort then moves keys and
    // contents together, so its order, unstable as it is, stays the same.
    const int count = int(m_MirrorList.size());
    std::vector<int> keys(static_cast<size_t>(count));
    std::vector<IContent*> listed(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        listed[size_t(i)] = m_MirrorList.at(i);
        keys[size_t(i)] = SortKey(listed[size_t(i)]).unicode();
    }
    // The exchange sort compares the key at i with every later one and
    // swaps on each smaller key it meets. Only those meetings change
    // anything, so a tree of minimums jumps from one to the next instead of
    // comparing every pair: the same swaps in the same order.
    IndexMinTree tree(keys);
    for (int i = 0; i < count; ++i) {
        int j = tree.FirstBelow(i + 1, keys[size_t(i)]);
        while (j >= 0) {
            std::swap(keys[size_t(i)], keys[size_t(j)]);
            std::swap(listed[size_t(i)], listed[size_t(j)]);
            // Position i is never looked at again; j now holds the larger key.
            tree.Set(j, keys[size_t(j)]);
            j = tree.FirstBelow(j + 1, keys[size_t(i)]);
        }
    }
    for (int i = 0; i < count; ++i)
        m_MirrorList[i] = listed[size_t(i)];

    qDeleteAll(std::exchange(m_Items, {}));
    const int height = m_CountedHeight;
    int y = m_Hh + indexGap;
    int page = 0;
    int left = 1;
    bool firstPage = true;
    char16_t previous = 0;
    const auto moveColumn = [&]() {
        if (left != 0) {
            left = 0;
            y = firstPage ? m_Hh + indexGap : indexColumnTop;
            firstPage = false;
        } else {
            left = 1;
            ++page;
            y = indexColumnTop;
        }
    };
    const auto place = [&](int letter, const QString& name, int child) {
        auto* item = new CPageItem;
        item->m_Page = page;
        item->m_Left = left;
        item->m_y = y;
        item->m_Letter = letter;
        item->m_Name = name;
        item->m_Child = child;
        m_Items.append(item);
    };
    for (int i = 0; i < count; ++i) {
        const char16_t key = char16_t(keys[size_t(i)]);
        if (key != previous) {
            if (y + m_Hh + indexGap >= height)
                moveColumn();
            // The whole code: headings beyond Latin-1 show their own letter.
            place(int(key), QString(), -1);
            y += m_Hh;
        }
        if (y + m_Le + indexGap >= height)
            moveColumn();
        place(-1, listed[size_t(i)] != nullptr ? listed[size_t(i)]->Name() : QString(), i);
        y += m_Le + indexGap;
        previous = key;
    }
    m_PageCount = page + 1;
}
