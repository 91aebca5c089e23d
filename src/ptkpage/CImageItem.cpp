#include "ptkpage/CImageItem.h"

#include <QImageReader>
#include <QPainter>
#include <QStringList>
#include <QTextStream>

#include "ptkpage/CFrameImage.h"
#include "ptkpage/PtkPageFolder.h"

namespace {

// The bevel or shadow width once switched on: 0 or less is the default 8,
// a width above 2 % of the item's width is cut to that, and a small one is
// doubled so that it still shows.
int itemSettledEffectWidth(int width, int itemWidth)
{
    const int cap = CItem::RoundToInt(itemWidth * 0.02);
    if (width <= 0)
        return 8;
    if (width > cap)
        return cap;
    if (width <= 4)
        return width * 2;
    return width;
}

bool itemLargerSomewhere(const QSize& size, const QSize& than)
{
    return size.width() > than.width() || size.height() > than.height();
}

} // namespace

CImageItem::CImageItem(const QString& path, const QColor& transparentColour, const _EImgFrame& frame, bool has3D,
                       bool hasShadow, const QRect& bound, bool transparent, const QString& link, QWidget* parent)
    : CItem(bound, transparent, false, link, parent)
    , m_Path(path)
    , m_TransparentColour(transparentColour)
    , m_Frame(frame)
    , m_HasFrame(frame.style >= 1)
    , m_3DEffect(has3D)
    , m_Shadow(hasShadow)
{
    m_Type = eImage;
}

CImageItem::~CImageItem() = default;

void CImageItem::Load(bool /*unused*/)
{
    DecodeForBound();
}

bool CImageItem::DecodeForBound()
{
    if (m_Path.isEmpty())
        return false;
    m_ReadOnce = true;
    QImageReader reader(m_Path);
    const QSize own = reader.size();
    const QSize bound = m_CurrentBound.size();
    // Decoding straight at the drawn size lets the decoder skip the detail
    // (JPEG scales down while it decodes) instead of holding the full picture.
    const bool scaled = own.isValid() && !bound.isEmpty() && itemLargerSomewhere(own, bound);
    if (scaled)
        reader.setScaledSize(bound);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        m_FileSize = QSize();
        return false;
    }
    m_Picture = picture;
    m_FileSize = own.isValid() ? own : picture.size();
    return true;
}

QSize CImageItem::FileSize(const QString& path)
{
    return QImageReader(path).size();
}

void CImageItem::set3DEffectProperty(bool on)
{
    m_3DEffect = on;
    if (on)
        m_3DWidth = itemSettledEffectWidth(m_3DWidth, m_CurrentBound.width());
}

void CImageItem::setShadowProperty(bool on)
{
    m_Shadow = on;
    if (on)
        m_ShadowWidth = itemSettledEffectWidth(m_ShadowWidth, m_CurrentBound.width());
}

