#include "ptkpage/CPtkPgWidget.h"

#include <QEvent>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "Kernel/CustomEvents.h"
#include "ptkpage/CItem.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/PtkPageFolder.h"

namespace {

// The page picture is re-rendered this long after the request, once the
// page's own redraw has settled.
constexpr int editorRedrawDelayMs = 20;

} // namespace

CPtkPgWidget::CPtkPgWidget(QObject* pageWidget)
    : CPgWidget(pageWidget)
{
}

CPtkPgWidget::~CPtkPgWidget() = default;

CpwPtk* CPtkPgWidget::PageWidget() const
{
    return qobject_cast<CpwPtk*>(m_PageWidget);
}

void CPtkPgWidget::DrawPage()
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    QSize size(page->width(), page->height());
    if (size.width() <= 0 || size.height() <= 0)
        size = this->size();
    if (size.isEmpty())
        return;

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page->DrawBackground(nullptr, &painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (page->m_InvalidPage) {
        CleanPage(painter);
    } else {
        QMutexLocker lock(&page->ItemsLock());
        page->FitItems(size);
        for (int key = 0; key < page->ItemCount(); ++key) {
            if (CItem* item = page->Item(key))
                item->Draw(painter, size.width(), size.height());
        }
    }
    painter.end();

    QMutexLocker lock(&page->ItemsLock());
    page->m_PageImage = image;
}

void CPtkPgWidget::CleanPage(QPainter& painter)
{
    CpwPtk* page = PageWidget();
    if (page == nullptr || !page->m_InvalidPage)
        return;
    page->LoadInvalidPage();
    const QImage& picture = page->m_InvalidPicture;
    if (picture.isNull())
        return;
    const QRect area = painter.viewport();
    painter.drawImage((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2, picture);
}

void CPtkPgWidget::Save()
{
    if (CpwPtk* page = PageWidget())
        page->SavePtkFile(QString());
}

void CPtkPgWidget::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case int(CustomEvent::SavePageFile):
        Save();
        break;
    case int(CustomEvent::RedrawPagePicture): {
        QPointer<CpwPtk> page = PageWidget();
        QTimer::singleShot(editorRedrawDelayMs, this, [page] {
            if (page)
                page->RefreshImage(false);
        });
        break;
    }
    default:
        CPgWidget::customEvent(event);
        break;
    }
}

QString PageFolderOfEditor(QWidget* editor)
{
    const auto* ptkEditor = qobject_cast<CPtkPgWidget*>(editor);
    const CpwPtk* page = ptkEditor != nullptr ? ptkEditor->PageWidget() : nullptr;
    return page != nullptr ? page->m_PageFolder : QString();
}
