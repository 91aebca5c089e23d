#include "pagekinds/CIndexContent.h"

#include <algorithm>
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
// Keys the sort's scan passes over at once.
constexpr size_t indexScanBlock = 32;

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
    // Keys are kept as signed 16-bit values, shifted so that they compare
    // as the characters do, which lets the scan below use signed minimums.
    const int count = int(m_MirrorList.size());
    std::vector<qint16> keys(static_cast<size_t>(count));
    std::vector<IContent*> listed(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        listed[size_t(i)] = m_MirrorList.at(i);
        keys[size_t(i)] = qint16(SortKey(listed[size_t(i)]).unicode() ^ 0x8000u);
    }
    const size_t total = keys.size();
    for (size_t i = 0; i < total; ++i) {
        qint16 least = keys[i];
        size_t j = i + 1;
        while (j < total) {
            // Most stretches hold no smaller key: their minimum says so
            // without a branch per key.
            if (j + indexScanBlock <= total) {
                qint16 lowest = keys[j];
                for (size_t k = 1; k < indexScanBlock; ++k)
                    lowest = std::min(lowest, keys[j + k]);
                if (lowest >= least) {
                    j += indexScanBlock;
                    continue;
                }
            }
            if (keys[j] < least) {
                std::swap(keys[i], keys[j]);
                std::swap(listed[i], listed[j]);
                least = keys[i];
            }
            ++j;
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
        const char16_t key = char16_t(quint16(keys[size_t(i)]) ^ 0x8000u);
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
