#include "flipview/CRepMenu.h"

#include <QPainter>
#include <QPrinter>
#include <QRect>

#include "flipview/CCustomFlipview.h"
#include "model/IContentUrl.h"

CRepMenu::CRepMenu() : QObject(nullptr) {}

CRepMenu::~CRepMenu() = default;

QString CRepMenu::getUrl(IContent* content)
{
    const QString url = UrlOf(content);
    return url.isNull() ? QStringLiteral("") : url;
}

QObject* CRepMenu::getIdxWidget()
{
    return m_pTargetPageWidget && m_pTargetPageWidget->inherits("CIdxWidget") ? m_pTargetPageWidget : nullptr;
}

void CRepMenu::PriPrintPage(int first, int last, QPrinter& printer, int width, int height, QPoint& origin)
{
    if (!m_pFlipview)
        return;
    // The painter begins with the first page that prints, so a range of
    // nothing printable makes no printer page at all.
    QPainter painter;
    for (int page = first; page <= last; ++page) {
        if (printer.printerState() == QPrinter::Aborted)
            break;
        // A printer page is started only for a page that prints: a range that
        // ends on a centerfold's second half leaves no empty page behind.
        if (!m_pFlipview->CanPrintAlone(page))
            continue;
        if (!painter.isActive()) {
            if (!painter.begin(&printer))
                return;
        } else {
            printer.newPage();
        }
        m_pFlipview->PrintPage(&painter, page, QRect(origin, QSize(width, height)));
    }
    if (painter.isActive())
        painter.end();
}

void CRepMenu::PreviewPlay() {}

void CRepMenu::Information() {}

void CRepMenu::FlipToFrontCover() {}

void CRepMenu::FlipToBackCover() {}

void CRepMenu::FlipToOverview() {}

void CRepMenu::FlipToContent() {}

void CRepMenu::FlipToFirstPage() {}

void CRepMenu::FlipToIndex() {}

void CRepMenu::CopyPage() {}

void CRepMenu::CopyPaste() {}

void CRepMenu::CutPage() {}

void CRepMenu::CutPaste() {}

void CRepMenu::DeletePage() {}

void CRepMenu::MovePage() {}

void CRepMenu::EditRename() {}

void CRepMenu::Left90() {}

void CRepMenu::Right90() {}

void CRepMenu::By180() {}

void CRepMenu::OtherAngle() {}

void CRepMenu::SizeChange() {}

void CRepMenu::PrintPage() {}

void CRepMenu::PrintAllPages() {}

void CRepMenu::BatchSelect() {}

void CRepMenu::BatchDeselect() {}

void CRepMenu::SelectAll() {}

void CRepMenu::DeselectAll() {}

void CRepMenu::CutSelection() {}

void CRepMenu::InsertPage() {}

void CRepMenu::Paste() {}

void CRepMenu::Annotate() {}

void CRepMenu::MultiMediaObject() {}

void CRepMenu::PageProperties() {}

void CRepMenu::Centerfold() {}

void CRepMenu::AutoFlipping() {}

void CRepMenu::WindowFrame() {}

void CRepMenu::Exit() {}