void CImageItem::Draw(QPainter& painter, int width, int height)
{
    m_AreaWidth = width;
    m_AreaHeight = height;
    const QSize bound = m_CurrentBound.size();
    if (bound.isEmpty())
        return;
    // Loaded smaller than it is now drawn: read the file again at this size
    // while it has the pixels.
    if (!m_ReadOnce
        || (itemLargerSomewhere(bound, m_Picture.size()) && itemLargerSomewhere(m_FileSize, m_Picture.size())))
        DecodeForBound();
    if (m_Picture.isNull())
        return;

    const qint64 clear = m_Transparent && m_TransparentColour.isValid()
                             ? static_cast<qint64>(m_TransparentColour.rgb() & 0xffffffu)
                             : -1;
    if (m_Shown.size() != bound || m_ShownSource != m_Picture.cacheKey() || m_ShownClear != clear) {
        QImage source = m_Picture;
        if (clear >= 0) {
            // Left out before scaling, so the edges blend into what lies below.
            source = m_Picture.convertToFormat(QImage::Format_ARGB32);
            const QRgb key = static_cast<QRgb>(clear);
            for (int y = 0; y < source.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
                for (int x = 0; x < source.width(); ++x) {
                    if ((line[x] & 0xffffffu) == key)
                        line[x] = 0;
                }
            }
        }
        m_Shown = source.size() == bound
                      ? source
                      : source.scaled(bound, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_ShownSource = m_Picture.cacheKey();
        m_ShownClear = clear;
    }
    painter.drawImage(m_CurrentBound.topLeft(), m_Shown);
}

CItem* CImageItem::Clone()
{
    auto* clone = new CImageItem(m_Path, m_TransparentColour, m_Frame, m_3DEffect, m_Shadow, m_PageBound,
                                 m_Transparent, m_Link, m_Parent);
    clone->m_CurrentBound = m_CurrentBound;
    clone->m_HasFrame = m_HasFrame;
    clone->m_3DWidth = m_3DWidth;
    clone->m_ShadowWidth = m_ShadowWidth;
    clone->m_Rotate = m_Rotate;
    clone->m_Picture = m_Picture;
    clone->m_FileSize = m_FileSize;
    clone->m_ReadOnce = m_ReadOnce;
    return clone;
}

void CImageItem::WriteObject(QTextStream& stream)
{
    stream << ElementText(PageFolderOfEditor(m_Parent));
}

void CImageItem::HandleObjResize(int dW, int dH, int pW, int pH)
{
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    if (!DisplayMapping(dW, dH, pW, pH, scale, dx, dy))
        return;
    m_CurrentBound = CUtil::AdjustBounds(MappedPageBound(scale, dx, dy, 0), dW, dH, 0);
}

QString CImageItem::ElementText(const QString& pageFolder) const
{
    const QString quote = QStringLiteral("\"");
    const QString link = LinkAsWritten(pageFolder, true);

    QString start;
    if (!link.isEmpty())
        start += QStringLiteral("<A HREF=\"") + link + QStringLiteral("\">");
    start += QStringLiteral("<IMG STYLE=\"") + BoxText();
    if (m_Transparent)
        start += QStringLiteral(";transparent-color:#") + QString::number(m_TransparentColour.rgb() & 0xffffffu, 16);
    start += quote;
    if (m_3DEffect)
        start += QStringLiteral(" 3D-WIDTH=\"") + QString::number(m_3DWidth) + quote;
    if (m_Shadow)
        start += QStringLiteral(" SHADOW-WIDTH=\"") + QString::number(m_ShadowWidth) + quote;

    // A picture in or below the page folder is named relative to it; the
    // folder is matched in lower case, the file name keeps its case.
    QString source = m_Path;
    if (!pageFolder.isEmpty()) {
        QString folder = WithSeparator(FolderPart(m_Path)).toLower();
        const QString page = WithSeparator(pageFolder).toLower();
        const int at = folder.indexOf(page);
        if (at >= 0)
            source = folder.remove(at, page.size()) + FileNamePart(m_Path);
    }

    QStringList lines{start, QString()};
    const QString src = QStringLiteral("SRC=\"") + source + quote;
    QString last;
    if (m_HasFrame) {
        lines << src + QLatin1Char(' ');
        last = QStringLiteral("FRAME=\"frmstyle:%1;frmcorner:%2;frmwidth:%3;frmradius:%4;")
                   .arg(CFrameImage::IntToFrmStyleStr(m_Frame.style), CFrameImage::IntToFrmCornerStr(m_Frame.corner),
                        QString::number(m_Frame.width), QString::number(m_Frame.radius))
               + QStringLiteral("frmcolor:") + m_Frame.frameColor + QStringLiteral(";shwcolor:")
               + m_Frame.shadowColor + QStringLiteral(";topscolor:") + m_Frame.topShadeColor
               + QStringLiteral(";bottomscolor:") + m_Frame.bottomShadeColor + QStringLiteral("\">");
    } else {
        last = src + QLatin1Char('>');
    }
    if (!link.isEmpty())
        last += QStringLiteral("</A>");
    lines << last << QString();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
