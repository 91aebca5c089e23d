#include <QAction>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "model/CContent.h"
#include "model/CLoadThreadWait.h"
#include "testsupport/TestSupport.h"
#include "contentfixtures.h"

using namespace ContentFixtures;

namespace {

constexpr QEvent::Type kPlainEvent = QEvent::Type(QEvent::User + 77);

// Notes each plain (non-input) event it gets and whether a wait was running.
class CEventNote : public QObject
{
public:
    QStringList m_Notes;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == kPlainEvent)
            m_Notes << (CLoadThreadWait::IsWaiting() ? QStringLiteral("during") : QStringLiteral("after"));
    }
};

// A stand-in for a page view that turns the user's input into a command on
// the content tree: each key press or mouse press discards the root's first
// page, the way a delete command would.
class CCommandWidget : public QWidget
{
public:
    explicit CCommandWidget(IContent* root)
        : m_Root(root)
    {
        setAcceptDrops(true);
        resize(200, 200);
    }

    void command(const QString& what)
    {
        m_Log << QStringLiteral("%1 waiting=%2 pages=%3")
                     .arg(what)
                     .arg(CLoadThreadWait::IsWaiting() ? 1 : 0)
                     .arg(childNames(m_Root));
        if (IContent* first = m_Root->GetContent(0))
            first->Discard(true);
    }

    QStringList m_Log;

protected:
    void keyPressEvent(QKeyEvent* /*event*/) override { command(QStringLiteral("key")); }
    void mousePressEvent(QMouseEvent* /*event*/) override { command(QStringLiteral("mouse")); }
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        m_Log << QStringLiteral("drop");
        event->acceptProposedAction();
    }

private:
    IContent* m_Root = nullptr;
};

} // namespace

class TstLoadThreadWait : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void idleLoadThreadCostsNoWait();
    void busyLoadThreadIsWaitedForWhileEventsRun();
    void waitHasATimeLimit();
    void userInputRunsAfterTheRemoval();
    void shortcutCommandRunsAfterTheRemoval();
    void nestedRemovalKeepsInputHeldToTheEnd();
    void dialogOpenedDuringTheWaitTakesInput();
    void nodeTakenOutDuringItsOwnDiscard();
};

void TstLoadThreadWait::init()
{
    CLoadThreadWait::SetProbe({});
    CLoadThreadWait::SetTimeLimit(0);
}

void TstLoadThreadWait::cleanup()
{
    init();
}

void TstLoadThreadWait::idleLoadThreadCostsNoWait()
{
    // Without the runtime core there is no load thread to wait for.
    QVERIFY(CLoadThreadWait::WaitUntilIdle());
    QCOMPARE(CLoadThreadWait::TimeLimit(), CLoadThreadWait::DefaultTimeLimit);

    int questions = 0;
    CLoadThreadWait::SetProbe([&questions] {
        ++questions;
        return true;
    });
    CEventNote note;
    QCoreApplication::postEvent(&note, new QEvent(kPlainEvent));
    QVERIFY(CLoadThreadWait::WaitUntilIdle());
    QCOMPARE(questions, 1);
    // Asked once and answered at once: nothing ran in between.
    QVERIFY(note.m_Notes.isEmpty());
    QVERIFY(!CLoadThreadWait::IsWaiting());
    QCoreApplication::processEvents();
    QCOMPARE(note.m_Notes, QStringList{QStringLiteral("after")});
}

void TstLoadThreadWait::busyLoadThreadIsWaitedForWhileEventsRun()
{
    int questions = 0;
    CLoadThreadWait::SetProbe([&questions] { return ++questions > 3; });
    CEventNote note;
    QCoreApplication::postEvent(&note, new QEvent(kPlainEvent));

    QVERIFY(CLoadThreadWait::WaitUntilIdle());
    QCOMPARE(questions, 4);
    QCOMPARE(note.m_Notes, QStringList{QStringLiteral("during")});
    QVERIFY(!CLoadThreadWait::IsWaiting());
}

