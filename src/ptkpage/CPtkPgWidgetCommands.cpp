#include "ptkpage/CPtkPgWidget.h"

#include <QColor>
#include <QMutexLocker>
#include <QTextDocument>
#include <QWidget>

#include "Kernel/CApplication.h"
#include "Kernel/platform/IPrompter.h"
#include "annotation/CAnnoTool.h"
#include "annotation/RtfEditField.h"
#include "document/IAlbumWindow.h"
#include "flipview/CP.h"
#include "flipview/CRepMenu.h"
#include "flipview/PagesOfFile.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CpwPtk.h"
#include "ptkpage/TitleColour.h"

namespace {

// The colour an annotation's colour text stands for; the new-annotation blue
// for an empty text.
QColor commandsColourOf(const QString& colourText)
{
    if (colourText.isEmpty())
        return QColor(0, 128, 255);
    return QColor::fromRgb(colourText.toUInt(nullptr, 16) & 0xffffffu);
}

// A rectangle's corners mapped into the parent of widget.
QRect commandsToParent(const QWidget* widget, const QRect& r)
{
    return QRect(widget->mapToParent(r.topLeft()), widget->mapToParent(r.bottomRight()));
}

} // namespace

CAnnoItem* CPtkPgWidget::SelectedAnnotation() const
{
    if (!m_Selected || m_Selected->m_Type != CItem::eAnnotation)
        return nullptr;
    return qobject_cast<CAnnoItem*>(m_Selected.data());
}

void CPtkPgWidget::slotDeleteSelection()
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    DeleteDragSelection();
    if (page->m_PicturePage)
        PostSave();
    Redisplay(true);
    MarkContentChanged();
}

void CPtkPgWidget::AnnotationAlign(AnnoAlign align)
{
    CAnnoItem* annotation = SelectedAnnotation();
    if (annotation == nullptr || PageWidget() == nullptr)
        return;
    annotation->AlignText(align);
    // The new place is the page's too: a later change of the display size
    // maps the box from its page bound.
    const QSize reference = ReferenceSize();
    annotation->setCurrentBound(annotation->m_CurrentBound, width(), height(), reference.width(),
                                reference.height());
    Redisplay(true);
    MarkContentChanged();
}

void CPtkPgWidget::slotAlignLeft()
{
    AnnotationAlign(eAlignLeft);
}

void CPtkPgWidget::slotAlignCenter()
{
    AnnotationAlign(eAlignCenter);
}

void CPtkPgWidget::slotAlignRight()
{
    AnnotationAlign(eAlignRight);
}

void CPtkPgWidget::slotAlignTop()
{
    AnnotationAlign(eAlignTop);
}

void CPtkPgWidget::slotAlignMiddle()
{
    AnnotationAlign(eAlignMiddle);
}

void CPtkPgWidget::slotAlignBottom()
{
    AnnotationAlign(eAlignBottom);
}

void CPtkPgWidget::slotAnnoTransparent()
{
    CAnnoItem* annotation = SelectedAnnotation();
    if (annotation == nullptr || PageWidget() == nullptr)
        return;
    annotation->m_Transparent = !annotation->m_Transparent;
    Redisplay(true);
    MarkContentChanged();
}

void CPtkPgWidget::slotAnnoTranslucent()
{
    CAnnoItem* annotation = SelectedAnnotation();
    if (annotation == nullptr || PageWidget() == nullptr)
        return;
    annotation->m_Translucent = !annotation->m_Translucent;
    Redisplay(true);
    MarkContentChanged();
}

void CPtkPgWidget::slotAnnoBgColor()
{
    CAnnoItem* annotation = SelectedAnnotation();
    if (annotation == nullptr || PageWidget() == nullptr)
        return;
    const QColor initial = commandsColourOf(annotation->m_ColourText);
    const QColor chosen = Prompter().color(window(), initial, QString(), false);
    // The dialog is modal: the annotation may have gone meanwhile.
    if (!chosen.isValid() || !m_Selected || m_Selected.data() != annotation)
        return;
    const QRgb value = chosen.rgb() & 0xffffffu;
    if (value == (initial.rgb() & 0xffffffu))
        return;
    annotation->m_ColourText = QString::number(value, 16);
    Redisplay(true);
    MarkContentChanged();
}

