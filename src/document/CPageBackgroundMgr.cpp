/*
 * Keeps one shared object for each distinct set of page background settings. A page's settings
 * become a four-item key, which the base class hands to Matches and, when nothing fits, to
 * CreateResource; a page without settings of its own gets one of three defaults. The defaults are
 * changed in place, so holders keep their pointers and can tell a change by the generation number.
 * Changes of settings and sizes take the pool's lock, the same one under which PrepareImage
 * paints.
 */
#include "document/CPageBackgroundMgr.h"

#include <initializer_list>
#include <utility>

#include <QDir>
#include <QMutexLocker>

#include "Kernel/FileImageServices.h"
#include "document/CPageBackground.h"
#include "document/IBackgroundPictures.h"
#include "model/CContent.h"
#include "model/CGeometry.h"

namespace {

const QString kTrue = QStringLiteral("TRUE");
const QString kFalse = QStringLiteral("FALSE");
const QString kNotAColor = QStringLiteral("NOTACOLOR");

// The defaults' counts start this high, so no hand-over brings one down to
// the pool's own reference.
constexpr qint32 kDefaultBias = 1000;

// The working directory is read at each call, so the constructor and a later reset each use the
// one current at that moment.
QString builtInPath(const char* name)
{
    return MakeFullPath(QString::fromLatin1(name), QDir::currentPath());
}

const char* const kLeftName = "System/LeftPage.jpg";
const char* const kRightName = "System/RightPage.jpg";
const char* const kCenterfoldName = "System/CenterfoldPage.jpg";

// The colour item of a key: "NOTACOLOR" is no colour (2), anything else a
// signed decimal number, 0 when it is none.
int colorOfKey(const QString& item)
{
    if (item == kNotAColor)
        return kNoBackgroundColor;
    // Text that is no number or does not fit an int gives 0, which counts as a colour. The text
    // "2" comes out as 2 and so means no colour, just like "NOTACOLOR".
    bool ok = false;
    const int value = item.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

QString CPageBackgroundMgr::FlagKey(bool flag)
{
    return flag ? kTrue : kFalse;
}

QString CPageBackgroundMgr::ColorKey(int color)
{
    return color == kNoBackgroundColor ? kNotAColor : QString::number(color);
}

QStringList CPageBackgroundMgr::PageKey(const QString& path, bool centerfold, bool tiled, int color)
{
    return {path, FlagKey(centerfold), FlagKey(tiled), QString::number(color)};
}

bool CPageBackgroundMgr::OwnSettings(IContent* content, QString& path, bool& tiled, int& color)
{
    const CContent* node = CContent::FromInterface(content);
    if (node == nullptr)
        return false;
    // A colour wins over a texture. Path and tiling are blanked so that a leftover file or tiling
    // flag does not split pages of one colour: colour 255 gives an empty path, no tiling and 255
    // either way.
    if (node->m_BgColor != kNoBackgroundColor) {
        path.clear();
        tiled = false;
        color = node->m_BgColor;
        return true;
    }
    if (node->m_ResourceFile.isEmpty())
        return false;
    path = node->m_ResourceFile;
    tiled = node->m_Tiled;
    color = kNoBackgroundColor;
    return true;
}

CPageBackground* CPageBackgroundMgr::HoldPageBackground(IContent* content, int pageNo)
{
    if (content == nullptr)
        return nullptr;
    const bool centerfold = content->getCenterfold();
    QString path;
    bool tiled = false;
    int color = kNoBackgroundColor;
    if (OwnSettings(content, path, tiled, color)) {
        QStringList key = PageKey(path, centerfold, tiled, color);
        return static_cast<CPageBackground*>(SetValue(nullptr, true, key));
    }
    // Odd pages take the left default and even ones the right, so page 3 is left and page 4 right,
    // unless the page is a centerfold. The first holder brings the default's count from 1000 to
    // 1001.
    return static_cast<CPageBackground*>(SetValue(nullptr, DefaultBkgnd(centerfold, pageNo % 2 != 0)));
}

CPageBackgroundMgr::CPageBackgroundMgr()
{
    QStringList leftKey{builtInPath(kLeftName), kFalse, kFalse, kNotAColor};
    QStringList rightKey{builtInPath(kRightName), kFalse, kFalse, kNotAColor};
    QStringList centerfoldKey{builtInPath(kCenterfoldName), kTrue, kFalse, kNotAColor};
    m_LeftDefault = static_cast<CPageBackground*>(Add(false, leftKey));
    m_RightDefault = static_cast<CPageBackground*>(Add(false, rightKey));
    m_CenterfoldDefault = static_cast<CPageBackground*>(Add(false, centerfoldKey));

    // Replaces the 1 that Add gave and stands for the pool's own reference, so the count less 1000
    // is the number of outside holders. The destructor relies on this.
    m_LeftDefault->m_RefCount = kDefaultBias;
    m_RightDefault->m_RefCount = kDefaultBias;
    m_CenterfoldDefault->m_RefCount = kDefaultBias;
    // The starts lie 50000 apart, so two defaults cannot show the same generation before one of
    // them has been raised that many times.
    m_LeftDefault->m_Generation = 50000;
    m_RightDefault->m_Generation = 100000;
    m_CenterfoldDefault->m_Generation = 150000;
}

CPageBackgroundMgr::~CPageBackgroundMgr()
{
    QMutexLocker lock(&PoolMutex());
    // A default that pages still hold is left to its last holder, like any
    // other background: deleting it here would leave those pages pointing at
    // freed memory when they give it back.
    for (CPageBackground* background : {m_LeftDefault, m_RightDefault, m_CenterfoldDefault}) {
        // Taken out of the list first, so that the loop below does not count it down again. A
        // count of 1002 means two holders: the background lives on with a count of 2 and no pool,
        // and the second SafeRelease deletes it.
        removeAll(background);
        const qint32 holders = background->m_RefCount - kDefaultBias;
        if (holders > 0) {
            background->m_RefCount = holders;
            background->m_Manager = nullptr;
        } else {
            delete background;
        }
    }
    m_LeftDefault = nullptr;
    m_RightDefault = nullptr;
    m_CenterfoldDefault = nullptr;

    // Here the pool's share is a single reference: a count of 1 falls to 0 and the resource is
    // deleted, a count of 3 falls to 2 and it stays with its two holders.
    while (!isEmpty()) {
        CSharedResource* resource = takeFirst();
        if (--resource->m_RefCount <= 0)
            delete resource;
        else
            resource->m_Manager = nullptr;
    }
}

bool CPageBackgroundMgr::Matches(CSharedResource* resource, QStringList& key)
{
    const auto* background = dynamic_cast<const CPageBackground*>(resource);
    if (background == nullptr)
        return false;
    // Compares the current fields, so a default changed in place is found under its new settings.
    // An item that a short key lacks reads as an empty string.
    return background->m_ImagePath == key.value(0)
           && background->m_Tiled == (key.value(2) == kTrue)
           && background->m_Centerfold == (key.value(1) == kTrue)
           && background->m_Color == colorOfKey(key.value(3));
}

CSharedResource* CPageBackgroundMgr::CreateResource(bool autoRelease, QStringList& key)
{
    return new CPageBackground(this, autoRelease, key.value(0), key.value(1) == kTrue,
                               key.value(2) == kTrue, colorOfKey(key.value(3)));
}

void CPageBackgroundMgr::ChangeDefault(CPageBackground* background, const QString& path, bool tiled,
                                       int color)
{
    QMutexLocker lock(&PoolMutex());
    // Neither a texture nor a colour keeps the settings and only asks for a
    // new picture.
    if (!path.isEmpty() || color != kNoBackgroundColor) {
        // The three are replaced together, so a colour given without a path also drops the old
        // texture. m_Centerfold stays, as it decides whether the picture is a page or a spread
        // wide.
        background->m_ImagePath = path;
        background->m_Tiled = tiled;
        background->m_Color = color;
    }
    // Both steps are needed: the generation tells holders that the background changed, and the
    // cleared flag makes PrepareImage paint again.
    ++background->m_Generation;
    background->m_Prepared = false;
}

void CPageBackgroundMgr::SetDefaultLeftBackground(const QString& path, bool /*centerfold*/,
                                                  bool tiled, int color)
{
    ChangeDefault(m_LeftDefault, path, tiled, color);
}

void CPageBackgroundMgr::SetDefaultRightBackground(const QString& path, bool /*centerfold*/,
                                                   bool tiled, int color)
{
    ChangeDefault(m_RightDefault, path, tiled, color);
}

void CPageBackgroundMgr::SetDefaultCenterBackground(const QString& path, bool /*centerfold*/,
                                                    bool tiled, int color)
{
    ChangeDefault(m_CenterfoldDefault, path, tiled, color);
}

void CPageBackgroundMgr::ResetDefaultBackground()
{
    QMutexLocker lock(&PoolMutex());
    const std::pair<CPageBackground*, const char*> defaults[] = {
        {m_LeftDefault, kLeftName}, {m_RightDefault, kRightName}, {m_CenterfoldDefault, kCenterfoldName}};
    for (const auto& [background, name] : defaults) {
        background->m_ImagePath = builtInPath(name);
        background->m_Tiled = false;
        background->m_Color = kNoBackgroundColor;
        ++background->m_Generation;
        background->m_Prepared = false;
    }
}

void CPageBackgroundMgr::ChangeSize(CGeometry* g)
{
    if (g == nullptr)
        return;
    QMutexLocker lock(&PoolMutex());
    // The sizes are stored for PrepareImage, which reads them at the next use. Nothing is painted
    // here: the loop only marks pictures that no longer fit, and those of the right size stay
    // prepared.
    m_CenterfoldWidth = g->m_BookSpan;
    m_PageWidth = g->m_PageWidth;
    m_PageHeight = g->m_PageHeight;
    for (CSharedResource* resource : std::as_const(*this))
        static_cast<CPageBackground*>(resource)->ChangeSize(g);
}

CPageImage* CPageBackgroundMgr::DefaultImage(bool centerfold, bool left)
{
    // Held until the pointer is read, so no other thread changes the default between preparing and
    // reading. The picture still belongs to the background, and it is null when there were no
    // picture services to make one.
    QMutexLocker lock(&PoolMutex());
    CPageBackground* background = DefaultBkgnd(centerfold, left);
    background->PrepareImage();
    return background->m_Image;
}

CPageBackground* CPageBackgroundMgr::DefaultBkgnd(bool centerfold, bool left)
{
    // No reference is added; a caller that keeps the background has to count itself in through
    // SetValue, as HoldPageBackground does.
    if (centerfold)
        return m_CenterfoldDefault;
    return left ? m_LeftDefault : m_RightDefault;
}

void CPageBackgroundMgr::ResetBackground()
{
    QMutexLocker lock(&PoolMutex());
    for (CPageBackground* background : {m_LeftDefault, m_RightDefault, m_CenterfoldDefault}) {
        // The settings stay as they are, and the pages' own backgrounds in the pool are not
        // touched.
        background->m_Prepared = false;
        ++background->m_Generation;
    }
}
