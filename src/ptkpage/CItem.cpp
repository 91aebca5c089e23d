#include "ptkpage/CItem.h"

#include <algorithm>

#include "Kernel/Numbers.h"

CItem::CItem(const QRect& bound, bool transparent, bool translucent, const QString& link, QWidget* parent)
    : QObject(nullptr)
    , m_CurrentBound(bound)
    , m_PageBound(bound)
    , m_Link(link)
    , m_Transparent(transparent)
    , m_Translucent(translucent)
    , m_Parent(parent)
    , m_PrevLeft(bound.left())
    , m_PrevTop(bound.top())
    , m_PrevWidth(bound.width())
    , m_PrevHeight(bound.height())
{
}

CItem::~CItem() = default;

void CItem::setSpecialBound(const QRect& rect, int dW, int dH, int pW, int pH)
{
    if (rect.left() > rect.right() || rect.top() > rect.bottom())
        return;
    m_CurrentBound = rect;
    // At the page's own size the display is the page (FitToDisplay).
    if (dW == pW && dH == pH)
        m_PageBound.moveTo(rect.topLeft());
    else
        HandleObjOrgPos(dW, dH, pW, pH);
}

bool CItem::hit(const QPoint& p, bool grow) const
{
    QRect area = m_CurrentBound;
    if (grow) {
        area.setWidth(m_CurrentBound.right() - m_CurrentBound.left() + 5);
        area.setHeight(m_CurrentBound.bottom() - m_CurrentBound.top() + 5);
    }
    return area.contains(p);
}

bool CItem::inResizeArea(const QPoint& p) const
{
    const int right = m_CurrentBound.right();
    const int bottom = m_CurrentBound.bottom();
    return right - 4 <= p.x() && p.x() <= right + 4 && bottom - 4 <= p.y() && p.y() <= bottom + 4;
}

void CItem::resizeItem(const QRect& area, const QRect& rect)
{
    if (area.left() > area.right() || area.top() > area.bottom() || rect.left() > rect.right()
        || rect.top() > rect.bottom())
        return;
    m_AreaWidth = area.width();
    m_AreaHeight = area.height();
    m_PrevLeft = m_CurrentBound.left();
    m_PrevTop = m_CurrentBound.top();
    m_PrevWidth = m_CurrentBound.width();
    m_PrevHeight = m_CurrentBound.height();
    m_CurrentBound = rect;
}

bool CItem::DisplayMapping(int dW, int dH, int pW, int pH, double& scale, double& dx, double& dy)
{
    // A size below 1 would divide by 0 or map to nothing sensible.
    if (dW < 1 || dH < 1 || pW < 1 || pH < 1)
        return false;
    const double sx = static_cast<double>(dW) / pW;
    const double sy = static_cast<double>(dH) / pH;
    if (sx == 1.0 && sy == 1.0)
        return false;
    if (sx >= sy) {
        scale = sy;
        dx = (dW - pW * sy) / 2.0;
        dy = 0.0;
    } else {
        scale = sx;
        dx = 0.0;
        dy = (dH - pH * sx) / 2.0;
    }
    return true;
}

int CItem::RoundToInt(double value)
{
    return SaturatedInt(value + 0.5);
}

QColor CItem::StringtoColor(const QString& text)
{
    return QColor(text);
}

void CItem::MapPositionToPage(int dW, int dH, int pW, int pH)
{
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    if (!DisplayMapping(dW, dH, pW, pH, scale, dx, dy))
        return;
    m_PageBound.moveTo(RoundToInt((m_CurrentBound.left() - dx) / scale),
                       RoundToInt((m_CurrentBound.top() - dy) / scale));
}

void CItem::MapSizeToPage(int dW, int dH, int pW, int pH)
{
    if (dW < 1 || dH < 1 || pW < 1 || pH < 1)
        return;
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    // At the page's own size the display is the page (FitToDisplay).
    if (!DisplayMapping(dW, dH, pW, pH, scale, dx, dy)) {
        m_PageBound.setSize(m_CurrentBound.size());
        return;
    }
    const int extra = DisplayExtra();
    // The stored length whose mapped length is the shown one (or the least
    // above it, where the scale skips it): mapping back and forth again
    // then changes nothing, however often it is done.
    const auto stored = [scale, extra](int shown) {
        const int wanted = std::max(shown - extra, 1);
        int length = std::max(RoundToInt(wanted / scale), 1);
        while (length > 1 && RoundToInt(length * scale) > wanted)
            --length;
        while (RoundToInt(length * scale) < wanted)
            ++length;
        return length;
    };
    m_PageBound.setSize(QSize(stored(m_CurrentBound.width()), stored(m_CurrentBound.height())));
}

void CItem::FitToDisplay(int dW, int dH, int pW, int pH)
{
    // The display mapping changes nothing at equal sizes, which would leave
    // a bound fitted to another size where it was.
    if (dW == pW && dH == pH) {
        m_CurrentBound = m_PageBound;
        ShownAtPageSize();
        return;
    }
    HandleObjResize(dW, dH, pW, pH);
}

QRect CItem::MappedPageBound(double scale, double dx, double dy, int extra) const
{
    return QRect(RoundToInt(m_PageBound.left() * scale + dx), RoundToInt(m_PageBound.top() * scale + dy),
                 RoundToInt(m_PageBound.width() * scale) + extra, RoundToInt(m_PageBound.height() * scale) + extra);
}

QString CItem::BoxText() const
{
    return QStringLiteral("top:%1;left:%2;width:%3;height:%4")
        .arg(m_PageBound.top())
        .arg(m_PageBound.left())
        .arg(m_PageBound.width())
        .arg(m_PageBound.height());
}

QString CItem::LinkAsWritten(const QString& pageFolder, bool lowerPageFolder) const
{
    QString link = m_Link.trimmed();
    link.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (link.isEmpty() || pageFolder.isEmpty())
        return link;
    if (!lowerPageFolder)
        return RelativeToFolder(link, pageFolder);
    const QString folder = WithSeparator(FolderPart(link));
    const QString page = WithSeparator(pageFolder).toLower();
    if (!folder.startsWith(page))
        return link;
    return folder.mid(page.size()) + FileNamePart(link);
}

QString CItem::RelativeToFolder(const QString& path, const QString& pageFolder)
{
    if (pageFolder.isEmpty())
        return path;
    // Only a folder that begins with the page folder lies in it: a folder
    // that merely holds the page folder's path further on (another volume's
    // copy of it) is somewhere else. The folder is taken as it stands, up to
    // the last separator, so that a path written relative reads back as it
    // was, repeated separators and all.
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString page = WithSeparator(pageFolder);
    if (!folder.startsWith(page))
        return path;
    return path.mid(page.size());
}

QString CItem::WithSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString CItem::FolderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString CItem::FileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
