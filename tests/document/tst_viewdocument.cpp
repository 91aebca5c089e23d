/*
 * Tests how a book's content tree becomes numbered pages, how changes reach its views, and how a
 * view's size shapes the book. A test builds a tree from short tokens, has the document number it,
 * then compares page positions, lookups, recorded calls or geometry with expected values. Two
 * helpers stand in for the surroundings: a factory that reports chosen page counts and a view that
 * logs its calls. Numbering has to run before pages are looked up, either by calling it directly
 * or through a resize or a closing bracket. State changes gather as bits while a bracket is open
 * and go out as one call per view when the outermost bracket closes.
 */
#include "testsupport/TestSupport.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "document/ICustomOpfListener.h"
#include "flipview/CP.h"
#include "model/CContent.h"
#include "model/CGeometry.h"
#include "model/IContent.h"
#include "pagekinds/CPluginPageFactory.h"

namespace {

// Pages whose count each test sets per node; remembers the widths asked.
class CountingFactory : public CPluginPageFactory
{
public:
    // A node without an entry in m_Pages counts as one page. The height is ignored, so page counts
    // in these tests do not depend on geometry.
    int GetNumPages(IContent* content, int width, int /*height*/) override
    {
        m_Widths[content] = width;
        return m_Pages.value(content, 1);
    }

    QHash<IContent*, int> m_Pages;
    // Holds the width from the latest query per node; a later renumbering overwrites it.
    QHash<IContent*, int> m_Widths;
};

// A book view that records each call it gets and the page count it saw then.
class RecordingView : public QWidget, public ICustomOpfListener
{
public:
    // The document is borrowed and must outlive the view, because record() reads its page count on
    // each call.
    explicit RecordingView(CFlipdoc* doc) : m_Doc(doc) {}

    void OL_ReleaseContents(CCustomOpf*) override { record(QStringLiteral("release")); }
    void OL_NewContents(CCustomOpf*) override { record(QStringLiteral("new")); }
    void OL_ResetContents(CCustomOpf*) override { record(QStringLiteral("reset")); }
    void OL_ViewdocChanged(CViewdoc*) override { record(QStringLiteral("viewdoc")); }
    QRect GetClientRectangle() override { return m_Client; }

    QStringList m_Calls;
    // Grows in step with m_Calls, so equal indexes describe the same call. A test that clears just
    // m_Calls loses this pairing.
    QList<int> m_Counts;
    // The size the document reads when the first view is added; activatingView() expects a book
    // computed for 640 by 480 from it.
    QRect m_Client = QRect(QPoint(0, 0), QPoint(640, 480));

private:
    void record(const QString& call)
    {
        m_Calls << call;
        // Read at the moment of the call, which lets a test prove that renumbering happened before
        // the view was told.
        m_Counts << m_Doc->m_PageCount;
    }

