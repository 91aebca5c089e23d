/*
 * Lays out the document's content tree as a book of numbered pages and answers which content and
 * page stand at a number. View sizes set the shared geometry, the geometry decides how many pages
 * a content fills, and Renumber stores the resulting numbers in the nodes themselves. The lookups
 * by page and by url only read those stored numbers, so they hold for the tree and geometry of the
 * last Renumber. Edits arrive as a broadcast from the document, which renumbers before the views
 * are told. Page backgrounds are kept as settings here and paired with defaults in a pool, which
 * is resized along with the geometry.
 */
#include "document/CFlipdoc.h"

#include <algorithm>

#include <QWidget>

#include "document/CCustomOpf.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "document/ICustomOpfListener.h"
#include "model/CAttributeItem.h"
#include "model/CContent.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

namespace {

ICustomOpfListener* ListenerOf(QWidget* view)
{
    // QWidget and the listener interface are unrelated types, so only a runtime cast can cross
    // between them. It gives null for a widget that is no listener.
    return dynamic_cast<ICustomOpfListener*>(view);
}

} // namespace

CFlipdoc::CFlipdoc(CCustomOpf* document)
    : CViewdoc(document)
    , m_PageBackgroundMgr(new CPageBackgroundMgr())
{
    m_BookInset = new CBookInset(eNo, 0.025, 0.05, 0.03);
    m_PageInset = new CPageInset(eNo, 0.05, 0.08, 0.03, 0.03, false);
    m_BookBackgnd = new CBackground(eNo, 2, QStringLiteral(""), true);
    m_PageNumber = new CTextType(eNo);
    m_FileName = new CTextType(eNo);
    m_PageNumber->m_Shown = true;
    m_FileName->m_Shown = false;
    m_FileName->m_Position = QStringLiteral("top");
}

CFlipdoc::~CFlipdoc()
{
    delete m_Geometry;
    delete m_PageBackgroundMgr;
}

// The plain page setting goes with the pool's left default; right and centerfold pages have
// setters of their own. Without a pool only the setting is stored.
void CFlipdoc::setPageBackgnd(CBackground* value)
{
    SetPageBackground(m_PageBackgnd, value,
                      m_PageBackgroundMgr ? m_PageBackgroundMgr->m_LeftDefault : nullptr);
}

void CFlipdoc::setRightPageBackgnd(CBackground* value)
{
    SetPageBackground(m_RightPageBackgnd, value,
                      m_PageBackgroundMgr ? m_PageBackgroundMgr->m_RightDefault : nullptr);
}

void CFlipdoc::setCenterfoldPageBackgnd(CBackground* value)
{
    SetPageBackground(m_CenterfoldPageBackgnd, value,
                      m_PageBackgroundMgr ? m_PageBackgroundMgr->m_CenterfoldDefault : nullptr);
}

// Copies the pool's defaults into the settings, skipping a default that is null, whose setting
// then keeps its value. Going through the setters also raises the generation of the default just
// read.
void CFlipdoc::TakeDefaultPageBackgrounds()
{
    CPageBackgroundMgr* pool = m_PageBackgroundMgr;
    if (pool == nullptr)
        return;
    const auto asValue = [](const CPageBackground* pageDefault) {
        return CBackground(eNo, pageDefault->m_Color, pageDefault->m_ImagePath, pageDefault->m_Tiled);
    };
    if (pool->m_LeftDefault != nullptr) {
        CBackground value = asValue(pool->m_LeftDefault);
        setPageBackgnd(&value);
    }
    if (pool->m_RightDefault != nullptr) {
        CBackground value = asValue(pool->m_RightDefault);
        setRightPageBackgnd(&value);
    }
    if (pool->m_CenterfoldDefault != nullptr) {
        CBackground value = asValue(pool->m_CenterfoldDefault);
        setCenterfoldPageBackgnd(&value);
    }
}

void CFlipdoc::SetPageBackground(CBackground*& setting, CBackground* value,
                                 CPageBackground* pageDefault)
{
    StoreBackground(setting, value);
    // Only the generation: the default's picture itself is still good.
    if (pageDefault != nullptr)
        ++pageDefault->m_Generation;
}

int CFlipdoc::AddView(QWidget* view)
{
    const int added = CViewdoc::AddView(view);
    // The first view to join sets the book's size; later ones leave the geometry alone.
    if (added != 0 && m_Views.size() == 1)
        SetActivatingView(ListenerOf(view));
    return added;
}

