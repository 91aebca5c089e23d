#include "ptkpage/CImageItem.h"

#include <algorithm>
#include <cmath>

#include <QClipboard>
#include <QCoreApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTextStream>
#include <QWidget>

#include "Kernel/NamedFiles.h"
#include "Kernel/PictureMemory.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/PictureDecodes.h"
#include "ptkpage/PtkPageFolder.h"

namespace {

const QString itemErrorPicture = QStringLiteral("System/errorimage.bmp");

// The file whose picture stands for the file at path: the error picture for
// a file that is missing or may not be read as a picture (a FIFO, a device,
// a folder, one beyond the picture cap).
QString itemShownFile(const QString& path)
{
    return CheckNamedFile(path, NamedFileKind::Picture) == NamedFileStatus::Ok ? path : itemErrorPicture;
}

const QString itemCopyMarker = QStringLiteral("Copy Image");
// The colour the bevel treats as lying outside the picture's shape.
const QColor itemBevelKey(102, 102, 0);

// The bevel or shadow width once switched on, against a limit of 2 % of the
// item's width: the default 8 for none or one beyond the limit, a small one
// doubled so that it still shows.
int itemSettledEffectWidth(int width, int itemWidth)
{
    const int limit = CItem::RoundToInt(itemWidth * 0.02);
    if (width <= 0 || width > limit)
        return 8;
    if (width >= 5)
        return width;
    return width * 2;
}

bool itemLargerSomewhere(const QSize& size, const QSize& than)
{
    return size.width() > than.width() || size.height() > than.height();
}

// The size a JPEG of size own decodes at when asked for wanted: libjpeg
// reduces by n/8 while decoding, with the smallest n that still covers
// wanted, as the toolkit's JPEG reader chooses it before scaling the rest of
// the way.
QSize itemJpegDecodedSize(const QSize& own, const QSize& wanted)
{
    const double factor = std::min(double(own.width()) / wanted.width(), double(own.height()) / wanted.height());
    const int eighths = std::clamp(int(std::ceil(8.0 / factor)), 1, 8);
    return QSize((own.width() * eighths + 7) / 8, (own.height() * eighths + 7) / 8);
}

// A decode buffer kept by a thread larger than this is given back after
// each picture.
constexpr qsizetype itemLargestKeptDecode = 16 * 1024 * 1024;

// The picture of reader as it reads it, in turn with the other decodes
// where the file is decoded from a buffer of the whole picture (a
// progressive JPEG); null when it cannot be read.
QImage itemReadInTurn(QImageReader& reader)
{
    QImage picture;
    if (!ReadPictureInTurn(reader, &picture))
        return QImage();
    return picture;
}

// The picture of reader at size where the file is larger somewhere:
// decoding straight at the drawn size lets the decoder skip the detail (JPEG
// reduces while it decodes) instead of holding the full picture. A JPEG's
// reduced decode goes into a buffer this thread keeps, then is scaled the rest
// of the way as the reader itself would scale it: every picture decoded into
// freshly mapped memory costs the system a page fault per 4 KiB, which weighs
// as much as the decode. A null picture when the file cannot be read.
QImage itemReadAt(QImageReader& reader, const QSize& own, const QSize& size)
{
    if (!own.isValid() || size.isEmpty() || !itemLargerSomewhere(own, size))
        return itemReadInTurn(reader);
    const QSize decoded = itemJpegDecodedSize(own, size);
    // Asked for exactly the reduced size, the reader must choose the same
    // reduction and then scale nothing; otherwise it reads as it reads.
    if (reader.format() != "jpeg" || reader.autoTransform() || decoded == size
        || itemJpegDecodedSize(own, decoded) != decoded) {
        reader.setScaledSize(size);
        return itemReadInTurn(reader);
    }
    thread_local QImage buffer;
    reader.setScaledSize(decoded);
    QImage picture;
    if (ReadPictureInTurn(reader, &buffer) && buffer.size() == decoded)
        picture = buffer.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (buffer.sizeInBytes() > itemLargestKeptDecode)
        buffer = QImage();
    return picture;
}

// The picture of the file at path at size, and the file's own size.
QImage itemDecoded(const QString& path, const QSize& size, QSize* own)
{
    CNamedPictureReader named(path);
    QImageReader& reader = named.reader();
    *own = reader.size();
    return itemReadAt(reader, *own, size);
}

} // namespace