    CFlipdoc* m_Doc;
};

// One node token: optional "L"/"R" (preferred side), "C" (centerfold), then
// the number of pages its factory reports (1 when absent).
IContent* makeNode(CountingFactory& factory, const QString& token, const QString& url)
{
    // The node keeps using this factory for its page counts, so tests declare the factory before
    // the album and it is destroyed after it.
    IContent* node = factory.CreateContent(QString(), QString(), url, QString(), QString(), &factory);
    CContent* content = CContent::FromInterface(node);
    QString rest = token;
    // Letters may be combined in any order: "RC1" sets the right side, then centerfold, and leaves
    // "1" as the page count. Other letters are dropped without effect.
    while (!rest.isEmpty() && rest.at(0).isLetter()) {
        const QChar c = rest.at(0);
        if (c == QLatin1Char('L'))
            content->setPreferredSide(QStringLiteral("left"));
        else if (c == QLatin1Char('R'))
            content->setPreferredSide(QStringLiteral("right"));
        else if (c == QLatin1Char('C'))
            content->setCenterfold(true);
        rest.remove(0, 1);
    }
    // "L" alone leaves nothing to convert and means one page. This entry must be made before the
    // document is numbered, or the default of 1 is used.
    factory.m_Pages[node] = rest.isEmpty() ? 1 : rest.toInt();
    return node;
}

// Builds root: [front], MainContent: [pictures...], [back]; answers the
// nodes in book order.
QList<IContent*> buildTree(CCustomOpf& album, CountingFactory& factory, const QString& front,
                           const QStringList& pictures, const QString& back)
{
    QList<IContent*> nodes;
    IContent* root = album.GetRootContent();
    if (!front.isEmpty()) {
        IContent* node = makeNode(factory, front, QStringLiteral("/a/front.ptk"));
        // Index 0 places the front cover ahead of the main content, which the album already holds.
        root->InsertContent(0, node, false);
        nodes << node;
    }
    for (int i = 0; i < pictures.size(); ++i) {
        IContent* node = makeNode(factory, pictures.at(i), QStringLiteral("/a/p%1.jpg").arg(i));
        // The index in the URL starts at 0, so the second picture is /a/p1.jpg; contentByUrl()
        // relies on this.
        album.GetMainContent()->AddContent(node, false);
        nodes << node;
    }
    if (!back.isEmpty()) {
        IContent* node = makeNode(factory, back, QStringLiteral("/a/back.ptk"));
        // Appending to the root puts the back cover after the main content, and so after the
        // pictures in book order.
        root->AddContent(node, false);
        nodes << node;
    }
    return nodes;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. The class is declared in a source file, so the moc output has to be included at the
// end.
class TstViewDocument : public QObject
{
    Q_OBJECT

private slots:
    void numbering_data();
    void numbering();
    void pageLookup();
    void lastNodeKeepsAllItsPages();
    void contentByUrl();
    void centerfoldAsksSpreadWidth();
    void broadcastPriority_data();
    void broadcastPriority();
    void nestedBracketsBroadcastOnce();
    void activatingView();
    void resizeKeepsMinimumFrame();
    void guardResetAndBroadcast();
    void rootChildrenByIndex();
    void directionCenterfoldAndFixedSize();
};

void TstViewDocument::numbering_data()
{
    // Names and types must match the QFETCH calls in numbering(), since Qt looks columns up by
    // both.
    QTest::addColumn<QString>("front");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QList<int>>("firstPages");
    QTest::addColumn<int>("pageCount");

    // Even pages are right-hand, odd pages left-hand. The pictures end on page 3, so the
    // left-preferring back cover skips page 4 and lands on 5, giving 6 pages.
    QTest::newRow("3 pictures: blank before back cover")
        << "R" << QStringList{"1", "1", "1"} << "L" << QList<int>{0, 1, 2, 3, 5} << 6;
    QTest::newRow("2 pictures: back cover on odd page")
        << "R" << QStringList{"1", "1"} << "L" << QList<int>{0, 1, 2, 3} << 4;
    // After pages 0 and 1 the centerfold would start on 2. A spread must start on an odd page, so
    // it moves to 3 and fills 3 and 4; the next picture gets 5, and the back cover skips 6 for 7.
    QTest::newRow("centerfold at even page bumped, takes two")
        << "R" << QStringList{"1", "C1", "1"} << "L" << QList<int>{0, 1, 3, 5, 7} << 8;
    QTest::newRow("centerfold at odd page not bumped")
        << "R" << QStringList{"C1", "1"} << "L" << QList<int>{0, 1, 3, 5} << 6;
    // The centerfold rule beats the preferred side: the node stays on page 1 although a
    // right-preferring plain node would move to 2.
    QTest::newRow("right-preferring centerfold at odd page")
        << "R" << QStringList{"RC1"} << "L" << QList<int>{0, 1, 3} << 4;
    // The picture moves from 1 to 2, which makes three pages, and the total is then rounded up to
    // the even number 4.
    QTest::newRow("right-preferring page at odd page bumped")
        << "R" << QStringList{"R1"} << "" << QList<int>{0, 2} << 4;
    QTest::newRow("7 pages round up to 8")
        << "R" << QStringList{"1", "1", "1", "1", "1", "1"} << "" << QList<int>{0, 1, 2, 3, 4, 5, 6} << 8;
    QTest::newRow("multi-page nodes")
        << "R" << QStringList{"3", "2"} << "" << QList<int>{0, 1, 4} << 6;
    // With no nodes the count stays 0 and no blank pages are added.
    QTest::newRow("empty album") << "" << QStringList{} << "" << QList<int>{} << 0;
}

void TstViewDocument::numbering()
{
    QFETCH(QString, front);
    QFETCH(QStringList, pictures);
    QFETCH(QString, back);
    QFETCH(QList<int>, firstPages);
    QFETCH(int, pageCount);

    CountingFactory factory;
    CCustomOpf album;
    const QList<IContent*> nodes = buildTree(album, factory, front, pictures, back);
    CFlipdoc* doc = album.GetFlipdoc();
    doc->ComputePageIndex(nullptr);

    QList<int> actual;
    for (IContent* node : nodes)
        actual << doc->GetPageNoOfContent(node);
    QCOMPARE(actual, firstPages);
    QCOMPARE(doc->m_PageCount, pageCount);
    // Despite its name, this value is the number of pages a node takes, not its position. A
    // centerfold doubles what the factory reports, and blanks skipped before a node are not
    // counted in it.
    for (IContent* node : nodes)
        QCOMPARE(node->GetComputedPageNo(), factory.m_Pages.value(node) * (node->getCenterfold() ? 2 : 1));
    // The root and the main content have no pages of their own.
    QCOMPARE(album.GetMainContent()->GetComputedPageNo(), 0);
    QCOMPARE(album.GetRootContent()->GetComputedPageNo(), 0);
}

void TstViewDocument::pageLookup()
{
    CountingFactory factory;
    CCustomOpf album;
    const QList<IContent*> nodes = buildTree(album, factory, "R", {"1", "1", "1"}, "L");
    CFlipdoc* doc = album.GetFlipdoc();
    doc->ComputePageIndex(nullptr);
    QCOMPARE(doc->m_PageCount, 6);

    for (int page : {0, 1, 2, 3})
        QCOMPARE(doc->GetContent(page), nodes.at(page));
    QCOMPARE(doc->GetContent(5), nodes.at(4));
    QCOMPARE(doc->GetContent(6), nullptr);
    QCOMPARE(doc->GetContent(-1), nullptr);

    CP* backCover = doc->GetPage(5);
    QVERIFY(backCover != nullptr);
    // LastPage is a marker of its own, distinct from -1 and -2, which give null below. Both calls
    // must return the same page object, not merely an equal one.
    QCOMPARE(doc->GetPage(CFlipdoc::LastPage), backCover);
    QVERIFY(doc->GetPage(0) != nullptr);
    QVERIFY(doc->GetPage(0) != backCover);
    // The blank page before the back cover, -1 and past the end.
    QCOMPARE(doc->GetPage(4), nullptr);
    QCOMPARE(doc->GetPage(-1), nullptr);
    QCOMPARE(doc->GetPage(6), nullptr);
    QCOMPARE(doc->GetPage(-2), nullptr);

    // While printing a page is not limited to its content's pages.
    doc->m_Printing = 1;
    // Page 4 is the blank that gave null a few lines above; with the printing flag set, the same
    // call yields a page.
    QVERIFY(doc->GetPage(4) != nullptr);
    doc->m_Printing = 0;
}

void TstViewDocument::lastNodeKeepsAllItsPages()
{
    CountingFactory factory;
    CCustomOpf album;
    const QList<IContent*> nodes = buildTree(album, factory, "R", {"1", "3"}, "");
    CFlipdoc* doc = album.GetFlipdoc();
    doc->ComputePageIndex(nullptr);
    QCOMPARE(doc->m_PageCount, 6);

    // Pages 3 and 4 belong to the last node even though no node starts after it.
    for (int page : {2, 3, 4}) {
        // The nodes start at 0, 1 and 2, and the last one takes three pages, so its range has to
        // come from its own count rather than from the start of a following node.
        QCOMPARE(doc->GetContent(page), nodes.at(2));
        QVERIFY2(doc->GetPage(page) != nullptr, qPrintable(QString::number(page)));
    }
    // Page 5 only pads the count to an even number.
    QCOMPARE(doc->GetPage(5), nullptr);
    // LastPage means the last number in the count, here the padding page 5, and not the last page
    // that has content.
    QCOMPARE(doc->GetPage(CFlipdoc::LastPage), nullptr);
}

void TstViewDocument::contentByUrl()
{
    CountingFactory factory;
    CCustomOpf album;
    const QList<IContent*> nodes = buildTree(album, factory, "R", {"1", "1"}, "L");
    CFlipdoc* doc = album.GetFlipdoc();
    doc->ComputePageIndex(nullptr);

    // An impossible page number, used to show whether the lookup wrote to its output argument.
    int page = -7;
    QCOMPARE(doc->GetContentByUrl(QStringLiteral("/a/p1.jpg"), page), nodes.at(2));
    QCOMPARE(page, 2);
    QCOMPARE(doc->GetContentByUrl(QStringLiteral("/a/back.ptk"), page), nodes.at(3));
    QCOMPARE(page, 3);

    page = -7;
    // URLs are matched with case, and a failed lookup leaves the page argument untouched.
    QCOMPARE(doc->GetContentByUrl(QStringLiteral("/A/P1.JPG"), page), nullptr);
    QCOMPARE(page, -7);
}

void TstViewDocument::centerfoldAsksSpreadWidth()
{
    CountingFactory factory;
    CCustomOpf album;
    const QList<IContent*> nodes = buildTree(album, factory, "", {"1", "C1"}, "");
    CFlipdoc* doc = album.GetFlipdoc();
    // Nothing has been numbered yet, so the widths recorded below show that resizing itself asks
    // the factory for page counts.
    doc->ResizeByBookFrame(900, 600);
    // An unrecorded width reads as 0, so a zero widget width could let the next comparison pass
    // without any query having been made.
    QVERIFY(doc->m_Geometry->m_WidgetWidth > 0);
    QCOMPARE(factory.m_Widths.value(nodes.at(0)), doc->m_Geometry->m_WidgetWidth);
    QCOMPARE(factory.m_Widths.value(nodes.at(1)), doc->m_Geometry->m_ClientSpan);
}

void TstViewDocument::broadcastPriority_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("call");

    // Closing a bracket tells the views even when no change bit was set, and "reset" is the
    // fallback call.
    QTest::newRow("none") << 0 << "reset";
    QTest::newRow("added and removed") << (SC_ContentAdded | SC_ContentRemoved) << "reset";
    QTest::newRow("new contents") << int(SC_NewContents) << "new";
    // Only the strongest change is reported. The order is view document, release, new contents,
    // then reset for whatever remains.
    QTest::newRow("release wins over new") << (SC_NewContents | SC_ReleasingContents) << "release";
    QTest::newRow("view document wins over all")
        << (SC_ViewdocChanged | SC_NewContents | SC_ReleasingContents | SC_ContentAdded) << "viewdoc";
}

void TstViewDocument::broadcastPriority()
{
    QFETCH(int, bits);
    QFETCH(QString, call);

    CCustomOpf album;
    CFlipdoc* doc = album.GetFlipdoc();
    RecordingView first(doc);
    RecordingView second(doc);
    QCOMPARE(doc->AddView(&first), 1);
    QCOMPARE(doc->AddView(&second), 1);
    // Adding a view twice is refused with 0, so the first view still gets a single call below.
    QCOMPARE(doc->AddView(&first), 0);

    album.Guard();
    album.SetStateChanges(bits, false);
    album.UnGuard(0);

    QCOMPARE(first.m_Calls, QStringList{call});
    QCOMPARE(second.m_Calls, QStringList{call});
    // The views are destroyed before the album, so they are taken off the document first to leave
    // it no pointers to dead widgets.
    doc->RemoveView(&first);
    doc->RemoveView(&second);
}

void TstViewDocument::nestedBracketsBroadcastOnce()
{
    CountingFactory factory;
    CCustomOpf album;
    buildTree(album, factory, "R", {"1", "1"}, "L");
    CFlipdoc* doc = album.GetFlipdoc();
    doc->ComputePageIndex(nullptr);
    QCOMPARE(doc->m_PageCount, 4);
    RecordingView view(doc);
    doc->AddView(&view);

    album.Guard();
    album.Guard();
    album.GetMainContent()->AddContent(makeNode(factory, "1", QStringLiteral("/a/x.jpg")), false);
    album.SetStateChanges(SC_ContentAdded, false);
    // This closes just the inner level, so the added bit stays pending and the views hear nothing
    // yet.
    album.UnGuard(0);
    QVERIFY(view.m_Calls.isEmpty());
    album.SetStateChanges(SC_ContentRemoved, false);
    album.UnGuard(0);

    // One call, made after the pages were renumbered.
    QCOMPARE(view.m_Calls, QStringList{QStringLiteral("reset")});
    // The new picture takes page 3, which pushes the left-preferring back cover from 3 past 4 to
    // 5, so the view must already see 6 pages rather than the old 4.
    QCOMPARE(view.m_Counts, QList<int>{6});
    doc->RemoveView(&view);
}

void TstViewDocument::activatingView()
{
    CCustomOpf album;
    CFlipdoc* doc = album.GetFlipdoc();
    RecordingView first(doc);
    RecordingView second(doc);

    doc->AddView(&first);
    // The first view added becomes the one that sizes the book. The cast is needed because the
    // listener is a second base class, and QCOMPARE wants both sides to have the same type.
    QCOMPARE(doc->m_ActivatingView, static_cast<ICustomOpfListener*>(&first));
    CGeometry expected;
    doc->ComputeGeometry(&expected, 640, 480);
    QCOMPARE(doc->m_Geometry->m_WidgetWidth, expected.m_WidgetWidth);
    QCOMPARE(doc->m_Geometry->m_WidgetHeight, expected.m_WidgetHeight);

    doc->AddView(&second);
    QCOMPARE(doc->m_ActivatingView, static_cast<ICustomOpfListener*>(&first));

    // A view that is not the activating one does not size the book.
    const int counter = doc->m_Geometry->m_ChangeCounter;
    doc->OnViewResize(&second, 1200, 900);
    // The counter shows that the geometry was not recomputed at all, which is stronger than
    // finding the same sizes.
    QCOMPARE(doc->m_Geometry->m_ChangeCounter, counter);
    doc->OnViewResize(&first, 1200, 900);
    doc->ComputeGeometry(&expected, 1200, 900);
    QCOMPARE(doc->m_Geometry->m_WidgetWidth, expected.m_WidgetWidth);

    doc->RemoveView(&first);
    // The role does not pass to the remaining view when the activating one is removed.
    QCOMPARE(doc->m_ActivatingView, nullptr);
    QCOMPARE(doc->m_Views, QList<QWidget*>{&second});
    doc->RemoveView(&second);
    QVERIFY(doc->m_Views.isEmpty());
}

void TstViewDocument::resizeKeepsMinimumFrame()
{
    CCustomOpf album;
    CFlipdoc* doc = album.GetFlipdoc();
    // Both sides lie below the minimum, so 50 by 20 must give the same geometry as 100 by 50.
    doc->ResizeByBookFrame(50, 20);
    CGeometry expected;
    doc->ComputeGeometry(&expected, 100, 50);
    QCOMPARE(doc->m_Geometry->m_FrameWidth, expected.m_FrameWidth);
    QCOMPARE(doc->m_Geometry->m_FrameHeight, expected.m_FrameHeight);
    QCOMPARE(doc->m_Geometry->m_WidgetWidth, expected.m_WidgetWidth);
}

// A reset of the bracket tells the views once, only when it was open; a
// broadcast by hand tells them at once, bracket or not, and its bits are
// spent.
void TstViewDocument::guardResetAndBroadcast()
{
    CCustomOpf album;
    CFlipdoc* doc = album.GetFlipdoc();
    RecordingView view(doc);
    doc->AddView(&view);

    album.ResetGuard();
    QVERIFY(view.m_Calls.isEmpty());

    album.Guard();
    album.Guard();
    album.SetStateChanges(SC_NewContents, false);
    // Two levels are open, yet one reset closes both and sends a single call, unlike UnGuard,
    // which closes one level at a time.
    album.ResetGuard();
    QVERIFY(!album.IsGuarded());
    QCOMPARE(view.m_Calls, QStringList{QStringLiteral("new")});

    view.m_Calls.clear();
    album.Guard();
    album.SetStateChanges(SC_ReleasingContents, false);
    album.BroadcastToViewdocs(0);
    QCOMPARE(view.m_Calls, QStringList{QStringLiteral("release")});
    QVERIFY(album.IsGuarded());
    album.UnGuard(0);
    // The closing bracket adds "reset", not a second "release", because the broadcast by hand
    // already used up the release bit.
    QCOMPARE(view.m_Calls, (QStringList{QStringLiteral("release"), QStringLiteral("reset")}));
    doc->RemoveView(&view);
}

void TstViewDocument::rootChildrenByIndex()
{
    CountingFactory factory;
    CCustomOpf album;
    const QList<IContent*> nodes = buildTree(album, factory, "R", {"1", "1"}, "L");
    // Covers and the main content are the root's children; pictures are not.
    QCOMPARE(album.GetContentAt(0), nodes.first());
    QCOMPARE(album.GetContentAt(1), album.GetMainContent());
    QCOMPARE(album.GetContentAt(2), nodes.last());
    QCOMPARE(album.GetContentAt(3), nullptr);
    QCOMPARE(album.GetContentAt(-1), nullptr);
}

void TstViewDocument::directionCenterfoldAndFixedSize()
{
    CountingFactory factory;
    CCustomOpf album;
    const QList<IContent*> nodes = buildTree(album, factory, "", {"1", "C1", "1"}, "");
    CFlipdoc* doc = album.GetFlipdoc();
    doc->ComputePageIndex(nullptr);
    RecordingView view(doc);
    doc->AddView(&view);

    // The direction tells the views once per change.
    doc->SetStandardDirection(true);
    // The document starts in the standard direction, so setting it again is no change and makes no
    // call.
    QVERIFY(view.m_Calls.isEmpty());
    doc->SetStandardDirection(false);
    QCOMPARE(doc->m_StandardDirection, 0);
    QCOMPARE(view.m_Calls, QStringList{QStringLiteral("viewdoc")});
    doc->SetStandardDirection(false);
    QCOMPARE(view.m_Calls.size(), 1);

    // Only a centerfold page is switched, inside a bracket.
    int centerfoldPage = -1;
    // Finds the first page of the centerfold: the nodes start at 0, 1 and 3, so the search stops
    // at 1.
    for (int page = 0; page < doc->m_PageCount && centerfoldPage < 0; ++page) {
        if (doc->GetContent(page) == nodes.at(1))
            centerfoldPage = page;
    }
    QVERIFY(centerfoldPage >= 0);
    view.m_Calls.clear();
    // Three calls that must do nothing: a page just past the end, a negative page, and a plain
    // page that may not be turned into a centerfold.
    doc->SetCenterfold(doc->m_PageCount, false);
    doc->SetCenterfold(-1, false);
    doc->SetCenterfold(centerfoldPage == 0 ? 1 : 0, true);
    QVERIFY(!nodes.at(0)->getCenterfold());
    QVERIFY(view.m_Calls.isEmpty());
    doc->SetCenterfold(centerfoldPage, false);
    QVERIFY(!nodes.at(1)->getCenterfold());
    QCOMPARE(view.m_Calls, QStringList{QStringLiteral("reset")});

    // A book that may not be resized takes the fixed book frame, unless a
    // single-widget size is fixed.
    doc->ResizeByBookFrame(1200, 900);
    CGeometry fixedFrame;
    doc->ComputeGeometry(&fixedFrame, doc->m_FixedBookFrameWidth, doc->m_FixedBookFrameHeight);
    // The two sizes must differ here, or the later checks could not tell whether the fixed frame
    // was applied.
    QVERIFY(doc->m_Geometry->m_WidgetWidth != fixedFrame.m_WidgetWidth);
    doc->m_FixedWidgetWidth = 300;
    doc->m_FixedWidgetHeight = 200;
    const int widthBefore = doc->m_Geometry->m_WidgetWidth;
    doc->SetWidgetResizeable(false);
    QCOMPARE(doc->m_WidgetResizeable, 0);
    // With a fixed widget size of 300 by 200 set, forbidding resizing leaves the current geometry
    // alone.
    QCOMPARE(doc->m_Geometry->m_WidgetWidth, widthBefore);
    // Clearing the width is enough to drop the fixed widget size; the height stays at 200 and has
    // no effect on its own.
    doc->m_FixedWidgetWidth = 0;
    doc->SetWidgetResizeable(true);
    QCOMPARE(doc->m_WidgetResizeable, 1);
    // Allowing resizing again does not change the size either; the fixed book frame is applied by
    // the next call, which forbids it.
    QCOMPARE(doc->m_Geometry->m_WidgetWidth, widthBefore);
    doc->SetWidgetResizeable(false);
    QCOMPARE(doc->m_Geometry->m_WidgetWidth, fixedFrame.m_WidgetWidth);
    QCOMPARE(doc->m_Geometry->m_WidgetHeight, fixedFrame.m_WidgetHeight);
    QCOMPARE(doc->m_Geometry->m_FrameWidth, fixedFrame.m_FrameWidth);
    doc->RemoveView(&view);
}

BREVADO_TEST_CLASS(TstViewDocument)

#include "tst_viewdocument.moc"
