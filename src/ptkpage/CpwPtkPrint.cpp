#include "ptkpage/CpwPtk.h"

#include <algorithm>

#include <QImage>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>

#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CItem.h"

namespace {

// Where a picture page's picture goes on paper: placed as on the page (no
// larger than its own size or the page, its proportions kept, centred), and
// that placement mapped from the page into client. Both sizes have area.
QRect printPicturePlacement(QSize picture, QSize page, const QRect& client)
{
    const int pw = page.width();
    const int ph = page.height();
    int w = std::min(picture.width(), pw);
    int h = std::min(picture.height(), ph);
    const double ratio = double(picture.width()) / double(picture.height());
    if (h * ratio > w)
        h = int(w / ratio);
    if (w / ratio > h)
        w = int(h * ratio);
    const int dx = (pw - w) / 2;
    const int dy = (ph - h) / 2;
    // Paper sizes times page sizes can pass the int range.
    const qint64 cw = client.width();
    const qint64 ch = client.height();
    return QRect(client.left() + int(cw * dx / pw), client.top() + int(ch * dy / ph), int(cw * w / pw),
                 int(ch * h / ph));
}

} // namespace

int CpwPtk::PrintOnTo(QPainter* painter, QRect page, QRect client)
{
    if (painter == nullptr)
        return 0;
    // Edits not yet written go to the file first, so that the page read back
    // below is the page as shown. When they cannot be written the page is
    // printed as held: reading the file again would throw the edits away.
    const bool reread = !Modified() || SavePtkFile(QString());

    // The load thread may be reading this same page. Held from the read to
    // the last item, the lock puts that load's swap before or after this
    // print, never in the middle of it. Lock order: the items, then the
    // background raster (as the page picture, then the items, when a page is
    // copied into the book).
    QMutexLocker lock(&ItemsLock());
    if (reread) {
        ThreadedLoad(nullptr);
        convertAllAnnotation();
    }
    CPageWidget::PrintOnTo(painter, page, client);
    if (width() < 1 || height() < 1 || ItemCount() == 0)
        return 0;

    const CItem* first = Item(0);
    if (!m_PicturePage || first == nullptr || first->m_Type != CItem::eImage) {
        PrintPtkPage(*painter, client);
        return 1;
    }

    // The picture is read again at the size it is printed: the copy held for
    // the screen was decoded no larger than the page is shown.
    const auto* item = static_cast<const CImageItem*>(first);
    CNamedPictureReader named(item->m_Path);
    QImageReader& reader = named.reader();
    QSize own = item->m_Picture.size();
    if (!item->m_Path.isEmpty())
        own = reader.size();
    // A picture without width or height has no proportions to place it by.
    if (!own.isValid() || own.isEmpty())
        return 0;
    const QRect placed = printPicturePlacement(own, QSize(width(), height()), client);
    QImage picture = item->m_Picture;
    if (!item->m_Path.isEmpty()) {
        const QSize decoded = own.scaled(placed.size(), Qt::KeepAspectRatio);
        if (!decoded.isEmpty() && (own.width() > decoded.width() || own.height() > decoded.height()))
            reader.setScaledSize(decoded);
        picture = reader.read();
    }
    if (picture.isNull())
        return 0;
    PrintImageToPrinter(placed.topLeft(), picture, painter, placed.size());
    return 1;
}

void CpwPtk::PrintPtkPage(QPainter& painter, QRect rect)
{
    const int W = rect.right() - rect.left() + 1;
    const int H = rect.bottom() - rect.top() + 1;
    if (W < 1 || H < 1)
        return;

    QMutexLocker lock(&ItemsLock());
    // A page file whose head gives no size is laid out at the widget's size,
    // as the editor shows it and saves it.
    const int pw = m_PageWidth > 0 ? m_PageWidth : width();
    const int ph = m_PageHeight > 0 ? m_PageHeight : height();
    for (int key = 0; key < ItemCount(); ++key) {
        CItem* item = Item(key);
        if (item == nullptr)
            continue;
        auto* note = item->m_Type == CItem::eAnnotation ? static_cast<CAnnoItem*>(item) : nullptr;
        // Printing leaves the item as the screen shows it.
        const QRect shown = item->m_CurrentBound;
        const QString shownText = note != nullptr ? note->m_DisplayText : QString();
        const double shownScale = note != nullptr ? note->m_DisplayScale : 1.0;
        const int shownAreaWidth = item->m_AreaWidth;
        const int shownAreaHeight = item->m_AreaHeight;
        const bool selected = item->m_Selected;

        item->FitToDisplay(W, H, pw, ph);

        // An item over the right or bottom edge ends at it; one larger than
        // the rectangle starts at its edge and is cut to its size.
        const QRect fitted = item->m_CurrentBound;
        int x = fitted.left();
        int y = fitted.top();
        const int iw = fitted.width();
        const int ih = fitted.height();
        if (x + iw > W)
            x = std::max(W - iw, 0);
        if (y + ih > H)
            y = std::max(H - ih, 0);
        item->m_CurrentBound = QRect(x, y, std::min(iw, W), std::min(ih, H));
        item->m_Selected = false;

        // Drawn in the rectangle's own coordinates: a framed picture keeps
        // itself inside the drawing area it is given, which must be the
        // rectangle and not the paper up to the rectangle's far edge.
        painter.save();
        painter.translate(rect.topLeft());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        item->Draw(painter, W, H);
        painter.restore();

        item->m_CurrentBound = shown;
        if (note != nullptr) {
            note->m_DisplayText = shownText;
            note->m_DisplayScale = shownScale;
        }
        item->m_AreaWidth = shownAreaWidth;
        item->m_AreaHeight = shownAreaHeight;
        item->m_Selected = selected;
    }
}
