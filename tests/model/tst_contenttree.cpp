/*
 * Checks a reference-counted tree of content nodes: who holds a node, when it and its page objects
 * are deleted, and which listeners hear of a change, in what order and with what index. The tests
 * build small trees from one-letter names, change them, then compare the child letters, the counts
 * and a shared string log. Since a removed node may be deleted at once, a test either takes an
 * extra reference first or watches the node through a QPointer. Page factories registered in a
 * static list are cleared after each test, so no test inherits another's.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "flipview/CP.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/IContentUrl.h"
#include "pagekinds/CPluginPageFactory.h"
#include "pagekinds/PageKindInit.h"
#include "testsupport/TestSupport.h"
#include "contentfixtures.h"

using namespace ContentFixtures;

// Qt Test runs the private slots as tests in the order declared, apart from cleanup and the _data
// slot, which feeds rows to the test of the same name. Q_OBJECT inside a source file needs the moc
// output included at the end of that file.
class TstContentTree : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void factoryDecidesSideCenterfoldAndPages();
    void referencesFollowTheChildren();
    void releasingTheRootDeletesTheTreeDepthFirst();
    void referenceCountIsSafeAcrossThreads();
    void addAndInsertIndexes();
    void removeContent();
    void removeContentsTogether();
    void nodeCannotHoldItself();
    void discardAndDiscardContents();
    void listenerOrders();
    void listenerRegistration();
    void singlePageNodePages();
    void flushPagesCoversTheSubtree();
    void swapContent();
    void moveContentsTo_data();
    void moveContentsTo();
    void contentIndex();
    void factoryRegistry();
    void defaultFactory();
};

// Qt Test calls this after each test, also after one that failed halfway, so factoryRegistry can
// start by requiring an empty list.
void TstContentTree::cleanup()
{
    UnRegisterPageFactory();
}

void TstContentTree::factoryDecidesSideCenterfoldAndPages()
{
    // With no factory a node answers 0 pages, side 0 and no centerfold.
    CContent* bare = makeNode(QStringLiteral("bare"));
    CHeld heldBare(bare);
    QCOMPARE(bare->GetNumPages(100, 200), 0);
    QCOMPARE(bare->GetNumPhysicalPages(100, 200), 0);
    QCOMPARE(bare->GetPreferredSide(), 0);
    QCOMPARE(bare->getCenterfold(), false);
    QVERIFY(bare->GetPageFactory() == nullptr);

    // The factory is declared before the holder, so C++ destroys it later and the node's reference
    // is dropped while its factory still exists.
    CTestFactory factory(-1, true, 3);
    auto* node = new CContent(QStringLiteral("spread"), &factory);
    CHeld heldNode(node);
    QCOMPARE(node->GetPreferredSide(), -1);
    QCOMPARE(node->getCenterfold(), true);
    QCOMPARE(node->GetNumPages(640, 480), 3);
    QCOMPARE(factory.m_LastSize, QStringLiteral("640x480"));
    // A centerfold counts double in physical pages: 3 pages give 2 * 3 = 6, while GetNumPages
    // stays at 3.
    QCOMPARE(node->GetNumPhysicalPages(640, 480), 6);
    QVERIFY(node->GetPageFactory() == &factory);

    // A page-file node asks for the side again once its URL is stored.
    CTestFactory urlFactory(0, false, 1);
    auto* page = new CContentUrl(QString(), QString(), QStringLiteral("/album/right.jpg"), QString(),
                                 QString(), &urlFactory);
    CHeld heldPage(page);
    // Both questions were asked during construction, as nothing has read the side yet. The factory
    // was set up with side 0, so the 1 below must be the later answer.
    QCOMPARE(urlFactory.m_SideQuestions, 2);
    QCOMPARE(page->GetPreferredSide(), 1);
}

void TstContentTree::referencesFollowTheChildren()
{
    Tree tree(QStringLiteral("AB"));
    CContent* a = tree.nodes.at(0);
    // A parent counts a reference to each child, but the link back to the parent adds none: with
    // two children the root stays at 1, its holder's reference.
    QCOMPARE(tree.root->RefCount(), 1);
    QCOMPARE(a->RefCount(), 1);
    QVERIFY(a->getParentContent() == tree.root);

    // A second holder keeps a removed child alive; the last release deletes it.
    a->_AddRef();
    QCOMPARE(a->RefCount(), 2);
    // RemoveContent returns the index the child had. The parent's reference goes with it, 2 - 1 =
    // 1, and the parent link is cleared.
    QCOMPARE(tree.root->RemoveContent(a, false), 0);
    QCOMPARE(a->RefCount(), 1);
    QVERIFY(a->getParentContent() == nullptr);
    // The QPointer has to be set up before the release: it turns null when the object is
    // destroyed, while the raw pointer would dangle.
    QPointer<CContent> watchA(a);
    a->_Release();
    QVERIFY(watchA.isNull());

    // A child only its parent holds goes with its removal.
    QPointer<CContent> watchB(tree.nodes.at(1));
    // B moved from index 1 to 0 when A left, hence the 0.
    QCOMPARE(tree.root->RemoveContent(tree.nodes.at(1), false), 0);
    QVERIFY(watchB.isNull());
    QCOMPARE(tree.root->GetContentCount(), 0);
}

void TstContentTree::releasingTheRootDeletesTheTreeDepthFirst()
{
    QStringList destroyed;
    // The name is captured by value because QObject emits destroyed from its own destructor, when
    // the CContent part is already gone and Name() can no longer be called.
    auto watch = [&destroyed](CContent* node) {
        QObject::connect(node, &QObject::destroyed, [&destroyed, name = node->Name()] { destroyed << name; });
    };

    CContent* root = makeNode(QStringLiteral("root"));
    CHeld held(root);
    watch(root);
    QList<QPointer<CP>> pages;
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
        CContent* child = makeNode(name);
        watch(child);
        root->AddContent(child, false);
        for (int i = 1; i <= 2; ++i) {
            CContent* grandChild = makeNode(name + QString::number(i));
            watch(grandChild);
            child->AddContent(grandChild, false);
            pages << QPointer<CP>(grandChild->GetPage(nullptr, i, 0));
        }
        pages << QPointer<CP>(child->GetPage(nullptr, 0, 0));
    }
    // Each page object has one holder, its node, so deleting the node is enough to delete the
    // page.
    for (const QPointer<CP>& page : std::as_const(pages))
        QCOMPARE(page->m_ContainerCount, 1);

    // The release is explicit so that the deletion happens before the comparison instead of at the
    // end of the scope. Children are let go before the QObject base emits its signal, so A1 and A2
    // are logged ahead of A, and the root comes last.
    held.release();
    const QStringList expected = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A"),
                                  QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B"),
                                  QStringLiteral("root")};
    QCOMPARE(destroyed, expected);
    for (const QPointer<CP>& page : std::as_const(pages))
        QVERIFY(page.isNull());
}

void TstContentTree::referenceCountIsSafeAcrossThreads()
{
    CContent* node = makeNode(QStringLiteral("shared"));
    // This reference keeps the count at 1 or more throughout, so none of the releases in the
    // threads can delete the node. With four threads inside a pair the count peaks at 5.
    CHeld held(node);
    QPointer<CContent> watch(node);

    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // The threads wait for one flag so that they overlap; otherwise the first could finish
            // its 20000 rounds before the last begins.
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kRounds; ++i) {
                node->_AddRef();
                node->_Release();
            }
        });
    }
    go = true;
    // Join before any check: a failing QVERIFY returns from the test, and destroying a joinable
    // std::thread terminates the program.
    for (std::thread& thread : threads)
        thread.join();

    QVERIFY(!watch.isNull());
    // Each round adds and drops one, so 4 * 20000 pairs must leave 1. A count that is not atomic
    // could lose updates and end elsewhere.
    QCOMPARE(node->RefCount(), 1);
}

void TstContentTree::addAndInsertIndexes()
{
    QStringList log;
    CRecordingListener listener(QStringLiteral("L"), &log);
    // The braces are needed: with parentheses, Tree tree(QString()) would declare a function. The
    // empty text gives a root without children.
    Tree tree{QString()};
    tree.root->AddListener(&listener);
    // Adding a listener logs an entry of its own, "L listening", which is dropped here so that the
    // log holds just what follows.
    log.clear();

    CContent* a = makeNode(QStringLiteral("A"));
    QCOMPARE(tree.root->AddContent(a, true), 0);
    CContent* b = makeNode(QStringLiteral("B"));
    tree.root->InsertContent(1, b, true);  // index == count appends
    CContent* c = makeNode(QStringLiteral("C"));
    tree.root->InsertContent(-4, c, true); // a negative index counts as 0
    CContent* d = makeNode(QStringLiteral("D"));
    tree.root->InsertContent(99, d, true); // beyond the end appends
    CContent* e = makeNode(QStringLiteral("E"));
    // The last argument decides whether listeners are told: E gets index 4, but no entry in the
    // log.
    QCOMPARE(tree.root->AddContent(e, false), 4);

    // The order grows as A, AB, CAB, CABD, CABDE. Listeners get the index really used, so C
    // reports 0 for -4 and D reports 3 for 99.
    QCOMPARE(childNames(tree.root), QStringLiteral("CABDE"));
    const QStringList expected = {QStringLiteral("L add A 0"), QStringLiteral("L add B 1"),
                                  QStringLiteral("L add C 0"), QStringLiteral("L add D 3")};
    QCOMPARE(log, expected);
    for (CContent* node : {a, b, c, d, e}) {
        QCOMPARE(node->RefCount(), 1);
        QVERIFY(node->getParentContent() == tree.root);
    }
    tree.root->RemoveListener(&listener);
}

void TstContentTree::removeContent()
{
    QStringList log;
    CRecordingListener listener(QStringLiteral("L"), &log);
    Tree tree(QStringLiteral("ABC"));
    tree.root->AddListener(&listener);
    log.clear();

    CContent* b = tree.nodes.at(1);
    // Without this reference B would be deleted by the removal and could not be looked at
    // afterwards.
    b->_AddRef();
    QCOMPARE(tree.root->RemoveContent(b, true), 1);
    // The listener still found B among the children when it was told.
    QCOMPARE(log, QStringList{QStringLiteral("L remove B")});
    QVERIFY(b->getParentContent() == nullptr);
    QCOMPARE(b->RefCount(), 1);
    QCOMPARE(childNames(tree.root), QStringLiteral("AC"));

    // A content that is not a child: told, but left as it was.
    Tree other(QStringLiteral("X"));
    CContent* x = other.nodes.at(0);
    log.clear();
    // Removing a stranger returns -1, and the "gone" in the listener's entry tells it from the
    // removal of a real child.
    QCOMPARE(tree.root->RemoveContent(x, true), -1);
    QCOMPARE(log, QStringList{QStringLiteral("L remove X gone")});
    QVERIFY(x->getParentContent() == other.root);
    QCOMPARE(x->RefCount(), 1);
    // B has already left, so a second removal finds nothing; null gets the same -1.
    QCOMPARE(tree.root->RemoveContent(b, false), -1);
    QCOMPARE(tree.root->RemoveContent(nullptr, true), -1);
    QCOMPARE(childNames(tree.root), QStringLiteral("AC"));

    // This drops the last reference to B and deletes it.
    b->_Release();
    tree.root->RemoveListener(&listener);
}

void TstContentTree::removeContentsTogether()
{
    QStringList log;
    CRecordingListener listener(QStringLiteral("L"), &log);
    Tree tree(QStringLiteral("ABCDE"));
    Tree other(QStringLiteral("X"));
    tree.root->AddListener(&listener);
    log.clear();

    CContent* b = tree.nodes.at(1);
    CContent* d = tree.nodes.at(3);
    // Both nodes are read after the removal, so each needs a reference besides the parent's.
    b->_AddRef();
    d->_AddRef();
    // The result counts the children really removed, 2. The repeated D adds neither an entry nor a
    // second release, which would have deleted D despite the extra reference.
    QCOMPARE(tree.root->RemoveContents({d, b, other.nodes.at(0), d, nullptr}, true), 2);
    // Each named once, in the list's order, all still children when told; a
    // non-child is named and left.
    QCOMPARE(log, (QStringList{QStringLiteral("L remove D"), QStringLiteral("L remove B"),
                               QStringLiteral("L remove X gone")}));
    QCOMPARE(childNames(tree.root), QStringLiteral("ACE"));
    for (CContent* gone : {b, d}) {
        QVERIFY(gone->getParentContent() == nullptr);
        QCOMPARE(gone->RefCount(), 1);
    }
    QVERIFY(other.nodes.at(0)->getParentContent() == other.root);
    log.clear();
    // An empty list removes nothing and tells no one, unlike MoveContentsTo, which reports a
    // refresh even for an empty list.
    QCOMPARE(tree.root->RemoveContents({}, true), 0);
    QVERIFY(log.isEmpty());

    b->_Release();
    d->_Release();
    tree.root->RemoveListener(&listener);
}

void TstContentTree::nodeCannotHoldItself()
{
    Tree tree(QStringLiteral("A"));
    CContent* a = tree.nodes.at(0);
    CContent* a1 = makeNode(QStringLiteral("1"));
    // The chain is root, A, 1, so a1 has both a parent and a grandparent to try.
    a->AddContent(a1, false);

    // Itself, its parent and its grandparent would each make a cycle that
    // keeps every count above 0.
    QCOMPARE(a->AddContent(a, false), -1);
    a1->InsertContent(0, a, false);
    QCOMPARE(a1->AddContent(tree.root, false), -1);
    QCOMPARE(tree.root->AddContent(nullptr, false), -1);

    // The outcome of InsertContent is read from the child count here. A refused add must also
    // leave the reference counts at 1, as a reference taken and not given back would keep the node
    // for good.
    QCOMPARE(a1->GetContentCount(), 0);
    QCOMPARE(childNames(a), QStringLiteral("1"));
    QCOMPARE(a->RefCount(), 1);
    QCOMPARE(tree.root->RefCount(), 1);
}

void TstContentTree::discardAndDiscardContents()
{
    QStringList log;
    CRecordingListener first(QStringLiteral("A"), &log);
    CRecordingListener second(QStringLiteral("B"), &log);
    Tree tree(QStringLiteral("XYZ"));
    tree.root->AddListener(&first);
    tree.root->AddListener(&second);
    log.clear();

    QStringList destroyed;
    for (CContent* node : std::as_const(tree.nodes)) {
        QObject::connect(node, &QObject::destroyed, [&destroyed, name = node->Name()] { destroyed << name; });
    }
    QPointer<CP> page(tree.nodes.at(0)->GetPage(nullptr, 1, 0));

    // The children go last to first, the reverse of the order seen when the root itself is
    // deleted.
    tree.root->DiscardContents(true);
    QCOMPARE(destroyed, (QStringList{QStringLiteral("Z"), QStringLiteral("Y"), QStringLiteral("X")}));
    QVERIFY(page.isNull());
    // One discard each, the earliest listener first, and no removal calls.
    QCOMPARE(log, (QStringList{QStringLiteral("A discard"), QStringLiteral("B discard")}));
    QCOMPARE(tree.root->GetContentCount(), 0);

    // Discard takes a node out of its parent; held only there, it goes.
    CContent* d = makeNode(QStringLiteral("D"));
    CContent* e = makeNode(QStringLiteral("E"));
    tree.root->AddContent(d, false);
    tree.root->AddContent(e, false);
    log.clear();
    // E is deleted inside its own Discard call, so e must not be used afterwards and watchE
    // answers instead. The result 1 is the index E had behind D.
    QPointer<CContent> watchE(e);
    QCOMPARE(e->Discard(true), 1);
    QVERIFY(watchE.isNull());
    // Discard reports an ordinary removal, newest listener first, whereas DiscardContents tells
    // the earliest first.
    QCOMPARE(log, (QStringList{QStringLiteral("B remove E"), QStringLiteral("A remove E")}));

    // Without a parent only the page objects go.
    CContent* loose = makeNode(QStringLiteral("loose"));
    CHeld heldLoose(loose);
    QPointer<CP> loosePage(loose->GetPage(nullptr, 0, 0));
    // The node survives because heldLoose keeps it; -1 says there was no parent to leave.
    QCOMPARE(loose->Discard(true), -1);
    QVERIFY(loosePage.isNull());
    QCOMPARE(loose->RefCount(), 1);

    tree.root->RemoveListener(&first);
    tree.root->RemoveListener(&second);
}

// Two listeners write to one log, so the order of the calls can be read from it. Add, remove and
// ContentChange go from the newest listener to the earliest; the two Broadcast calls go from the
// earliest to the newest.
void TstContentTree::listenerOrders()
{
    QStringList log;
    CRecordingListener first(QStringLiteral("A"), &log);
    CRecordingListener second(QStringLiteral("B"), &log);
    Tree tree(QStringLiteral("XY"));
    tree.root->AddListener(&first);
    tree.root->AddListener(&second);
    log.clear();

    CContent* z = makeNode(QStringLiteral("Z"));
    tree.root->AddContent(z, true);
    // Z is held by the root alone, so it is deleted here, after both listeners have been told.
    tree.root->RemoveContent(z, true);
    // ContentChange reaches listeners as a refresh, just like BroadcastRefreshContents, so the log
    // tells the two apart by order alone.
    tree.root->ContentChange();
    tree.root->BroadcastRefreshContents();
    tree.root->BroadcastDiscardContents();

    const QStringList expected = {
        QStringLiteral("B add Z 2"),   QStringLiteral("A add Z 2"),   QStringLiteral("B remove Z"),
        QStringLiteral("A remove Z"),  QStringLiteral("B refresh"),   QStringLiteral("A refresh"),
        QStringLiteral("A refresh"),   QStringLiteral("B refresh"),   QStringLiteral("A discard"),
        QStringLiteral("B discard"),
    };
    QCOMPARE(log, expected);
    tree.root->RemoveListener(&first);
    tree.root->RemoveListener(&second);
}

void TstContentTree::listenerRegistration()
{
    QStringList log;
    CRecordingListener listener(QStringLiteral("L"), &log);
    CRecordingListener stranger(QStringLiteral("S"), &log);
    Tree tree(QStringLiteral("X"));

    tree.root->AddListener(&listener);
    // The second add is ignored: there is one listening entry and one refresh per broadcast, and a
    // single RemoveListener is enough to end it.
    tree.root->AddListener(&listener);
    // A listener that was not added is still told it is unlistening, so that callback cannot rely
    // on an earlier listening call.
    tree.root->RemoveListener(&stranger);
    tree.root->BroadcastRefreshContents();
    tree.root->RemoveListener(&listener);
    tree.root->BroadcastRefreshContents();

    const QStringList expected = {QStringLiteral("L listening"), QStringLiteral("S unlistening"),
                                  QStringLiteral("L refresh"), QStringLiteral("L unlistening")};
    QCOMPARE(log, expected);
}

void TstContentTree::singlePageNodePages()
{
    CContent* node = makeNode(QStringLiteral("page"));
    CHeld held(node);
    QObject owner;
    // Page numbers below start from this value: page 7 is at index 0 and page 8 at index 1.
    node->SetAuxData(7);

    CP* first = node->GetPage(&owner, 7, 0);
    QVERIFY(first != nullptr);
    QVERIFY(first->m_Content == node);
    QVERIFY(first->m_Viewdoc == &owner);
    QCOMPARE(first->m_ContainerCount, 1);
    QCOMPARE(first->m_PageNo, 7);
    // Every page of the node gets the same page object, with its first page.
    QVERIFY(node->GetPage(&owner, 8, 1) == first);
    QCOMPARE(first->m_PageNo, 7);
    QCOMPARE(first->m_ContainerCount, 1);

    // FlushPages deletes the page object, so first dangles from there on. The next GetPage has to
    // build another, again held once.
    QPointer<CP> watch(first);
    node->FlushPages();
    QVERIFY(watch.isNull());
    CP* second = node->GetPage(&owner, 7, 0);
    QVERIFY(second != nullptr);
    QCOMPARE(second->m_ContainerCount, 1);

    // A centerfold's page object is made for its odd first page only.
    CTestFactory factory(0, true, 1);
    auto* spread = new CContent(QStringLiteral("spread"), &factory);
    CHeld heldSpread(spread);
    spread->SetAuxData(3);
    // This must come before page 3 is asked for: page 4 gives null as long as no page object
    // exists, and the shared one once page 3 has made it.
    QVERIFY(spread->GetPage(&owner, 4, 1) == nullptr);
    CP* spreadPage = spread->GetPage(&owner, 3, 0);
    QVERIFY(spreadPage != nullptr);
    QVERIFY(spread->GetPage(&owner, 4, 1) == spreadPage);
    QCOMPARE(spreadPage->m_PageNo, 3);
}

void TstContentTree::flushPagesCoversTheSubtree()
{
    Tree tree(QStringLiteral("AB"));
    CContent* grandChild = makeNode(QStringLiteral("1"));
    tree.nodes.at(1)->AddContent(grandChild, false);
    // The root, both children and the grandchild get a page object each, so one flush has three
    // levels to cover.
    QList<QPointer<CP>> pages = {tree.root->GetPage(nullptr, 0, 0), tree.nodes.at(0)->GetPage(nullptr, 1, 0),
                                 tree.nodes.at(1)->GetPage(nullptr, 2, 0), grandChild->GetPage(nullptr, 3, 0)};
    tree.root->FlushPages();
    for (const QPointer<CP>& page : std::as_const(pages))
        QVERIFY(page.isNull());
    // Flushing drops page objects, not nodes.
    QCOMPARE(childNames(tree.root), QStringLiteral("AB"));
}

void TstContentTree::swapContent()
{
    QStringList log;
    CRecordingListener listener(QStringLiteral("L"), &log);
    Tree tree(QStringLiteral("ABCD"));
    tree.root->AddListener(&listener);
    log.clear();

    // These six calls must change nothing and stay silent: an index with itself, 4 just past the
    // last index 3, a negative index, a node with itself, null, and a node of another tree.
    tree.root->SwapContent(1, 1, true);
    tree.root->SwapContent(0, 4, true);
    tree.root->SwapContent(-1, 2, true);
    tree.root->SwapContent(tree.node('A'), tree.node('A'), true);
    tree.root->SwapContent(tree.node('A'), nullptr, true);
    Tree other(QStringLiteral("X"));
    tree.root->SwapContent(tree.node('A'), other.node('X'), true);
    QCOMPARE(childNames(tree.root), QStringLiteral("ABCD"));
    QVERIFY(log.isEmpty());

    // Indexes 3 and 0 trade D and A: ABCD becomes DBCA. Swapping B at 1 with A at 3 then gives
    // DACB, and with false the log keeps its single refresh.
    tree.root->SwapContent(3, 0, true);
    QCOMPARE(childNames(tree.root), QStringLiteral("DBCA"));
    tree.root->SwapContent(tree.node('B'), tree.node('A'), false);
    QCOMPARE(childNames(tree.root), QStringLiteral("DACB"));
    QCOMPARE(log, QStringList{QStringLiteral("L refresh")});
    for (CContent* node : std::as_const(tree.nodes)) {
        // A swap moves entries within the list and must neither take nor drop a reference.
        QCOMPARE(node->RefCount(), 1);
        QVERIFY(node->getParentContent() == tree.root);
    }
    tree.root->RemoveListener(&listener);
}

// The rows that move something follow one rule: the listed children are sorted by index and placed
// as a block right after the target. If the target is itself listed, the block goes after the
// nearest child before it that is not listed, or to the front if there is none.
void TstContentTree::moveContentsTo_data()
{
    // The rows stream plain literals; Qt Test stores them as QString to match these columns.
    QTest::addColumn<QString>("children");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("listAfter");
    QTest::addColumn<int>("refreshes");

    // X is a node that is not a child; "-" is a null target.
    QTest::newRow("[D,B] to A") << "ABCDE" << "DB" << "A" << "ABDCE" << "BD" << 1;
    // C is listed itself, so the block CE goes behind B, the nearest unlisted child before it.
    QTest::newRow("[C,E] to C") << "ABCDE" << "CE" << "C" << "ABCED" << "CE" << 1;
    QTest::newRow("[A,B] to B: same order, still told") << "ABCDE" << "AB" << "B" << "ABCDE" << "AB" << 1;
    QTest::newRow("[B,C] to C of four: no change, not told") << "ABCD" << "BC" << "C" << "ABCD" << "BC" << 0;
    QTest::newRow("[E,A] to C") << "ABCDE" << "EA" << "C" << "BCAED" << "AE" << 1;
    QTest::newRow("[E] to B") << "ABCDE" << "E" << "B" << "ABECD" << "E" << 1;
    QTest::newRow("empty list") << "ABCDE" << "" << "C" << "ABCDE" << "" << 1;
    QTest::newRow("target not a child") << "ABCDE" << "B" << "X" << "ABCDE" << "B" << 0;
    QTest::newRow("null target") << "ABCDE" << "B" << "-" << "ABCDE" << "B" << 0;
    // D and B trade places before X stops the call, so the caller's list is changed although the
    // children are not.
    QTest::newRow("listed non-child stops, list partly sorted") << "ABCDE" << "DBX" << "A" << "ABCDE"
                                                                << "BDX" << 0;
    QTest::newRow("only a non-child listed") << "ABCDE" << "X" << "A" << "ABCDE" << "X" << 0;
    QTest::newRow("a content listed twice goes back once") << "ABCDE" << "BB" << "D" << "ACDBE" << "BB"
                                                           << 1;
    // Sorted, the list is A, B, E, G. Without them CDFH remains, and the block goes in after D:
    // CD, ABEG, FH.
    QTest::newRow("[G,B,E,A] to D") << "ABCDEFGH" << "GBEA" << "D" << "CDABEGFH" << "ABEG" << 1;
    QTest::newRow("[F,C,D] to D, after B") << "ABCDEFGH" << "FCD" << "D" << "ABCDFEGH" << "CDF" << 1;
    QTest::newRow("[A,B] to B with D listed twice") << "ABCDE" << "DBAD" << "B" << "ABDCE" << "ABDD" << 1;
    // E meets D and they trade, giving DEBXA; D meets B and they trade, giving BEDXA; then X stops
    // the pass and the rest stays unsorted.
    QTest::newRow("non-child after swaps: only the first pass") << "ABCDE" << "EDBXA" << "A" << "ABCDE"
                                                                 << "BEDXA" << 0;
}

void TstContentTree::moveContentsTo()
{
    QFETCH(QString, children);
    QFETCH(QString, listed);
    QFETCH(QString, target);
    QFETCH(QString, order);
    QFETCH(QString, listAfter);
    QFETCH(int, refreshes);

    Tree tree(children);
    Tree outside(QStringLiteral("X"));
    // X names a child of another tree, which makes it a valid node that is not a child here.
    auto find = [&](QChar letter) -> IContent* {
        return letter == QLatin1Char('X') ? outside.node(letter) : tree.node(letter);
    };
    QStringList log;
    CRecordingListener listener(QStringLiteral("L"), &log);
    tree.root->AddListener(&listener);
    log.clear();

    QList<IContent*> list;
    for (const QChar letter : listed)
        list << find(letter);
    // The list is passed by address because the call sorts it in place, which listAfter checks.
    tree.root->MoveContentsTo(&list, target == QLatin1String("-") ? nullptr : find(target.at(0)));

    QCOMPARE(childNames(tree.root), order);
    QCOMPARE(joinedNames(list), listAfter);
    QCOMPARE(int(log.count(QStringLiteral("L refresh"))), refreshes);
    // The total equals the number of refreshes, so a move reports no removals or additions.
    QCOMPARE(log.size(), refreshes);
    for (CContent* node : std::as_const(tree.nodes)) {
        // Moving a child, even one listed twice, must leave it with the parent's single reference.
        QCOMPARE(node->RefCount(), 1);
        QVERIFY(node->getParentContent() == tree.root);
    }
    tree.root->RemoveListener(&listener);
}

void TstContentTree::contentIndex()
{
    Tree tree(QStringLiteral("ABC"));
    // The argument is an out parameter. Starting with the root makes the null below a sign that
    // the call really wrote it.
    IContent* parent = tree.root;
    QCOMPARE(tree.root->ContentIndex(parent), -1);
    QVERIFY(parent == nullptr);
    QCOMPARE(tree.nodes.at(2)->ContentIndex(parent), 2);
    QVERIFY(parent == tree.root);
    // The last index is 2, so 3 and -1 both lie outside and give null.
    QVERIFY(tree.root->GetContent(3) == nullptr);
    QVERIFY(tree.root->GetContent(-1) == nullptr);
    QVERIFY(tree.root->getContent(1) == tree.nodes.at(1));
    QCOMPARE(tree.root->getContentCount(), 3);
    QVERIFY(tree.root->AsObject() == tree.root);
    QCOMPARE(tree.root->Name(), QStringLiteral("root"));
}

void TstContentTree::factoryRegistry()
{
    QStringList deleted;
    // The factories are made with new and not deleted here, because unregistering deletes them.
    auto makeFactory = [&deleted](const QString& name) {
        auto* factory = new CPluginPageFactory;
        QObject::connect(factory, &QObject::destroyed, [&deleted, name] { deleted << name; });
        return factory;
    };
    CPluginPageFactory* picture = makeFactory(QStringLiteral("picture"));
    CPluginPageFactory* overview = makeFactory(QStringLiteral("overview"));
    CPluginPageFactory* contents = makeFactory(QStringLiteral("contents"));

    QVERIFY(CContent::PageFactories.isEmpty());
    // Both functions add to the same list in call order, and both ignore null.
    RegisterFactory(nullptr);
    RegisterFactory(picture);
    RegisterFactory(overview);
    RegisterPageFactory(nullptr);
    RegisterPageFactory(contents);
    // Registering twice is allowed; it must not delete the factory twice.
    RegisterPageFactory(overview);
    const QList<IPluginPageFactory*> expected = {picture, overview, contents, overview};
    QCOMPARE(CContent::PageFactories, expected);

    // Deletion follows the order of first registration. The overview factory fills two of the four
    // places but goes once, since deleting the same pointer twice is undefined.
    UnRegisterPageFactory();
    QVERIFY(CContent::PageFactories.isEmpty());
    QCOMPARE(deleted, (QStringList{QStringLiteral("picture"), QStringLiteral("overview"),
                                   QStringLiteral("contents")}));
    // On an empty list the call does nothing, so cleanup may follow a test that has already called
    // it.
    UnRegisterPageFactory();
    QCOMPARE(deleted.size(), 3);
}

void TstContentTree::defaultFactory()
{
    CPluginPageFactory factory;
    // The calls go through the interface pointer, the type that the registry list stores.
    IPluginPageFactory* face = &factory;
    QCOMPARE(face->GetNumPages(nullptr, 10, 10), 1);
    QCOMPARE(face->GetPreferredSide(nullptr), 0);
    QCOMPARE(face->GetCenterfold(nullptr), false);

    // The last argument becomes the node's page factory, here the creating factory itself.
    IContent* content = face->CreateContent(QStringLiteral("name"), QStringLiteral("context"),
                                            QStringLiteral("/album/pic.jpg"), QStringLiteral("image/jpeg"),
                                            QStringLiteral("extra"), face);
    CHeld held(content);
    QVERIFY(content->Supported(QStringLiteral("IContentUrl")));
    QVERIFY(content->GetPageFactory() == face);
    // The QObject is cast with dynamic_cast, which can cross to another base at run time where
    // static_cast cannot.
    auto* url = dynamic_cast<IContentUrl*>(content->AsObject());
    QVERIFY(url != nullptr);
    QCOMPARE(url->getUrl(), QStringLiteral("/album/pic.jpg"));
    QCOMPARE(content->GetNumPages(10, 10), 1);
}

BREVADO_TEST_CLASS(TstContentTree)
#include "tst_contenttree.moc"