CImageItem::DragStarter CImageItem::m_StartDrag = &CImageItem::ExecDrag;

CImageItem::CImageItem(const QString& path, const QColor& transparentColour, const _EImgFrame& frame, bool has3D,
                       bool hasShadow, const QRect& bound, bool transparent, const QString& link, QWidget* parent)
    : CItem(bound, transparent, false, link, parent)
    , m_Path(path)
    , m_TransparentColour(transparentColour)
    , m_3DEffect(has3D)
    , m_Shadow(hasShadow)
    , m_HasFrame(frame.style >= 1)
    , m_Frame(frame)
{
    m_Type = eImage;
    if (m_HasFrame)
        TakeFrameFields();
}

CImageItem::CImageItem(const QRect& bound, const QImage& picture, QWidget* parent)
    : CItem(bound, false, false, QString(), parent)
    , m_TransparentColour(QColor(QRgb(20000000)))
    , m_Display(picture)
    , m_Picture(picture)
{
    m_Type = eImage;
    m_DisplaySource.picture = m_Picture.cacheKey();
}

CImageItem::~CImageItem() = default;

void CImageItem::TakeFrameFields()
{
    m_FrameWidth = m_Frame.width;
    m_FrameStyle = CFrameImage::IntToFrmstyle(m_Frame.style);
    // Any other corner stays as read; the frame paints it in its own way.
    m_FrameCorner = CFrameImage::IntToFrmcorner(m_Frame.corner);
    m_FrameRadius = m_Frame.radius;
    m_FrameColour = StringtoColor(m_Frame.frameColor);
    m_ShadowColour = StringtoColor(m_Frame.shadowColor);
    m_HighColour = StringtoColor(m_Frame.topShadeColor);
    m_LowColour = StringtoColor(m_Frame.bottomShadeColor);
}

// ---------------------------------------------------------------- the picture

void CImageItem::Load(bool /*unused*/)
{
    if (m_Path.isEmpty())
        return;
    DecodePicture(m_CurrentBound.size());
}

bool CImageItem::DecodePicture(const QSize& size)
{
    m_ReadOnce = true;
    // A missing file shows the error picture; the path stays, so that the
    // page file goes on naming the file.
    return DecodeFile(itemShownFile(m_Path), size);
}

bool CImageItem::DecodeFile(const QString& path, const QSize& size)
{
    QImage picture;
    QSize own;
    if (!CPictureDecodesAside::Decode(path, size, &itemDecoded, &picture, &own))
        return false;
    if (picture.isNull()) {
        // Nothing more to gain from this file: no second try at a larger size.
        m_FileSize = QSize();
        return false;
    }
    m_Picture = picture;
    m_FileSize = own.isValid() ? own : picture.size();
    return true;
}

QSize CImageItem::FileSize(const QString& path)
{
    return NamedPictureSize(path);
}

void CImageItem::Reload()
{
    Load(false);
    DisplaySource source = WantedDisplay();
    source.bevel = 0;
    MakeDisplay(m_Picture.size(), source);
}

void CImageItem::setImgURL(const QString& path)
{
    if (path == m_Path)
        return;
    m_Path = path;
    if (m_Path.isEmpty())
        return;
    m_ReadOnce = true;
    DecodeFile(m_Path, m_CurrentBound.size());
}

QImage CImageItem::FullPicture() const
{
    if (m_Path.isEmpty() || !itemLargerSomewhere(m_FileSize, m_Picture.size()))
        return m_Picture;
    CNamedPictureReader named(itemShownFile(m_Path));
    const QImage full = ReadLargePicture(named.reader());
    return full.isNull() ? m_Picture : full;
}

