#include "ptkpage/CPtkPgWidget.h"

#include <memory>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTextStream>
#include <QUrl>

#include "Kernel/AtomicFile.h"
#include "Kernel/CApplication.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/platform/IPrompter.h"
#include "document/IAlbumWindow.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CPtkClipBoard.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/CpwPtk.h"

namespace {

// A dropped annotation file reaches this close to the page's right and
// bottom edges, and is at least this wide and high.
constexpr int dropAnnotationMargin = 5;

// Where a dropped item of w x h lands at p on a page of the given size: it
// is moved left or up to end at the page's edge, and shortened only when it
// is larger than the whole page.
QRect dropPlacement(QPoint p, int w, int h, QSize page)
{
    const auto place = [](int at, int& length, int limit) {
        if (at + length <= limit)
            return at;
        if (limit - length >= 0)
            return limit - length;
        length = limit - at;
        return at;
    };
    const int left = place(p.x(), w, page.width());
    const int top = place(p.y(), h, page.height());
    return QRect(left, top, w, h);
}

// The file name's extension after its last ".", as written.
QString dropExtension(const QString& file)
{
    return QFileInfo(file).suffix();
}

bool dropIsGif(const QString& file)
{
    return dropExtension(file).toLower() == QLatin1String("gif");
}

void dropReportUnsaved(QWidget* parent, const QString& text)
{
    Prompter().message(parent, IPrompter::Icon::Warning, g_sCaption, text, {QStringLiteral("OK")}, 0, 0);
}

// Runs the main window's command for the side of the spread page lies on:
// left for the left face page, right for any other.
void dropRunForSide(CpwPtk* page, void (IAlbumWindow::*left)(), void (IAlbumWindow::*right)())
{
    IAlbumWindow* window = AlbumWindow();
    if (window == nullptr || page == nullptr)
        return;
    bool notFace = true;
    (window->*(page->getWidgetSide(notFace) == 0 ? left : right))();
}

} // namespace

CPtkPgWidget::DropSource CPtkPgWidget::m_DropSource = [](const QDropEvent* event) -> QObject* {
    return event->source();
};

// ---------------------------------------------------------------- drags

void CPtkPgWidget::DragEnterEvent(QDragEnterEvent* event)
{
    if (event != nullptr)
        event->acceptProposedAction();
}

void CPtkPgWidget::DragMoveEvent(QDragMoveEvent* event)
{
    if (event == nullptr)
        return;
    const QMimeData* carried = event->mimeData();
    if (carried != nullptr && (carried->hasText() || carried->hasImage() || carried->hasUrls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CPtkPgWidget::DragDropEvent(QDropEvent* event)
{
    // Items move between the pages of the spread by the cross-page drag; an
    // item's system drag is meant for other programs.
    if (event == nullptr || m_DropSource(event) != nullptr)
        return;
    const QMimeData* carried = event->mimeData();
    if (carried == nullptr)
        return;
    const QPoint p = mapFromParent(event->position().toPoint());

    if (carried->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(carried->imageData());
        if (!picture.isNull()) {
            if (PageWidget() == nullptr)
                return;
            event->acceptProposedAction();
            const QString path = SaveDroppedPicture(picture);
            if (path.isEmpty())
                return;
            AddPixmap(picture, p, path);
            MarkContentChanged();
            return;
        }
    }

    if (carried->hasUrls()) {
        event->acceptProposedAction();
        // Dropped files are not copied: a picture refers to the file where
        // it lies.
        const QList<QUrl> urls = carried->urls();
        for (const QUrl& url : urls) {
            if (!url.isLocalFile())
                continue;
            const QString file = url.toLocalFile();
            if (dropExtension(file) == QLatin1String("rtf")) {
                InsertAnnotation(file, p);
                continue;
            }
            if (!dropIsGif(file))
                AddPixmap(QImage(), p, file);
            MarkContentChanged();
        }
        return;
    }

    if (carried->hasText()) {
        event->acceptProposedAction();
        AddAnnotation(carried->text(), p);
        MarkContentChanged();
    }
}

QString CPtkPgWidget::SaveDroppedPicture(const QImage& picture)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return QString();
    const QString path = page->GetNonExistingImageFile();
    if (path.isEmpty()) {
        dropReportUnsaved(this, QStringLiteral("The dropped picture could not be saved: the page belongs to no "
                                               "album folder to keep it in."));
        return QString();
    }

    QString reason;
    bool saved = false;
    // A page without file puts its picture where its own file will go: the
    // album's page folder, made when this is the first file to go there.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        reason = QStringLiteral("The folder \"%1\" could not be made.").arg(folder);
    } else {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "JPEG"))
            reason = QStringLiteral("The picture could not be written as a JPEG file.");
        else
            saved = WriteFileAtomically(path, jpeg, &reason);
    }
    if (saved)
        return path;
    dropReportUnsaved(this, QStringLiteral("The dropped picture could not be saved to \"%1\".\n%2").arg(path, reason));
    return QString();
}

// ---------------------------------------------------------------- new items

void CPtkPgWidget::PlaceNewItem(CItem* item, const QRect& rect)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr || item == nullptr)
        return;
    const QSize display = DrawingSize();
    const QSize reference = ReferenceSize();
    item->m_Parent = this;
    item->setCurrentBound(rect, display.width(), display.height(), reference.width(), reference.height());
    item->MapSizeToPage(display.width(), display.height(), reference.width(), reference.height());
    page->InsertItem(item);
}

