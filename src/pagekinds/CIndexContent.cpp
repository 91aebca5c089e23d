#include "pagekinds/CIndexContent.h"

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
    std::vector<char16_t> keys(static_cast<size_t>(count));
    std::vector<IContent*> listed(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        listed[size_t(i)] = m_MirrorList.at(i);
        keys[size_t(i)] = SortKey(listed[size_t(i)]).unicode();
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        char16_t least = keys[i];
        for (size_t j = i + 1; j < keys.size(); ++j) {
            if (keys[j] < least) {
                std::swap(keys[i], keys[j]);
                std::swap(listed[i], listed[j]);
                least = keys[i];
            }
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
        const char16_t key = keys[size_t(i)];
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
