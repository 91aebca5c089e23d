// The page labels as the book view places them on page rasters.

#include "flipview/CCustomFlipview.h"

#include <QImage>
#include <QString>

#include "document/CFlipdoc.h"
#include "flipview/CFlipImage.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageParameters.h"
#include "model/CAttributeItem.h"
#include "model/IContent.h"

namespace {

enum class LabelsKind { Number, SecondNumber, Name };

// The covers and pages outside them carry no label.
bool LabelsOnLabelledPage(int page, int pageCount)
{
    return page >= 1 && page <= pageCount - 2;
}

// A copy of one label of the page's picture, taken under the page's mutex: the
// GUI thread renders labels anew while the animation thread pastes them.
QImage LabelsCopy(CP* page, LabelsKind kind)
{
    QImage copy;
    page->Lock();
    if (CPageImage* picture = page->m_Image) {
        switch (kind) {
        case LabelsKind::Number:
            copy = picture->m_NumberLabel;
            break;
        case LabelsKind::SecondNumber:
            copy = picture->m_SecondNumberLabel;
            break;
        case LabelsKind::Name:
            copy = picture->m_NameLabel;
            break;
        }
    }
    page->UnLock();
    return copy;
}

// Where the label goes on the page and whether it may go there; pastes it
// into the raster at (dx, dy) + that place. Odd pages lie on the left.
void LabelsPaste(const CCustomFlipview& view, CTextType* style, int page, QImage label, CFlipImage* raster, int dx,
                 int dy)
{
    if (label.isNull() || label.width() <= 0 || label.height() <= 0 || !raster)
        return;
    const int width = label.width();
    const int height = label.height();
    const int pageWidth = view.m_PageWidth;
    const int pageHeight = view.m_PageHeight;
    const bool odd = page % 2 != 0;
    const QString alignment = style->m_Alignment.toLower();
    int x = (pageWidth - width) / 2;
    if (alignment == QLatin1String("inside"))
        x = odd ? pageWidth - width - 8 : 8;
    else if (alignment == QLatin1String("outside"))
        x = odd ? 8 : pageWidth - width - 8;
    const int y = style->m_Position.toLower() == QLatin1String("top") ? 4 : pageHeight - height - 4;

    // Only where the label stays clear of the pages' content area.
    const QRect& content = view.m_ContentRect;
    if (!(content.bottom() < y + 4 || y + height + view.m_SpreadRect.top() + 4 < content.top()))
        return;

    raster->Lock();
    if (style->m_Transparent)
        raster->PasteTransparent(&label, dx + x, dy + y, 0xFFFFFF);
    else
        raster->Paste(&label, dx + x, dy + y, 0, 0, -1, -1);
    raster->UnLock();
}

} // namespace

void CCustomFlipview::DrawPageNumber(CPageParameters* record, CFlipImage* raster, int dx, int dy)
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!record || !record->m_Page || !flipdoc || !LabelsOnLabelledPage(record->m_PageNo, m_PageCount))
        return;
    CTextType* style = flipdoc->m_PageNumber;
    if (!style || !style->m_Shown)
        return;
    const bool secondHalf = record->m_Centerfold && record->m_PageNo % 2 == 0;
    const QImage label = LabelsCopy(record->m_Page, secondHalf ? LabelsKind::SecondNumber : LabelsKind::Number);
    LabelsPaste(*this, style, record->m_PageNo, label, raster, dx, dy);
}

void CCustomFlipview::DrawPageFileName(CPageParameters* record, CFlipImage* raster, int dx, int dy)
{
    CFlipdoc* flipdoc = GetFlipdoc();
    if (!record || !record->m_Page || !flipdoc || !LabelsOnLabelledPage(record->m_PageNo, m_PageCount))
        return;
    CTextType* style = flipdoc->m_FileName;
    if (!style || !style->m_Shown)
        return;
    // The second half of a centerfold shows the first half's file only once.
    if (record->m_Centerfold && record->m_PageNo % 2 == 0)
        return;
    // The URL itself is not read here (this may run on the animation thread):
    // the page renders no name label for an empty one.
    IContent* content = record->m_Page->m_Content;
    if (!content || !content->Supported(QStringLiteral("IContentUrl")))
        return;
    const QImage label = LabelsCopy(record->m_Page, LabelsKind::Name);
    LabelsPaste(*this, style, record->m_PageNo, label, raster, dx, dy);
}