void CPtkPgWidget::AddPixmap(const QImage& picture, QPoint p, const QString& file)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr || g_pPtkClipBoard == nullptr)
        return;
    QImage given = picture;
    QSize own = given.size();
    if (given.isNull()) {
        if (file.isEmpty())
            return;
        // The size from the file's header; the picture itself is decoded
        // below at the size it is shown.
        CNamedPictureReader named(file);
        QImageReader& reader = named.reader();
        if (!reader.canRead())
            return;
        own = reader.size();
        if (!own.isValid()) {
            given = reader.read();
            own = given.size();
        }
    }
    if (own.isEmpty())
        return;

    const QRect placed = dropPlacement(p, own.width(), own.height(), DrawingSize());
    int w = placed.width();
    int h = placed.height();
    CUtil::GeneralFitImageSize(own.width(), own.height(), w, h, true);
    const QRect bound(placed.topLeft(), QSize(w, h));
    auto item = std::make_unique<CImageItem>(bound, given, this);
    if (!file.isEmpty()) {
        item->setImgURL(file);
        if (item->m_Picture.isNull())
            return;
    }
    CItem* added = item.release();
    PlaceNewItem(added, bound);
    const IAlbumWindow* window = AlbumWindow();
    Select(window != nullptr && window->SelectObjects() ? added : nullptr);
    SaveEmptyPage();
    Redisplay(true);
}

void CPtkPgWidget::InsertAnnotation(const QString& file, QPoint p)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    // Only a regular file within the RTF cap is read; a FIFO would hold the
    // window in its open.
    QByteArray bytes;
    if (ReadNamedFile(file, NamedFileKind::RtfFile, &bytes) != NamedFileStatus::Ok)
        return;
    const QString rtf = QTextStream(bytes).readAll();

    const QSize size = DrawingSize();
    int w = size.width() - p.x() - dropAnnotationMargin;
    int h = size.height() - p.y() - dropAnnotationMargin;
    if (w <= 0)
        w = dropAnnotationMargin;
    if (h <= 0)
        h = dropAnnotationMargin;
    InsertAnnotation(rtf, CAnnoItem::RtfToRichText(rtf), QRect(p.x(), p.y(), w, h));
    page->m_AnnotationEditing = false;
}

void CPtkPgWidget::InsertAnnotation(const QString& rtf, const QString& richText, QRect r)
{
    if (PageWidget() == nullptr)
        return;
    // The new-annotation blue, written as colour texts are: "80ff".
    const QString colour = QString::number(QColor(0, 128, 255).rgb() & 0xffffffu, 16);
    auto* item = new CAnnoItem(colour, false, rtf, r, false, false, QString(), this);
    PlaceNewItem(item, r);
    // The text's sizes are the page's; shown at another size they scale with
    // the box, as they do once the page is shown again.
    item->m_RichText = richText;
    item->ScaleDisplayText();
    Select(item);
    m_EditedAnno = item;
    SaveEmptyPage();
    Redisplay(true);
    MarkContentChanged();
}

void CPtkPgWidget::AddAnnotation(const QString& text, QPoint p)
{
    if (text.isEmpty() || PageWidget() == nullptr || g_pPtkClipBoard == nullptr)
        return;
    QRect carried;
    QString colour;
    bool transparent = false;
    QString rtf;
    if (!CUtil::GetDragAnnoText(text, carried, colour, transparent, rtf))
        return;
    const QRect box = dropPlacement(p, carried.width(), carried.height(), DrawingSize());
    auto* item = new CAnnoItem(colour, false, rtf, box, transparent, false, QString(), this);
    PlaceNewItem(item, box);
    item->convertRTFFile();
    Select(item);
    SaveEmptyPage();
    Redisplay(true);
}

bool CPtkPgWidget::InsertMultiMediaObject(const QString& file)
{
    CpwPtk* page = PageWidget();
    if (file.isEmpty() || dropIsGif(file) || page == nullptr)
        return false;
    const int before = page->ItemCount();
    AddPixmap(QImage(), QPoint(1, 1), file);
    if (page->ItemCount() == before)
        return false;
    MarkContentChanged();
    return true;
}

QString CPtkPgWidget::PictureProblem(const QString& path)
{
    if (dropIsGif(path))
        return QStringLiteral("A GIF picture cannot be placed on a page.");
    // What AddPixmap needs of the file: a picture whose size can be had.
    CNamedPictureReader named(path);
    QImageReader& reader = named.reader();
    if (!named.isOpen() || !reader.canRead())
        return QStringLiteral("It is not a picture that can be read.");
    return QString();
}

void CPtkPgWidget::SaveEmptyPage()
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    // A picture page becomes a page file at its first new item; a page
    // without file gets its file with its first item.
    if (!page->m_PicturePage && !(page->ContentUrl().isEmpty() && page->ItemCount() <= 1))
        return;
    // Before the new item's text is typed: the editor then hands back text
    // at the size the page file will keep.
    page->TakeShownSize();
    if (page->m_PageWidth < 1 || page->m_PageHeight < 1) {
        page->m_PageWidth = page->width();
        page->m_PageHeight = page->height();
    }
    PostSave();
}

// ---------------------------------------------------------------- the main window's insert commands

void CPtkPgWidget::Annotate()
{
    dropRunForSide(PageWidget(), &IAlbumWindow::slotEditLeftPageAnnotation,
                   &IAlbumWindow::slotEditRightPageAnnotation);
}

void CPtkPgWidget::MultiMediaObject()
{
    dropRunForSide(PageWidget(), &IAlbumWindow::slotLeftPageMultiMediaObject,
                   &IAlbumWindow::slotRightPageMultiMediaObject);
}