void TstLoadThreadWait::waitHasATimeLimit()
{
    CLoadThreadWait::SetProbe([] { return false; });
    CLoadThreadWait::SetTimeLimit(150);
    QCOMPARE(CLoadThreadWait::TimeLimit(), 150);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("still busy after 150 ms")));
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!CLoadThreadWait::WaitUntilIdle());
    QVERIFY(elapsed.elapsed() >= 150);
    QVERIFY2(elapsed.elapsed() < 5000, "the wait went far past its limit");
    QVERIFY(!CLoadThreadWait::IsWaiting());

    // A removal still happens once the wait gives up.
    Tree tree(QStringLiteral("AB"));
    CContent* root = tree.root;
    QPointer<CContent> a(CContent::FromInterface(root->GetContent(0)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("still busy")));
    root->DiscardContents(true);
    QCOMPARE(root->GetContentCount(), 0);
    QVERIFY(a.isNull());
}

void TstLoadThreadWait::userInputRunsAfterTheRemoval()
{
    Tree tree(QStringLiteral("ABC"));
    CContent* root = tree.root;
    CCommandWidget widget(root);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    bool loadThreadDone = false;
    CLoadThreadWait::SetProbe([&loadThreadDone] { return loadThreadDone; });
    QMimeData data;
    data.setText(QStringLiteral("dragged"));
    bool dropAccepted = true;

    // A key press already posted, and clicks, keys and a drop arriving while
    // the removal waits: none of them may run inside it.
    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    QTimer::singleShot(0, &widget, [&] {
        QTest::keyClick(&widget, Qt::Key_Delete);
        QTest::mouseClick(&widget, Qt::LeftButton);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &drop);
        dropAccepted = enter.isAccepted() || drop.isAccepted();
        loadThreadDone = true;
    });

    IContent* c = root->GetContent(2);
    QCOMPARE(c->Discard(true), 2);
    QVERIFY(loadThreadDone);
    QVERIFY(widget.m_Log.isEmpty());
    QVERIFY(!dropAccepted);
    QCOMPARE(childNames(root), QStringLiteral("AB"));

    // Afterwards the input runs in the order it came, each command on the
    // tree the removal left.
    const QStringList expected = {QStringLiteral("key waiting=0 pages=AB"),
                                  QStringLiteral("key waiting=0 pages=B"),
                                  QStringLiteral("mouse waiting=0 pages=")};
    QTRY_COMPARE_WITH_TIMEOUT(widget.m_Log, expected, 5000);

    QVERIFY(!widget.m_Log.contains(QStringLiteral("drop")));

    // With no wait running a drag is welcome again.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &enter);
    QVERIFY(enter.isAccepted());
}

void TstLoadThreadWait::shortcutCommandRunsAfterTheRemoval()
{
    Tree tree(QStringLiteral("ABC"));
    CContent* root = tree.root;
    QWidget window;
    window.resize(200, 200);
    QStringList log;
    QAction remove(QStringLiteral("Remove Page"), &window);
    remove.setShortcut(QKeySequence(Qt::Key_Delete));
    remove.setShortcutContext(Qt::WindowShortcut);
    window.addAction(&remove);
    QObject::connect(&remove, &QAction::triggered, &window, [&] {
        log << QStringLiteral("remove waiting=%1 pages=%2")
                   .arg(CLoadThreadWait::IsWaiting() ? 1 : 0)
                   .arg(childNames(root));
        if (IContent* first = root->GetContent(0))
            first->Discard(true);
    });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    bool loadThreadDone = false;
    CLoadThreadWait::SetProbe([&loadThreadDone] { return loadThreadDone; });
    QTimer::singleShot(0, &window, [&] {
        QTest::keyClick(&window, Qt::Key_Delete);
        loadThreadDone = true;
    });
    root->GetContent(1)->Discard(true);
    QVERIFY(log.isEmpty());
    QCOMPARE(childNames(root), QStringLiteral("AC"));

    QTRY_COMPARE_WITH_TIMEOUT(log, QStringList{QStringLiteral("remove waiting=0 pages=AC")}, 5000);
    QCOMPARE(childNames(root), QStringLiteral("C"));
}

