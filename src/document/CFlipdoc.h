#ifndef BREVADO_DOCUMENT_CFLIPDOC_H
#define BREVADO_DOCUMENT_CFLIPDOC_H

#include <QImage>
#include <QRect>
#include <QString>

#include "document/CViewdoc.h"
#include "model/CBookSettings.h"
#include "model/CGeometry.h"

class CBackground;
class CContent;
class CP;
class CPageBackground;
class CPageBackgroundMgr;
class IContent;
class ICustomOpfListener;

// The view document of the open album: it holds the album's appearance
// settings (its book settings), numbers every page of the content tree, finds
// the content and page object of a page number, sizes the book to its views
// and passes each closed edit bracket on to the book views. The album document makes the one
// instance; settings that start as null are made when an album's settings
// are read or the default settings are copied in.
class CFlipdoc : public CViewdoc, public CBookSettings
{
    Q_OBJECT

public:
    // Stands for the last page in GetPage.
    static constexpr int LastPage = -9999;

    explicit CFlipdoc(CCustomOpf* document);
    ~CFlipdoc() override;

    // Set a page background as the book settings do, and raise the matching
    // default background's generation, so that pages compare their
    // background again.
    void setPageBackgnd(CBackground* value) override;
    void setRightPageBackgnd(CBackground* value) override;
    void setCenterfoldPageBackgnd(CBackground* value) override;
    // The pool's three default backgrounds become the page backgrounds.
    void TakeDefaultPageBackgrounds() override;

    // The first view added becomes the activating view; removing the
    // activating view leaves none.
    int AddView(QWidget* view) override;
    void RemoveView(QWidget* view) override;
    // Renumbers, then gives every view exactly one call chosen by the bits:
    // view document changed, else released, else new contents, else reset.
    void BroadcastToViews(CCustomOpf* document, unsigned char message, int bits) override;

    // Renumbers the whole tree; the argument is not used.
    void ComputePageIndex(CContent* content);
    // Numbers content and its subtree from page on; count receives the pages
    // they take, blank pages before a node included.
    void Walk(int page, int width2, int width1, int height, IContent* content, int& count);
    // The node whose pages begin at or before page, or null outside the book.
    IContent* GetContent(int page);
    // The page object of a page number (LastPage for the last one), made on
    // first use; null outside the book and for a blank page.
    CP* GetPage(int page);
    // The node with that URL; page receives its first page number and is left
    // alone when there is none.
    IContent* GetContentByUrl(const QString& url, int& page);
    int GetPageNoOfContent(IContent* content);
    IContent* SearchContentByPageNum(int page, IContent* content, IContent*& last);
    IContent* SearchContentByUrl(const QString& url, IContent* content);

    // Lays out geometry for a book frame with this album's insets, nothing
    // else; the book view uses it for a geometry of its own.
    void ComputeGeometry(CGeometry* geometry, int width, int height);
    void ResizeByBookFrame(int width, int height);
    void OnViewResize(ICustomOpfListener* view, int width, int height);
    void ResizeToBiggestViewer();
    void SetActivatingView(ICustomOpfListener* view);

    void SetStandardDirection(bool standard);
    void SetCenterfold(int page, bool centerfold);
    void SetWidgetResizeable(bool resizeable);
    bool FixedWidgetSizeEnabled() const;
    void ComputeBySingleWidgetSize();
    // Puts the built-in default backgrounds back and copies them into the
    // album's page background settings.
    void ResetDefaultBackground();

    // Always even; set by the page numbering.
    int m_PageCount = 0;
    // The book geometry of the views, owned; empty until the first sizing.
    CGeometry* m_Geometry = new CGeometry;
    // 1: the book runs left to right, odd pages on the left.
    int m_StandardDirection = 1;
    int m_WidgetResizeable = 1;
    int m_MinBookFrameWidth = 100;
    int m_MinBookFrameHeight = 50;
    int m_FixedBookFrameWidth = 760;
    int m_FixedBookFrameHeight = 400;
    // 0 in either means the single-widget size is not fixed.
    int m_FixedWidgetWidth = 0;
    int m_FixedWidgetHeight = 0;
    // The pool of shared page backgrounds with the three default ones; owned.
    CPageBackgroundMgr* m_PageBackgroundMgr = nullptr;
    // The view whose client area sizes the book; not owned.
    ICustomOpfListener* m_ActivatingView = nullptr;
    // Set by the book view while it prints pages: page objects then load an
    // unloaded page at once, the geometry may change without renumbering and
    // a page is not limited to its content's pages.
    int m_Printing = 0;
    // Raised to make page objects draw their labels again; never lowered.
    int m_PageNumberVersion = 0;
    int m_FileNameVersion = 0;
    // Scratch picture for drawing the labels.
    QImage m_LabelImage;
    // Raised when a page gets a new file.
    int m_PageChangeCount = 0;

private:
    void SetPageBackground(CBackground*& setting, CBackground* value, CPageBackground* pageDefault);
    // Walks the document's root from page 0 and stores the even page count.
    void Renumber();
    IContent* RootContent() const;
    // The physical pages of a node at the current geometry.
    int PhysicalPages(IContent* content, int height) const;
};

#endif