// ---------------------------------------------------------------- effects' widths and the frame record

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

void CImageItem::DeployFrameData()
{
    m_HasFrame = m_Frame.style >= 1;
    if (m_Shadow) {
        int width = RoundToInt(m_CurrentBound.width() * 0.02);
        if (width == 0)
            width = 4;
        if (width <= 4)
            width *= 2;
        m_ShadowWidth = width;
    }
    if (m_HasFrame)
        TakeFrameFields();
}

// ---------------------------------------------------------------- geometry

QRect CImageItem::getCurrentBound()
{
    QRect bound = m_CurrentBound;
    if (m_Shadow) {
        bound.setRight(bound.right() + m_ShadowWidth);
        bound.setBottom(bound.bottom() + m_ShadowWidth);
    }
    if (m_HasFrame)
        bound.adjust(-m_FrameWidth, -m_FrameWidth, m_FrameWidth, m_FrameWidth);
    return bound;
}

void CImageItem::setCurrentBound(QRect rect, int dW, int dH, int pW, int pH)
{
    if (m_Shadow) {
        rect.setRight(rect.right() - m_ShadowWidth);
        rect.setBottom(rect.bottom() - m_ShadowWidth);
    }
    if (m_HasFrame)
        rect.adjust(m_FrameWidth, m_FrameWidth, -m_FrameWidth, -m_FrameWidth);
    setSpecialBound(rect, dW, dH, pW, pH);
}

