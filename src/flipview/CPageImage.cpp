/*
 * Keeps a page's raster in step with its page widget. CopyImage starts the raster afresh,
 * background first, when the widget's size changed or a redraw is forced; otherwise it compares
 * the widget's load status and version with those noted at the last copy. The widget is then drawn
 * only if that comparison calls for it, and the notes are renewed for the next call.
 */
#include "flipview/CPageImage.h"

#include <QSize>

#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "model/CGeometry.h"

CPageImage::CPageImage(CP* page)
    : m_Page(page)
{
}

CPageImage::CPageImage(CP* page, int w, int h)
    : CFlipImage(w, h)
    , m_Page(page)
{
}

CPageImage::~CPageImage() = default;

QObject* CPageImage::PageObject() const
{
    return m_Page;
}

void CPageImage::CopyImage(CGeometry* g)
{
    CP* page = m_Page;
    if (page == nullptr || g == nullptr)
        return;

    CPageWidget* widget = page->m_Widget;
    bool temporaryHold = false;
    // The hold taken here is given back at the very end, since the widget is read until then.
    if (widget == nullptr) {
        widget = page->HoldWidget();
        if (widget == nullptr)
            return;
        temporaryHold = true;
    }

    const QPoint origin = page->Origin(g);
    const QSize widgetSize = page->WidgetSize(g);
    const int status = widget->m_LoadStatus;
    bool draw = false;

    if (m_CopiedWidth != widgetSize.width() || m_CopiedHeight != widgetSize.height()
        || m_Force != 0) {
        // Fetched before this raster is locked (lock order: page picture,
        // then the pool, then a background raster).
        CPageImage* background = page->GetBackgroundImage(false);
        const QSize pictureSize = page->PictureSize(g);

        Lock();
        Resize(pictureSize.width(), pictureSize.height(), false);
        widget->setGeometry(5, 2, widgetSize.width(), widgetSize.height());
        m_CopiedWidth = widgetSize.width();
        m_CopiedHeight = widgetSize.height();
        if (background != nullptr) {
            background->Lock();
            Paste(background->GetImage(), 0, 0, 0, 0, -1, -1);
            background->UnLock();
        }
        UnLock();

        // Notes the background just pasted, so that GetBackgroundChanged does not report it as
        // new.
        page->SetBackgroundChanged();
        m_CopiedVersion = 0;
        m_Force = 0;
        m_CopiedStatus = eNotLoadable;
        draw = true;
    } else {
        // A loaded copy is redrawn only from a loaded widget, so a partial state never replaces
        // it. A partial copy made at version 3 is redrawn from a partial widget at version 3 or 4,
        // but not 2.
        switch (m_CopiedStatus) {
        case eNotLoadable:
            draw = true;
            break;
        case eLoaded:
            draw = status == eLoaded;
            break;
        case ePartlyLoaded:
            draw = (status != eNotLoadable && status != ePartlyLoaded)
                   || (status == ePartlyLoaded && m_CopiedVersion <= widget->m_Version);
            break;
        default:
            break;
        }
    }

    if (draw) {
        Lock();
        widget->DrawOnTo(this, origin, nullptr);
        UnLock();
        m_CopiedStatus = widget->m_LoadStatus;
        m_CopiedVersion = widget->m_Version;
        m_Origin = origin;
        m_CopiedRefreshCount = m_RefreshCount;
    }

    if (temporaryHold)
        page->ReleaseWidget();
}
