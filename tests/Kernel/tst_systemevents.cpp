/*
 * Tests the handlers for the program's start-up and document events against a real main window,
 * and then the whole way of a second start with a probe process. Each test gets a fresh CMainFrame
 * and an EventLog, which filters the application's events and swallows the two custom events the
 * handlers send, so nothing is really opened or ended. What a handler did is read from that log
 * and from the application's m_PendingDocument. The later tests let a channel in this process play
 * the running program, which it can do only while the event loop runs.
 */
#include "testsupport/TestSupport.h"

#include <atomic>
#include <functional>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "EntryProbe.h"
#include "Kernel/CApplication.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/SystemEvents.h"
#include "mainwindow/CMainFrame.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/ModalDialogDriver.h"
#include "tools/CSelectOpen.h"

namespace {

using Event = CSystemEventChannel::Event;
using EventId = CSystemEventChannel::EventId;

using TestSupport::kTimeoutMs;

// Notes each 1118 that reaches the main window, with the pending document it
// finds, and each 1115 that reaches the application object. The window does
// not act on them here: what it opens is its own tests' business (a new
// album would run its dialog).
class EventLog : public QObject
{
public:
    // The filter sits on the application object and so sees the events of other objects too; type
    // and receiver must both match. Returning true keeps the event from its receiver, and false
    // lets everything else through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (int(event->type()) == int(CustomEvent::OpenPendingDocument) && watched == mainFrame) {
            // Copied at the moment of delivery, which shows which document was pending for this
            // very event even if the handler sets another one straight after.
            m_Opened << TestSupport::application()->m_PendingDocument;
            return true;
        }
        if (int(event->type()) == int(CustomEvent::EndProgram) && watched == TestSupport::application()) {
            ++m_EndRequests;
            return true; // the test's own main window stays
        }
        return false;
    }

    QStringList m_Opened;
    int m_EndRequests = 0;
};

// Starts the probe and serves this process's channels from the event loop
// until it ends (a second start waits for the running program's answer);
// answers false, with the probe ended, when it did not end within a minute.
bool RunEntryProbeServing(QProcess& process, const QStringList& arguments, const QString& workingFolder)
{
    // The wait below runs the event loop. QProcess::waitForFinished would block it, and the probe
    // would wait for an answer that this process could not give.
    PrepareEntryProbe(process, workingFolder);
    process.start(EntryProbePath(), arguments);
    if (QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 60000))
        return true;
    // After the kill the process is waited for, so that the caller's QProcess is not destroyed
    // while it still runs.
    process.kill();
    process.waitForFinished(10000);
    return false;
}

} // namespace

class TstSystemEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Main windows come and go with each test. With the default setting, the last one closing
        // could make the application quit in the middle of the run.
        m_QuitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    void cleanupTestCase() { QGuiApplication::setQuitOnLastWindowClosed(m_QuitOnLastWindowClosed); }

    void init()
    {
        // Answers and calls left over from the test before are dropped, so the first recorded call
        // belongs to this test.
        TestSupport::prompter().reset();
        m_Frame = new CMainFrame(TestSupport::application());
        // The handlers reach the window through this global, so it must point to the window under
        // test before one of them is called.
        mainFrame = m_Frame;
        m_Log = new EventLog;
        // Filters of the application object see every object's events.
        TestSupport::application()->installEventFilter(m_Log);
        TestSupport::application()->m_PendingDocument.clear();
    }

    void cleanup()
    {
        // The filter is taken out first, so that events sent while the window is destroyed no
        // longer reach the log.
        TestSupport::application()->removeEventFilter(m_Log);
        delete m_Frame;
        delete m_Log;
        // Nothing in this test class clears the global here; deleting the window has to do it, or
        // the next handler would use a window that is gone.
        QVERIFY(!mainFrame);
        TestSupport::application()->m_PendingDocument.clear();
    }

    // Each document becomes the pending document in turn and the main window
    // opens it before the next one: several documents are each opened once.
    void openDocumentsOpensEachDocumentOnce_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("opened");
        const QString a = QStringLiteral("/albums/a.opf");
        const QString b = QStringLiteral("/albums/b.opf");
        QTest::newRow("one file") << QStringList{a} << QStringList{a};
        QTest::newRow("two files") << QStringList{a, b} << QStringList{a, b};
        // "/albums/./a.opf" is the same file as the first item. Of the two mentions the later one
        // counts, so a, b, a is opened as b, a.
        QTest::newRow("a file named twice opens at its last place")
            << QStringList{a, b, QStringLiteral("/albums/./a.opf")} << QStringList{b, a};
        QTest::newRow("folder") << QStringList{QStringLiteral("/photos/2024")} << QStringList{QStringLiteral("/photos/2024")};
        QTest::newRow("Unicode") << QStringList{QStringLiteral("/Fotky/Léto ěšč 😀.opf")}
                                 << QStringList{QStringLiteral("/Fotky/Léto ěšč 😀.opf")};
        // "Sample Book" and "New Book" mean something as a choice in the start dialog, but in a
        // request for documents only absolute paths count. Four of the five items are passed over.
        QTest::newRow("words and relative paths are no documents")
            << QStringList{QStringLiteral("Sample Book"), QStringLiteral("New Book"), QStringLiteral("x/y.opf"),
                           QString(), a}
            << QStringList{a};
    }

    void openDocumentsOpensEachDocumentOnce()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, opened);
        QCOMPARE(openDocEventHandler({EventId::OpenDocuments, items}), kEventNoError);
        // Checked with no wait in between: the handler has each document opened before it returns,
        // unlike the start dialog's choice, which is posted.
        QCOMPARE(m_Log->m_Opened, opened);
        // The last document stays pending because the log swallowed the event that would have let
        // the window deal with it.
        QCOMPARE(TestSupport::application()->m_PendingDocument, opened.last());
        // Nothing may follow from the event loop either, or a document would be opened twice.
        QVERIFY(TestSupport::staysTrueFor([&] { return m_Log->m_Opened == opened; }, 20));
    }

    void openDocumentsWithoutMainWindowKeepsTheDocument()
    {
        // Stands for a request that comes before there is a main window. The window itself lives
        // on, and the global is set back right after the call.
        mainFrame = nullptr;
        QCOMPARE(openDocEventHandler({EventId::OpenDocuments, {QStringLiteral("/a.opf")}}), kEventNoError);
        mainFrame = m_Frame;
        // With no window to tell, the path stays pending and no event is sent.
        QCOMPARE(TestSupport::application()->m_PendingDocument, QStringLiteral("/a.opf"));
        QVERIFY(m_Log->m_Opened.isEmpty());
    }

    void answerBringsTheWindowBack_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("lower case") << QStringList{QStringLiteral("showmaximized")} << kEventNoError << true;
        QTest::newRow("capitals") << QStringList{QStringLiteral("SHOWMaximized")} << kEventNoError << true;
        QTest::newRow("among other items")
            << QStringList{QStringLiteral("hello"), QStringLiteral("ShowMaximized")} << kEventNoError << true;
        // The word is compared without regard to case but as a whole, so the space makes it a
        // different text. The status is still no error, since an item was there.
        QTest::newRow("other text") << QStringList{QStringLiteral("show maximized")} << kEventNoError << false;
        // An empty list has a status of its own, which tells "nothing was sent" from "something
        // else was sent".
        QTest::newRow("no direct parameter") << QStringList() << kEventNoDirectParameter << false;
    }

    void answerBringsTheWindowBack()
    {
        QFETCH(QStringList, items);
        QFETCH(int, status);
        QFETCH(bool, maximised);
        // Starts minimised, so that a maximised state afterwards can only come from the handler.
        m_Frame->showMinimized();
        QCOMPARE(answerAppEventHandler({EventId::Answer, items}), status);
        QCOMPARE(bool(m_Frame->windowState() & Qt::WindowMaximized), maximised);
        // Holds in each row, because Qt counts a minimised window as visible.
        QCOMPARE(m_Frame->isVisible(), true);
        if (maximised)
            QCOMPARE(m_Frame->focusWidget(), m_Frame);
        QVERIFY(m_Log->m_Opened.isEmpty());
    }

    // The start dialog's choice becomes the pending document and the main
    // window is told to open it; leaving the dialog asks the program to end.
    void openApplicationRunsTheStartDialog_data()
    {
        // An empty answer column means that the dialog is left without a choice; it is the null
        // string that the test asks for further down.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("answer");
        QTest::newRow("sample album") << QStringLiteral("sample") << QStringLiteral("Sample Book");
        QTest::newRow("blank album") << QStringLiteral("blank") << QStringLiteral("New Book");
        QTest::newRow("album file") << QStringLiteral("file") << QStringLiteral("/albums/Léto.opf");
        QTest::newRow("browsed album file") << QStringLiteral("browse") << QStringLiteral("/albums/b.opf");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("/photos/2024");
        QTest::newRow("folder chooser cancelled, then sample") << QStringLiteral("folder cancelled")
                                                               << QStringLiteral("Sample Book");
        QTest::newRow("leaving declined, then sample") << QStringLiteral("stay") << QStringLiteral("Sample Book");
        QTest::newRow("leaving confirmed") << QStringLiteral("leave") << QString();
        QTest::newRow("close box, confirmed") << QStringLiteral("close box") << QString();
        QTest::newRow("escape") << QStringLiteral("escape") << QString();
    }

    void openApplicationRunsTheStartDialog()
    {
        QFETCH(QString, choice);
        QFETCH(QString, answer);
        CScriptedPrompter& prompter = TestSupport::prompter();
        bool stillOpenAfterFirstTry = false;
        bool fixedSize = false;
        bool modal = false;
        bool noParent = false;
        // Set up before the handler is called, because the handler does not return until the
        // dialog is closed. The findings go into flags that are checked afterwards: a failing
        // QVERIFY in here would only leave this function, with the dialog still open and the
        // handler still waiting.
        ModalDialogDriver<CSelectOpen> driver([&](CSelectOpen* dialog) {
            // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
            fixedSize = dialog->minimumSize() == dialog->maximumSize() && dialog->size() == dialog->minimumSize();
            modal = dialog->isModal();
            noParent = dialog->parentWidget() == nullptr;
            if (choice == QLatin1String("sample")) {
                dialog->radioButton4->setChecked(true);
            } else if (choice == QLatin1String("blank")) {
                dialog->radioButton2->setChecked(true);
            } else if (choice == QLatin1String("file")) {
                dialog->radioButton3->setChecked(true);
                dialog->comboBox2->setEditText(answer);
            } else if (choice == QLatin1String("browse")) {
                // The answer is queued before the click, as the click itself asks for the file.
                prompter.answerFile(answer);
                dialog->browseButton->click();
            } else if (choice == QLatin1String("folder")) {
                prompter.answerDirectory(answer);
                dialog->radioButton1->setChecked(true);
            } else if (choice == QLatin1String("folder cancelled")) {
                // No folder is queued, so the chooser comes back cancelled. OK must then leave the
                // dialog open; the sample album is chosen next, and the shared click on OK at the
                // end closes it.
                dialog->radioButton1->setChecked(true);
                dialog->okButton->click();
                stillOpenAfterFirstTry = dialog->isVisible();
                dialog->radioButton4->setChecked(true);
            } else if (choice == QLatin1String("stay")) {
                // Answering No keeps the dialog open, so this row goes on to a choice and ends
                // with OK like the others.
                prompter.answerButton(QStringLiteral("No"));
                dialog->closeButton->click();
                stillOpenAfterFirstTry = dialog->isVisible();
                dialog->radioButton4->setChecked(true);
            } else if (choice == QLatin1String("leave")) {
                prompter.answerButton(QStringLiteral("Yes"));
                dialog->closeButton->click();
                // The dialog has been left, so the click on OK below must not be reached. The
                // close box and Escape rows return for the same reason.
                return;
            } else if (choice == QLatin1String("close box")) {
                prompter.answerButton(QStringLiteral("Yes"));
                dialog->close();
                return;
            } else if (choice == QLatin1String("escape")) {
                // No button answer is queued for this row, and the question about leaving is not
                // among its checks.
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            dialog->okButton->click();
        });

        // Blocks in the dialog's own event loop, in which the driver makes the choice, and returns
        // once the dialog has closed.
        const int status = openAppEventHandler({EventId::OpenApplication, {}});
        QVERIFY(driver.seen());
        QVERIFY(fixedSize);
        QVERIFY(modal);
        QVERIFY(noParent);
        // The request carried no direct parameter.
        QCOMPARE(status, kEventNoDirectParameter);
        QVERIFY(!QApplication::activeModalWidget());

        if (choice == QLatin1String("folder cancelled") || choice == QLatin1String("stay"))
            QVERIFY(stillOpenAfterFirstTry);
        if (choice == QLatin1String("leave") || choice == QLatin1String("stay")
            || choice == QLatin1String("close box")) {
            QCOMPARE(prompter.calls().first().title, QStringLiteral("Information"));
            QCOMPARE(prompter.calls().first().text, QStringLiteral("Do you want to exit Brevado?"));
            QCOMPARE(prompter.calls().first().buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        }
        // Asks for null, not merely empty, which is how the table marks the rows that leave. The
        // request to end arrives through the event loop, and no document may be pending or opened.
        if (answer.isNull()) {
            QTRY_COMPARE_WITH_TIMEOUT(m_Log->m_EndRequests, 1, kTimeoutMs);
            QVERIFY(TestSupport::staysTrueFor([this] { return m_Log->m_Opened.isEmpty(); }, 20));
            QVERIFY(TestSupport::application()->m_PendingDocument.isEmpty());
            return;
        }
        // Already set when the handler returns, although the event that tells the window to open
        // it is still to come.
        QCOMPARE(TestSupport::application()->m_PendingDocument, answer);
        // Posted: the main window opens it once the handler has returned.
        QVERIFY(m_Log->m_Opened.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_Log->m_Opened, QStringList{answer}, kTimeoutMs);
        QCOMPARE(m_Log->m_EndRequests, 0);
    }

    void openApplicationAlsoReadsShowMaximized()
    {
        ModalDialogDriver<CSelectOpen> driver([](CSelectOpen* dialog) {
            dialog->radioButton2->setChecked(true);
            dialog->okButton->click();
        });
        // Starts from the normal state, so the maximised one must come from the item. With an item
        // present the status is no error, where an empty request gives kEventNoDirectParameter.
        m_Frame->showNormal();
        QCOMPARE(openAppEventHandler({EventId::OpenApplication, {QStringLiteral("ShowMaximized")}}), kEventNoError);
        QVERIFY(driver.seen());
        QVERIFY(m_Frame->windowState() & Qt::WindowMaximized);
        QTRY_COMPARE_WITH_TIMEOUT(m_Log->m_Opened, QStringList{QStringLiteral("New Book")}, kTimeoutMs);
    }

    // A later start without documents finds the program running with its
    // window: the window comes back from minimised as it was (maximised
    // here), raised and active, and no start dialog runs over it.
    void secondStartWithoutDocumentsBringsTheWindowForward()
    {
        const QString name = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/se-")
            + QString::number(QRandomGenerator::global()->generate(), 36);
        CSystemEventChannel running(name);
        running.InstallEventHandler(EventId::OpenApplication, &openAppEventHandler);
        QVERIFY2(running.Listen(), qPrintable(running.errorString()));
        // Rejects the start dialog should one appear after all, so the test would fail at its
        // check and not hang in a modal dialog.
        ModalDialogDriver<CSelectOpen> driver([](CSelectOpen* dialog) { dialog->reject(); }, 2000);
        // Maximised first and minimised after, so the window holds both states. Bringing it back
        // must drop only the minimised one.
        m_Frame->showMaximized();
        m_Frame->showMinimized();
        QVERIFY(m_Frame->isMinimized());

        std::atomic<bool> taken{false};
        // The hand-over blocks its thread until it is answered, and the answer comes from the
        // channel in this one. That is why it runs apart while the wait below turns the event
        // loop.
        QThread* start = QThread::create([&taken, name] { taken = CSystemEventChannel::HandOff(name, {}); });
        start->start();
        QVERIFY(QTest::qWaitFor([start] { return start->isFinished(); }, kTimeoutMs));
        start->wait();
        delete start;
        QVERIFY(taken);

        QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->isMinimized(), kTimeoutMs);
        QVERIFY(m_Frame->isVisible());
        QVERIFY(m_Frame->windowState() & Qt::WindowMaximized);
        // Watches a little longer, because a start dialog might be opened only later from the
        // event loop.
        QVERIFY(TestSupport::staysTrueFor([&] { return !driver.seen() && !QApplication::activeModalWidget(); }, 300));
        QVERIFY(m_Log->m_Opened.isEmpty());
        QCOMPARE(m_Log->m_EndRequests, 0);
    }

    // A start whose hand-over fails goes on to open a window of its own
    // instead of ending: the program on the socket does not answer, or has
    // no handler for the request.
    void secondStartWhoseHandOffFailsStartsOnItsOwn_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("no answer") << false;
        QTest::newRow("refused") << true;
    }

    void secondStartWhoseHandOffFailsStartsOnItsOwn()
    {
        QFETCH(bool, answers);
        // The probe looks for the running program under the default name, so a random one would
        // not be found.
        const QString name = CSystemEventChannel::DefaultServerName();
        QLocalServer silent;
        // Has no handler installed: if it listens, it can answer a request but not take it.
        CSystemEventChannel refusing(name);
        if (answers) {
            QVERIFY2(refusing.Listen(), qPrintable(refusing.errorString()));
        } else {
            // A socket file left under this name would make the plain server's listen fail.
            QLocalServer::removeServer(name);
            QVERIFY(silent.listen(name));
        }
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess process;
        PrepareEntryProbe(process, folder.path());
        process.start(EntryProbePath(), {QStringLiteral("/albums/a.opf")});
        QByteArray errors;
        const bool ownWindow = QTest::qWaitFor(
            [&] {
                // Each read empties the pipe, so the pieces are gathered; the line looked for may
                // arrive in two parts.
                errors += process.readAllStandardError();
                return errors.contains("start-up: main window") || process.state() == QProcess::NotRunning;
            },
            60000);
        // In the expected case the probe has its own window open and would go on running, so it is
        // ended here.
        process.kill();
        process.waitForFinished(10000);
        silent.close();
        // The wait also ends when the probe exits, so the line itself is asked for once more; the
        // next check makes sure the start tried the hand-over first and reported its failure.
        QVERIFY2(ownWindow && errors.contains("start-up: main window"), errors.constData());
        QVERIFY2(errors.contains("did not take this start's request"), errors.constData());
    }

    // A second start of the program, in a process of its own, hands its
    // documents to the running one over the user's socket and ends before
    // building anything.
    void secondStartHandsItsDocumentsOver()
    {
        const QString probe = EntryProbePath();
        QVERIFY2(QFileInfo::exists(probe), qPrintable(probe));
        CSystemEventChannel running(CSystemEventChannel::DefaultServerName());
        QList<Event> received;
        // Takes the place of the program's own handler and only notes the event, so no window is
        // involved.
        running.InstallEventHandler(EventId::OpenDocuments, [&received](const Event& event) {
            received << event;
            return kEventNoError;
        });
        QVERIFY2(running.Listen(), qPrintable(running.errorString()));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess process;
        const QString relative = QStringLiteral("Léto ěšč 😀.opf");
        // One path is relative, and the probe runs in a folder other than this process's, which
        // makes the result depend on where it is resolved.
        QVERIFY2(RunEntryProbeServing(process, {relative, QStringLiteral("/albums/b.opf")}, folder.path()),
                 "the second start did not end");
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(errors));
        // This line would show that the second start had gone on to build a window instead of
        // ending after the hand-over.
        QVERIFY2(!errors.contains(QLatin1String("start-up: main window")), qPrintable(errors));

        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kTimeoutMs);
        // Resolved against the probe's folder: the second start has to make its paths absolute
        // before it sends them, since the running program does not know that folder.
        const QString expected = QDir(folder.path()).absoluteFilePath(relative);
        QCOMPARE(received.at(0).m_Items, (QStringList{expected, QStringLiteral("/albums/b.opf")}));
    }

private:
    // Made in init and deleted in cleanup, as is the log, so no test sees the window or the events
    // of another.
    CMainFrame* m_Frame = nullptr;
    EventLog* m_Log = nullptr;
    // The application's setting as found before the first test, put back after the last.
    bool m_QuitOnLastWindowClosed = true;
};

BREVADO_TEST_CLASS(TstSystemEvents)

#include "tst_systemevents.moc"