void CFlipdoc::RemoveView(QWidget* view)
{
    // No other view takes over the role. Until one does, OnViewResize falls back to the biggest
    // view, provided resizing is allowed.
    if (m_ActivatingView != nullptr && ListenerOf(view) == m_ActivatingView)
        SetActivatingView(nullptr);
    CViewdoc::RemoveView(view);
}

void CFlipdoc::BroadcastToViews(CCustomOpf* document, unsigned char /*message*/, int bits)
{
    Renumber();
    // A view may leave the list while it is told; tell only those still in it.
    const QList<QWidget*> views = m_Views;
    for (QWidget* view : views) {
        if (!m_Views.contains(view))
            continue;
        ICustomOpfListener* listener = ListenerOf(view);
        if (listener == nullptr)
            continue;
        // Each listener gets one call, chosen by the strongest bit. With 0x03 (view document
        // changed and content added) it hears only OL_ViewdocChanged; added or removed content
        // alone ends in OL_ResetContents.
        if (bits & SC_ViewdocChanged)
            listener->OL_ViewdocChanged(this);
        else if (bits & SC_ReleasingContents)
            listener->OL_ReleaseContents(document);
        else if (bits & SC_NewContents)
            listener->OL_NewContents(document);
        else
            listener->OL_ResetContents(document);
    }
}

IContent* CFlipdoc::RootContent() const
{
    return m_Opf != nullptr ? m_Opf->GetRootContent() : nullptr;
}

// A node without a page factory takes part in the tree but fills no pages. A centerfold is
// measured at the width of the whole spread, and each of its pages counts as two book pages, so 1
// becomes 2.
int CFlipdoc::PhysicalPages(IContent* content, int height) const
{
    if (content->GetPageFactory() == nullptr)
        return 0;
    const bool centerfold = content->getCenterfold();
    const int width = centerfold ? m_Geometry->m_ClientSpan : m_Geometry->m_WidgetWidth;
    const int pages = content->GetNumPages(width, height);
    return centerfold ? pages * 2 : pages;
}

void CFlipdoc::Renumber()
{
    int count = 0;
    if (IContent* root = RootContent())
        Walk(0, m_Geometry->m_ClientSpan, m_Geometry->m_WidgetWidth, m_Geometry->m_WidgetHeight, root, count);
    // Rounds up to an even number so that the last leaf has both sides: 5 gives (5 - 2) * 2 = 6,
    // while 4 stays 4. Without a root the count is 0.
    m_PageCount = (count - count / 2) * 2;
}

void CFlipdoc::ComputePageIndex(CContent* /*content*/)
{
    // One node's page count shifts everything after it, so the whole tree is numbered again
    // whichever content changed.
    Renumber();
}

// Numbers content and its subtree from page onward and sets count to the pages used up, a skipped
// one included. A centerfold reached at page 4 moves to 5; if it reports 1 page it owns 5 and 6,
// count becomes 3 and the next sibling starts at 7.
void CFlipdoc::Walk(int page, int /*width2*/, int /*width1*/, int height, IContent* content, int& count)
{
    const int start = page;
    const bool even = page % 2 == 0;
    const int side = content->getPreferredSide();
    const bool centerfold = content->getCenterfold();
    // Left-preferring nodes and centerfolds start on an odd (left) page, so
    // that a centerfold fills one spread; right-preferring ones on an even.
    if ((side < 0 && even) || (side > 0 && !even && !centerfold) || (centerfold && even))
        ++page;
    content->setAuxData(page);
    const int own = PhysicalPages(content, height);
    // Despite its name this holds how many pages the node itself fills, not a page number.
    // SearchContentByPageNum reads it to pass over nodes without pages.
    content->SetComputedPageNo(own);

    const int children = content->getContentCount();
    if (children == 0) {
        count = own + (page - start);
        return;
    }
    // A node's own pages come before those of its children.
    page += own;
    for (int i = 0; i < children; ++i) {
        IContent* child = content->getContent(i);
        if (child == nullptr)
            continue;
        int sub = 0;
        Walk(page, m_Geometry->m_ClientSpan, m_Geometry->m_WidgetWidth, height, child, sub);
        page += sub;
    }
    count = page - start;
}