void CImageItem::GetResizObjPos(int& x, int& y)
{
    if (!m_Selected)
        return;
    if (m_Shadow) {
        x += m_ShadowWidth;
        y += m_ShadowWidth;
    }
    if (m_HasFrame) {
        x += m_FrameWidth;
        y += m_FrameWidth;
    }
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

void CImageItem::HandleObjOrgPos(int dW, int dH, int pW, int pH)
{
    MapPositionToPage(dW, dH, pW, pH);
}

void CImageItem::HandleObjCurPos(int /*x*/, int /*y*/)
{
}

void CImageItem::FitImage(int pw, int ph, int tw, int th, bool centre)
{
    // An empty picture has no proportions to keep.
    if (m_Parent == nullptr || pw < 1 || ph < 1)
        return;
    const int vw = m_Parent->width();
    const int vh = m_Parent->height();
    if (centre) {
        if (pw > vw || ph > vh) {
            int fw = vw;
            int fh = vh;
            CUtil::GeneralFitImageSize(pw, ph, fw, fh, true);
            pw = fw;
            ph = fh;
        }
        const QRect bound(std::max((vw - pw) / 2, 0), std::max((vh - ph) / 2, 0), pw, ph);
        m_PageBound = bound;
        m_CurrentBound = bound;
        return;
    }
    CUtil::GeneralFitImageSize(pw, ph, tw, th, true);
    const bool outside = m_CurrentBound.left() + tw > vw || m_CurrentBound.top() + th > vh;
    const int margin = m_HasFrame && outside ? m_FrameWidth : 0;
    const QRect bound =
        CUtil::AdjustBounds(QRect(m_CurrentBound.left(), m_CurrentBound.top(), tw, th), vw, vh, margin);
    m_PageBound = bound;
    m_CurrentBound = bound;
}

void CImageItem::HandleOtherRotateImage(bool centre)
{
    // The file's own proportions: the picture may have been decoded at the
    // bound of before the rotation.
    const QSize own = m_FileSize.isValid() && !m_FileSize.isEmpty() ? m_FileSize : m_Picture.size();
    const int pw = own.width();
    const int ph = own.height();
    if (pw < 1 || ph < 1)
        return;
    const int longer = std::max(m_CurrentBound.width(), m_CurrentBound.height());
    int boxWidth = longer;
    int boxHeight = longer;
    if (pw > ph)
        boxHeight = static_cast<int>(std::floor(static_cast<double>(ph) / pw * longer));
    else
        boxWidth = static_cast<int>(std::floor(static_cast<double>(pw) / ph * longer));
    FitImage(pw, ph, boxWidth, boxHeight, centre);
}

// ---------------------------------------------------------------- the frame

void CImageItem::GetAdjustPosition(int& x, int& y, int& w, int& h)
{
    const int b = m_FrameWidth;
    const int sw = m_ShadowWidth;
    int available = w + 2 * b + sw;
    if (x + w + b + sw > m_AreaWidth) {
        x = m_AreaWidth - w - b - sw;
        if (x < b)
            available -= b - x;
    }
    int availableHeight = h + 2 * b + sw;
    if (y + h + b + sw > m_AreaHeight) {
        y = m_AreaHeight - h - b - sw;
        if (y < b)
            availableHeight -= b - y;
    }
    if (x < b || y < b) {
        CUtil::GeneralFitImageSize(w + sw + 2 * b, h + sw + 2 * b, available, availableHeight, true);
        w = available - 2 * b - sw;
        h = availableHeight - 2 * b - sw;
        x = std::max(x, b);
        y = std::max(y, b);
    }
}

void CImageItem::CountFramePosition()
{
    if (!m_FrameImage)
        m_FrameImage = std::make_unique<CFrameImage>();
    CFrameImage& frame = *m_FrameImage;
    const int b = m_FrameWidth;
    const int sw = m_ShadowWidth;
    int x = m_CurrentBound.left();
    int y = m_CurrentBound.top();
    int w = m_CurrentBound.width();
    int h = m_CurrentBound.height();
    GetAdjustPosition(x, y, w, h);
    m_CurrentBound = QRect(x, y, w, h);

    frame.m_OuterHeight = h + sw + 2 * b;
    frame.m_OuterWidth = w + sw + 2 * b;
    // The radius is checked against the old width first and the new one
    // last, as the setters do it.
    frame.setFrameColor(m_FrameColour);
    frame.setShadowColor(m_ShadowColour);
    frame.setCornerRadius(m_FrameRadius);
    frame.setColor_High(m_HighColour);
    frame.setColor_Low(m_LowColour);
    frame.setFrameStyle(m_FrameStyle);
    frame.setFrameCorner(m_FrameCorner);
    frame.setFrameWidth(b);
    frame.m_PictureRect.setTopLeft(QPoint(std::max(x - b, 0), std::max(y - b, 0)));
    // A picture squeezed to nothing (or less) has no proportions to fit.
    if (w > 0 && h > 0)
        frame.CountPicture(w, h);
}

// ---------------------------------------------------------------- drawing

CImageItem::DisplaySource CImageItem::WantedDisplay() const
{
    DisplaySource source;
    source.picture = m_Picture.cacheKey();
    if (m_Transparent)
        source.clear = m_TransparentColour.isValid() ? static_cast<qint64>(m_TransparentColour.rgb() & 0xffffffu) : -2;
    source.bevel = m_3DEffect ? m_3DWidth : 0;
    return source;
}

void CImageItem::ClearTransparent(QImage& image) const
{
    QImage mask = m_TransparentColour.isValid() ? getTransparentMask(image, m_TransparentColour)
                                                : image.createHeuristicMask(true);
    if (mask.isNull() || mask.size() != image.size())
        return;
    if (mask.depth() != 1)
        mask = mask.convertToFormat(QImage::Format_MonoLSB);
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Index 0 of a one-bit mask hides the pixel, as in a bitmap mask.
            if (mask.pixelIndex(x, y) == 0)
                line[x] = 0;
        }
    }
}

void CImageItem::MakeDisplay(const QSize& size, const DisplaySource& source)
{
    m_DisplaySource = source;
    if (m_Picture.isNull() || size.isEmpty()) {
        m_Display = QImage();
        return;
    }
    // Without smoothing: a transparent colour must stay exactly that colour.
    QImage display = m_Picture.size() == size
                         ? m_Picture.convertToFormat(QImage::Format_RGB32)
                         : m_Picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    if (source.bevel > 0)
        Add3DEffectVariableShape(display, display.width(), display.height(), source.bevel, itemBevelKey, false,
                                 true);
    if (source.clear != -1)
        ClearTransparent(display);
    m_Display = display;
}