void CPtkPgWidget::slotEditAnnotation()
{
    IAlbumWindow* window = AlbumWindow();
    CAnnoItem* annotation = SelectedAnnotation();
    CpwPtk* page = PageWidget();
    if (window == nullptr || annotation == nullptr || page == nullptr)
        return;

    // Both rectangles go up to the widget that lies directly in the main
    // window: the annotation editor is placed there.
    const QWidget* mainWidget = dynamic_cast<QWidget*>(window);
    QRect editorRect(0, 0, width(), height());
    QRect annotationRect = annotation->m_CurrentBound;
    const QWidget* widget = this;
    bool reached = false;
    while (widget != nullptr && mainWidget != nullptr) {
        const QWidget* parent = widget->parentWidget();
        if (parent == nullptr)
            break;
        editorRect = commandsToParent(widget, editorRect);
        annotationRect = commandsToParent(widget, annotationRect);
        if (parent->parentWidget() == mainWidget) {
            reached = true;
            break;
        }
        widget = parent;
    }
    if (!reached)
        return;

    m_EditedAnno = annotation;
    page->m_AnnotationEditing = true;
    QString richText = annotation->m_DisplayText;
    // The editor shows the text on what it is drawn on: the box's colour,
    // or, for a transparent box, the page under it, so that the text shows
    // in the colours the page draws it in (a cover's title among them).
    QColor ground;
    {
        QMutexLocker lock(&page->ItemsLock());
        ground = annotation->m_Ground;
    }
    const QString shownColour =
        ground.isValid() ? QString::number(ground.rgb() & 0xffffffu, 16) : annotation->m_ColourText;
    window->EditAnnotation(this, richText, editorRect, annotationRect, shownColour);
}

void CPtkPgWidget::saveModifiedText(QWidget* editor)
{
    auto* field = qobject_cast<RtfEditField*>(editor);
    CpwPtk* page = PageWidget();
    if (field == nullptr || page == nullptr)
        return;
    auto* annotation = qobject_cast<CAnnoItem*>(m_EditedAnno.data());
    if (annotation == nullptr)
        return;

    // The editor shows the text at the scale of the text it was given; the
    // page file keeps it at the page's, as the box's page bound is.
    const double shown = annotation->m_DisplayScale;
    // The title keeps its gold in the file whatever colour the editor
    // showed it in. The edit ends with the save: the editor is not shown
    // again with this text.
    TitleGoldBack(*field->document());
    QString rtf;
    field->saveText(rtf, shown > 0.0 ? 1.0 / shown : 1.0);
    const QString rich = field->toHtml();

    annotation->m_Rtf = rtf;
    annotation->convertRTFFile();
    // What is drawn until the next resize is what the user saw in the
    // editor.
    annotation->m_DisplayText = rich;
    annotation->m_DisplayScale = shown;
    m_EditedAnno = nullptr;
    Redisplay(true);
    MarkContentChanged();
    // A file that other pages show too is written at once, so that they
    // follow it before anything is typed into them: two copies never hold
    // edits of their own at the same time.
    if (page->m_Page != nullptr && PagesShowingFile(page->m_Page->Flipdoc(), page->ContentUrl()).size() > 1)
        PostSave();
}

void CPtkPgWidget::ClearAnnotationEditing()
{
    if (CpwPtk* page = PageWidget())
        page->m_AnnotationEditing = false;
}

void CPtkPgWidget::MoveItemToEditPos(QRect r)
{
    if (r.left() > r.right() || r.top() > r.bottom())
        return;
    if (!m_EditedAnno || PageWidget() == nullptr)
        return;
    const QRect mapped(mapFromParent(r.topLeft()), mapFromParent(r.bottomRight()));
    // Position and size are the page's too, so that a later resize keeps the
    // box where the user put it.
    const QSize reference = ReferenceSize();
    m_EditedAnno->setCurrentBound(mapped, width(), height(), reference.width(), reference.height());
    m_EditedAnno->MapSizeToPage(width(), height(), reference.width(), reference.height());
    Redisplay(true);
}

void CPtkPgWidget::slotPasteSelection()
{
    if (CRepMenu* receiver = CApplication::m_RepMenu)
        receiver->Paste();
}

void CPtkPgWidget::slotSetLink()
{
    IAlbumWindow* window = AlbumWindow();
    if (!m_Selected || window == nullptr)
        return;
    QString text;
    if (const auto* picture = qobject_cast<CImageItem*>(m_Selected.data()))
        text = picture->m_Path;
    else if (const CAnnoItem* annotation = SelectedAnnotation())
        text = annotation->m_ColourText;
    QString link;
    window->SelectedFileSetLink(text, link);
    if (m_Selected)
        m_Selected->m_Link = link;
}

void CPtkPgWidget::RefreshPage()
{
    CpwPtk* page = PageWidget();
    if (page == nullptr)
        return;
    Redisplay(false);
    page->RefreshImage(false);
}
