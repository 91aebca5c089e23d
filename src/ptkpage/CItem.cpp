#include "ptkpage/CItem.h"

#include <cmath>
#include <limits>

CItem::CItem(const QRect& bound, bool transparent, bool translucent, const QString& link, QWidget* parent)
    : QObject(nullptr)
    , m_CurrentBound(bound)
    , m_PageBound(bound)
    , m_Link(link)
    , m_Transparent(transparent)
    , m_Translucent(translucent)
    , m_Parent(parent)
{
}

CItem::~CItem() = default;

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
    const double shifted = value + 0.5;
    // Out-of-range values are clamped: converting them would be undefined.
    if (std::isnan(shifted))
        return 0;
    if (shifted >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (shifted <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(shifted);
}

QRect CItem::MappedPageBound(double scale, double dx, double dy, int extra) const
{
    return QRect(RoundToInt(m_PageBound.left() * scale + dx), RoundToInt(m_PageBound.top() * scale + dy),
                 RoundToInt(m_PageBound.width() * scale) + extra, RoundToInt(m_PageBound.height() * scale) + extra);
}

QString CItem::BoxText() const
{
    return QStringLiteral("top:%1;left:%2;width:%3;height:%4")
        .arg(m_CurrentBound.top())
        .arg(m_CurrentBound.left())
        .arg(m_CurrentBound.width())
        .arg(m_CurrentBound.height());
}

QString CItem::LinkAsWritten(const QString& pageFolder, bool lowerPageFolder) const
{
    QString link = m_Link.trimmed();
    link.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (link.isEmpty() || pageFolder.isEmpty())
        return link;
    QString folder = WithSeparator(FolderPart(link));
    const QString page = lowerPageFolder ? WithSeparator(pageFolder).toLower() : WithSeparator(pageFolder);
    const int at = folder.indexOf(page);
    if (at < 0)
        return link;
    return folder.remove(at, page.size()) + FileNamePart(link);
}

QString CItem::WithSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString CItem::FolderPart(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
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
