#ifndef BREVADO_ANNOTATION_IANNOEDITEDPAGE_H
#define BREVADO_ANNOTATION_IANNOEDITEDPAGE_H

#include <QRect>

class QWidget;

// What the annotation editor and its tool window ask of the page editor
// whose annotation box is open in them. The free-form page editor
// implements it; the tool window reaches it through the page widget it
// keeps (a guarded pointer), so a page gone before a late close costs
// nothing.
class IAnnoEditedPage
{
public:
    // Takes the editor's text back into the open annotation, as RTF and as
    // rich text, and redraws the page.
    virtual void saveModifiedText(QWidget* editor) = 0;
    // The open annotation follows the editor to r, in the coordinates of the
    // book view (the editor's parent).
    virtual void MoveItemToEditPos(QRect r) = 0;
    // The edit has ended: the page no longer marks an annotation as open.
    virtual void ClearAnnotationEditing() = 0;

protected:
    IAnnoEditedPage() = default;
    IAnnoEditedPage(const IAnnoEditedPage&) = default;
    IAnnoEditedPage& operator=(const IAnnoEditedPage&) = default;
    ~IAnnoEditedPage() = default;
};

#endif