void TstLoadThreadWait::nestedRemovalKeepsInputHeldToTheEnd()
{
    Tree tree(QStringLiteral("ABC"));
    CContent* root = tree.root;
    Tree otherTree(QStringLiteral("XY"));
    CContent* other = otherTree.root;
    CCommandWidget widget(root);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    // The outer wait goes on until the timer work below is over; the inner
    // one (started by a timer, not by input) is answered after two pumps.
    bool inInner = false;
    int innerQuestions = 0;
    bool outerDone = false;
    CLoadThreadWait::SetProbe([&] { return inInner ? ++innerQuestions > 2 : outerDone; });
    QStringList order;
    QTimer::singleShot(0, &widget, [&] {
        inInner = true;
        other->DiscardContents(true);
        inInner = false;
        order << QStringLiteral("inner done, still waiting=%1").arg(CLoadThreadWait::IsWaiting() ? 1 : 0);
        QTest::keyClick(&widget, Qt::Key_Delete);
        outerDone = true;
    });

    root->GetContent(0)->Discard(true);
    order << QStringLiteral("outer done");
    QCOMPARE(order, (QStringList{QStringLiteral("inner done, still waiting=1"), QStringLiteral("outer done")}));
    QCOMPARE(other->GetContentCount(), 0);
    QCOMPARE(childNames(root), QStringLiteral("BC"));
    QVERIFY(widget.m_Log.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(widget.m_Log, QStringList{QStringLiteral("key waiting=0 pages=BC")}, 5000);
    QVERIFY(!CLoadThreadWait::IsWaiting());
}

void TstLoadThreadWait::dialogOpenedDuringTheWaitTakesInput()
{
    Tree tree(QStringLiteral("AB"));
    CContent* root = tree.root;

    // Other work opens a dialog while the removal waits: the user must still
    // be able to answer it, or the dialog and the wait under it never end.
    bool loadThreadDone = false;
    CLoadThreadWait::SetProbe([&loadThreadDone] { return loadThreadDone; });
    bool answeredByKey = false;
    QTimer::singleShot(0, root, [&] {
        QDialog dialog;
        dialog.resize(100, 100);
        QTimer::singleShot(50, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        // A fallback so that a held key fails the test instead of hanging it.
        QTimer::singleShot(3000, &dialog, [&dialog] { dialog.done(7); });
        answeredByKey = dialog.exec() == QDialog::Rejected;
        loadThreadDone = true;
    });
    root->GetContent(0)->Discard(true);
    QVERIFY(answeredByKey);
    QCOMPARE(childNames(root), QStringLiteral("B"));
}

void TstLoadThreadWait::nodeTakenOutDuringItsOwnDiscard()
{
    Tree tree(QStringLiteral("AB"));
    CContent* root = tree.root;
    auto* a = CContent::FromInterface(root->GetContent(0));
    a->AddContent(makeNode(QStringLiteral("1")), false);
    QPointer<CContent> watchA(a);

    // Other GUI work removes the node while its own Discard waits.
    bool loadThreadDone = false;
    CLoadThreadWait::SetProbe([&loadThreadDone] { return loadThreadDone; });
    QTimer::singleShot(0, root, [&] {
        root->RemoveContent(a, true);
        loadThreadDone = true;
    });
    QCOMPARE(a->Discard(true), -1);
    QVERIFY(watchA.isNull());
    QCOMPARE(childNames(root), QStringLiteral("B"));

    // The same for a node emptied while it is taken out of its parent.
    auto* b = CContent::FromInterface(root->GetContent(0));
    b->AddContent(makeNode(QStringLiteral("2")), false);
    QPointer<CContent> watchB(b);
    loadThreadDone = false;
    QTimer::singleShot(0, root, [&] {
        root->RemoveContent(b, false);
        loadThreadDone = true;
    });
    b->DiscardContents(true);
    QVERIFY(watchB.isNull());
    QCOMPARE(root->GetContentCount(), 0);
}

BREVADO_TEST_CLASS(TstLoadThreadWait)
#include "tst_loadthreadwait.moc"