// Visits nodes in numbering order, with last trailing as the latest node with pages that starts
// before page. The first node starting beyond page ends the search. With A at 1 filling two pages
// and B at 3, page 2 makes A the last, and B then returns it.
IContent* CFlipdoc::SearchContentByPageNum(int page, IContent* content, IContent*& last)
{
    if (page < content->getAuxData())
        return last;
    if (content->GetComputedPageNo() > 0) {
        if (page == content->getAuxData())
            return content;
        last = content;
    }
    const int children = content->getContentCount();
    for (int i = 0; i < children; ++i) {
        IContent* child = content->getContent(i);
        if (child == nullptr)
            continue;
        if (IContent* found = SearchContentByPageNum(page, child, last))
            return found;
    }
    return nullptr;
}

IContent* CFlipdoc::GetContent(int page)
{
    IContent* root = RootContent();
    if (root == nullptr || page < 0 || page >= m_PageCount)
        return nullptr;
    IContent* last = nullptr;
    IContent* found = SearchContentByPageNum(page, root, last);
    // The search finds nothing for the later pages of the last node that has
    // pages: no node starts after them. That node still holds them.
    return found != nullptr ? found : last;
}

CP* CFlipdoc::GetPage(int page)
{
    if (page == LastPage)
        page = m_PageCount - 1;
    // LastPage in an empty book arrives here as -1. It becomes the page count, which the range
    // test below turns into null.
    if (page == -1)
        page = m_PageCount;
    if (page < 0 || page >= m_PageCount)
        return nullptr;
    IContent* content = GetContent(page);
    if (content == nullptr)
        return nullptr;
    const int relative = page - content->getAuxData();
    if (relative < 0)
        return nullptr;
    // GetContent also answers for a blank page left by alignment, naming the node before it. If
    // that node starts at 1 with one page, page 2 has relative 1 and gives null here. Printing
    // skips this test and leaves the decision to the content.
    if (!m_Printing && relative >= PhysicalPages(content, m_Geometry->m_WidgetHeight))
        return nullptr;
    return content->GetPage(this, page, relative);
}

// Depth first, parent before children, so the first match in book order wins when a url occurs
// twice.
IContent* CFlipdoc::SearchContentByUrl(const QString& url, IContent* content)
{
    if (content->Supported(QStringLiteral("IContentUrl")) && UrlOf(content) == url)
        return content;
    const int children = content->getContentCount();
    for (int i = 0; i < children; ++i) {
        IContent* child = content->getContent(i);
        if (child == nullptr)
            continue;
        if (IContent* found = SearchContentByUrl(url, child))
            return found;
    }
    return nullptr;
}

IContent* CFlipdoc::GetContentByUrl(const QString& url, int& page)
{
    IContent* root = RootContent();
    if (root == nullptr)
        return nullptr;
    IContent* found = SearchContentByUrl(url, root);
    // Page is written only on success; otherwise the caller's value stays.
    if (found != nullptr)
        page = found->getAuxData();
    return found;
}

int CFlipdoc::GetPageNoOfContent(IContent* content)
{
    return content->getAuxData();
}

void CFlipdoc::ComputeGeometry(CGeometry* geometry, int width, int height)
{
    geometry->ComputeByBookFrame(width, height, m_BookInset, m_PageInset);
}

void CFlipdoc::ResizeByBookFrame(int width, int height)
{
    width = std::max(width, m_MinBookFrameWidth);
    height = std::max(height, m_MinBookFrameHeight);
    m_Geometry->ComputeByBookFrame(width, height, m_BookInset, m_PageInset);
    // Page counts depend on the geometry, so a new size needs new numbers. While printing, the
    // existing numbers are kept.
    if (!m_Printing)
        Renumber();
}

void CFlipdoc::SetActivatingView(ICustomOpfListener* view)
{
    if (view == m_ActivatingView)
        return;
    // A fixed page size outranks the view's own size. Clearing the activating view keeps the last
    // geometry.
    if (view != nullptr && !FixedWidgetSizeEnabled()) {
        const QRect client = view->GetClientRectangle();
        m_Geometry->ComputeByBookFrame(client.right() - client.left(), client.bottom() - client.top(),
                                       m_BookInset, m_PageInset);
    }
    m_ActivatingView = view;
}

