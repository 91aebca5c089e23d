#ifndef BREVADO_FLIPVIEW_CPAGEIMAGE_H
#define BREVADO_FLIPVIEW_CPAGEIMAGE_H

#include <QImage>
#include <QObject>
#include <QPoint>

#include "Kernel/IPagePart.h"
#include "Kernel/SharedTypes.h"
#include "flipview/CFlipImage.h"

class CGeometry;
class CP;

// The picture of one page: the whole page (background, then content) drawn at
// page size, the record of which widget state it shows, and the page's label
// pictures. A page object makes it on the first HoldImage and deletes it when
// the last hold is given back; a shared page background makes one that
// belongs to no page. A raster: made and drawn on any thread, shared under its
// raster lock.
class CPageImage : public CFlipImage, public IPagePart
{
    Q_OBJECT
    Q_INTERFACES(IPagePart)

public:
    // An empty (5 x 5) raster, or one of w x h; page may be null.
    explicit CPageImage(CP* page);
    CPageImage(CP* page, int w, int h);
    ~CPageImage() override;

    CPageImage(const CPageImage&) = delete;
    CPageImage& operator=(const CPageImage&) = delete;

    // Brings the picture up to date from the page's widget for the geometry:
    // starts afresh from the background after a size change or when forced,
    // otherwise draws the widget only when its state moved on since the last
    // copy. The caller holds the page object's lock (GUI thread).
    void CopyImage(CGeometry* g);

    EPagePart PagePart() const override { return ePicture; }
    QObject* PageObject() const override;

    // Holds through the page object.
    int m_HoldCount = 0;
    // Not owned; null for a background's picture.
    CP* m_Page = nullptr;
    // Raised by every RefreshImage that finds the picture with pixels.
    int m_RefreshCount = 0;
    // m_RefreshCount at the last copy: the stamp the flip records compare.
    int m_CopiedRefreshCount = 0;
    // The widget size at the last rebuild.
    int m_CopiedWidth = 0;
    int m_CopiedHeight = 0;
    // The widget's load status and version at the last copy.
    _ELoadStatus m_CopiedStatus = eNotLoadable;
    int m_CopiedVersion = 0;
    // Where the widget was drawn at the last copy.
    QPoint m_Origin;
    // The next copy rebuilds the whole picture.
    int m_Force = 0;
    // The view document's label versions the labels were drawn for.
    int m_NumberLabelVersion = 0;
    int m_NameLabelVersion = 0;
    QImage m_NameLabel;
    // The page number of a centerfold's second half.
    QImage m_SecondNumberLabel;
    QImage m_NumberLabel;
};

#endif