void CImageItem::Draw(QPainter& painter, int width, int height)
{
    m_AreaWidth = width;
    m_AreaHeight = height;

    QRect target = m_CurrentBound;
    if (m_HasFrame) {
        CountFramePosition();
        target = m_FrameImage->m_PictureRect;
    }

    // No picture of the item is made larger than the area it is drawn on: a
    // box beyond it (a page file may say anything) is drawn stretched from a
    // picture of the area's size, of which the area shows a part.
    const QSize made = target.size().boundedTo(QSize(std::max(width, 0), std::max(height, 0)));
    if (!m_Path.isEmpty() && !made.isEmpty()) {
        // Decoded when first drawn if the reader left it, and again when
        // drawn larger than it was read while the file has the pixels.
        if (!m_ReadOnce
            || (itemLargerSomewhere(made, m_Picture.size()) && itemLargerSomewhere(m_FileSize, m_Picture.size())))
            DecodePicture(made);
    }

    if (m_3DEffect && m_3DWidth <= 0)
        set3DEffectProperty(true);
    const DisplaySource wanted = WantedDisplay();
    if (m_Display.size() != made || wanted != m_DisplaySource)
        MakeDisplay(made, wanted);

    if (!m_Display.isNull()) {
        if (m_Display.size() == target.size())
            painter.drawImage(target.topLeft(), m_Display);
        else
            painter.drawImage(target, m_Display);
    }
    if (m_HasFrame)
        m_FrameImage->PaintFrame(painter);

    if (m_Shadow) {
        if (m_ShadowWidth <= 0)
            setShadowProperty(true);
        DrawShadow(painter, m_ShadowWidth, true);
    }
    DrawSelectionFrame(painter);
    m_FirstDraw = false;
}

QSize CImageItem::OwnSize() const
{
    return m_FileSize.isValid() && !m_FileSize.isEmpty() ? m_FileSize : m_Picture.size();
}

void CImageItem::DrawSelectionFrame(QPainter& painter)
{
    if (!m_Selected)
        return;
    QRect area = m_CurrentBound;
    if (m_Shadow) {
        area.setWidth(area.width() + m_ShadowWidth);
        area.setHeight(area.height() + m_ShadowWidth);
    }
    // The inverse of the picture near its corner stands out against it; a
    // picture without that pixel gets black.
    QColor colour(Qt::black);
    if (m_Picture.width() >= 2 && m_Picture.height() >= 2) {
        const QRgb pixel = m_Picture.pixel(1, 1);
        colour = QColor(255 - qRed(pixel), 255 - qGreen(pixel), 255 - qBlue(pixel));
    }
    const QPen previous = painter.pen();
    const QBrush previousBrush = painter.brush();
    QPen pen = previous;
    pen.setColor(colour);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_HasFrame)
        painter.drawRect(area.left() + 2, area.top() + 2, area.width() - 4, area.height() - 4);
    else
        painter.drawRect(area);
    painter.setBrush(previousBrush);
    painter.setPen(previous);
}

// ---------------------------------------------------------------- copies

void CImageItem::Copy()
{
    if (g_pPtkClipBoard == nullptr)
        return;
    g_pPtkClipBoard->setCopiedItem(Clone());
    g_pPtkClipBoard->setCutMark(false);
    // Only a marker: the paste command finds the item on the item clipboard.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::clipboard()->setText(itemCopyMarker);
}

void CImageItem::ExecDrag(QDrag* drag)
{
    drag->exec(Qt::CopyAction);
}