void CFlipdoc::OnViewResize(ICustomOpfListener* view, int width, int height)
{
    // Comparing this counter afterwards shows whether a branch below recomputed the geometry, so
    // the backgrounds are not resized for nothing. While another view is the activating one, a
    // resize changes nothing.
    const int counter = m_Geometry->m_ChangeCounter;
    if (FixedWidgetSizeEnabled()) {
        if (m_Geometry->m_WidgetWidth != m_FixedWidgetWidth || m_Geometry->m_WidgetHeight != m_FixedWidgetHeight)
            ComputeBySingleWidgetSize();
    } else if (view != nullptr && view == m_ActivatingView) {
        ResizeByBookFrame(width, height);
    } else if (m_ActivatingView == nullptr && m_WidgetResizeable) {
        ResizeToBiggestViewer();
    }
    if (m_Geometry->m_ChangeCounter != counter && m_PageBackgroundMgr != nullptr)
        m_PageBackgroundMgr->ChangeSize(m_Geometry);
}

void CFlipdoc::ResizeToBiggestViewer()
{
    int width = 0;
    int height = 0;
    for (QWidget* view : std::as_const(m_Views)) {
        // QRect's right and bottom are the last pixels inside, hence the + 1: left 10 and width
        // 800 give right 809, and 809 - 10 + 1 = 800. Width and height are maximised separately,
        // so views of 800x600 and 500x900 give 800x900.
        const QRect r = view->geometry();
        width = std::max(width, r.right() - r.left() + 1);
        height = std::max(height, r.bottom() - r.top() + 1);
    }
    ResizeByBookFrame(width, height);
}

void CFlipdoc::SetStandardDirection(bool standard)
{
    const int value = standard ? 1 : 0;
    if (value == m_StandardDirection)
        return;
    if (m_Opf == nullptr) {
        m_StandardDirection = value;
        return;
    }
    // The new value is set inside the bracket, so views see it when they are told. If the caller
    // already holds a bracket, the broadcast waits until that one closes.
    m_Opf->Guard();
    m_StandardDirection = value;
    m_Opf->SetStateChanges(SC_ViewdocChanged, false);
    m_Opf->UnGuard(0);
}

void CFlipdoc::SetCenterfold(int page, bool centerfold)
{
    if (page < 0 || page >= m_PageCount)
        return;
    // Page may be either half of the spread, since GetContent also finds a node by its later
    // pages.
    IContent* content = GetContent(page);
    if (content == nullptr || !content->getCenterfold())
        return;
    if (m_Opf != nullptr)
        m_Opf->Guard();
    content->setCenterfold(centerfold);
    if (m_Opf != nullptr)
        m_Opf->UnGuard(0);
}

void CFlipdoc::SetWidgetResizeable(bool resizeable)
{
    m_WidgetResizeable = resizeable ? 1 : 0;
    // Switching resizing off returns the book to its fixed frame size, unless a fixed page size is
    // in force.
    if (!resizeable && !FixedWidgetSizeEnabled())
        ComputeGeometry(m_Geometry, m_FixedBookFrameWidth, m_FixedBookFrameHeight);
}

bool CFlipdoc::FixedWidgetSizeEnabled() const
{
    // Both sides must be set; 0 in either one turns the fixed size off.
    return m_FixedWidgetWidth != 0 && m_FixedWidgetHeight != 0;
}

void CFlipdoc::ComputeBySingleWidgetSize()
{
    m_Geometry->ComputeBySingleWidgetSize(m_FixedWidgetWidth, m_FixedWidgetHeight, m_BookInset, m_PageInset);
}

void CFlipdoc::ResetDefaultBackground()
{
    if (m_PageBackgroundMgr == nullptr)
        return;
    m_PageBackgroundMgr->ResetDefaultBackground();
    // One value serves all three settings. Each copy overwrites picture, colour and tiling, so
    // nothing carries over from the page kind before.
    CBackground value(eNo, 2, QStringLiteral(""), true);
    const auto copy = [&value](const CPageBackground* from) {
        value.m_PicturePath = from->m_ImagePath;
        value.m_Color = from->m_Color;
        value.m_Tiled = from->m_Tiled;
    };
    copy(m_PageBackgroundMgr->m_LeftDefault);
    setPageBackgnd(&value);
    copy(m_PageBackgroundMgr->m_RightDefault);
    setRightPageBackgnd(&value);
    copy(m_PageBackgroundMgr->m_CenterfoldDefault);
    setCenterfoldPageBackgnd(&value);
    m_PageBackgroundMgr->ChangeSize(m_Geometry);
}