void CImageItem::DragObject()
{
    // The parent widget is the drag's source and owner.
    if (m_Parent == nullptr)
        return;
    const QImage picture = FullPicture();
    if (picture.isNull())
        return;
    auto* data = new QMimeData;
    data->setImageData(picture);
    auto* drag = new QDrag(m_Parent);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(picture.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    drag->setHotSpot(QPoint(-5, -7));
    const QPointer<QDrag> running(drag);
    m_StartDrag(drag);
    if (running)
        running->deleteLater();
}

CItem* CImageItem::Clone()
{
    auto* clone = new CImageItem(m_PageBound, m_Display, m_Parent);
    clone->m_CurrentBound = m_CurrentBound;
    clone->m_Picture = m_Picture;
    clone->m_DisplaySource = m_DisplaySource;
    clone->m_FileSize = m_FileSize;
    clone->m_ReadOnce = m_ReadOnce;
    clone->setImgURL(m_Path);
    clone->m_Link = m_Link;
    clone->m_Transparent = m_Transparent;
    clone->m_TransparentColour = m_TransparentColour;
    clone->m_3DWidth = m_3DWidth;
    clone->m_ShadowWidth = m_ShadowWidth;
    clone->m_File3DWidth = m_File3DWidth;
    clone->m_FileShadowWidth = m_FileShadowWidth;
    clone->set3DEffectProperty(m_3DEffect);
    clone->setShadowProperty(m_Shadow);
    if (m_HasFrame) {
        clone->m_Frame = m_Frame;
        clone->DeployFrameData();
    }
    clone->m_Rotate = m_Rotate;
    return clone;
}

// ---------------------------------------------------------------- the page file element

void CImageItem::WriteObject(QTextStream& stream)
{
    stream << ElementText(PageFolderOfEditor(m_Parent));
}

QString CImageItem::ElementText(const QString& pageFolder) const
{
    const QString quote = QStringLiteral("\"");
    const QString crlf = QStringLiteral("\r\n");
    const QString link = CUtil::EncodeAttributeValue(LinkAsWritten(pageFolder, false));

    QString text;
    if (!link.isEmpty())
        text += QStringLiteral("<A HREF=\"") + link + QStringLiteral("\">");
    text += QStringLiteral("<IMG STYLE=\"") + BoxText();
    if (m_Transparent)
        text += QStringLiteral(";transparent-color:#")
                + QStringLiteral("%1").arg(m_TransparentColour.rgb() & 0xffffffu, 6, 16, QLatin1Char('0'));
    text += quote;
    // The widths as the file gave them: the item settles them anew each
    // time it is read.
    if (m_3DEffect)
        text += QStringLiteral(" 3D-WIDTH=\"") + QString::number(m_File3DWidth > 0 ? m_File3DWidth : m_3DWidth)
                + quote;
    if (m_Shadow)
        text += QStringLiteral(" SHADOW-WIDTH=\"")
                + QString::number(m_FileShadowWidth > 0 ? m_FileShadowWidth : m_ShadowWidth) + quote;
    text += crlf + crlf;

    text += QStringLiteral("SRC=\"") + CUtil::EncodeAttributeValue(RelativeToFolder(m_Path, pageFolder)) + quote;
    if (m_HasFrame) {
        text += QStringLiteral(" ") + crlf + QStringLiteral("FRAME=\"frmstyle:")
                + CFrameImage::IntToFrmStyleStr(m_Frame.style) + QStringLiteral(";frmcorner:")
                + CFrameImage::IntToFrmCornerStr(m_Frame.corner) + QStringLiteral(";frmwidth:")
                + QString::number(m_Frame.width) + QStringLiteral(";frmradius:") + QString::number(m_Frame.radius)
                + QStringLiteral(";frmcolor:") + m_Frame.frameColor + QStringLiteral(";shwcolor:")
                + m_Frame.shadowColor + QStringLiteral(";topscolor:") + m_Frame.topShadeColor
                + QStringLiteral(";bottomscolor:") + m_Frame.bottomShadeColor + quote;
    }
    text += QStringLiteral(">");
    if (!link.isEmpty())
        text += QStringLiteral("</A>");
    return text + crlf + crlf;
}
