/*
 * Checks how programs, web addresses and local files are started, without starting anything on the
 * machine. Before each test a recording launcher and a recording opener are put in place of the
 * current ones, and afterwards those are put back. The tests call the launching functions, then
 * read from the recorders what was started, opened or looked up, next to the status returned.
 * Switches on the recorders make a start or an opening fail, so the failure statuses can be
 * reached too.
 */
#include "testsupport/Files.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/RecordingOpener.h"
#include "testsupport/TestSupport.h"

#include <QTemporaryDir>
#include <QUrl>

#include "Kernel/CHyperLink.h"
#include "Kernel/Launching.h"
#include "Kernel/platform/IProgramLauncher.h"
#include "Kernel/platform/IUrlOpener.h"

namespace {

const unsigned long kDiscwright = CreatorCode("DSCW");

// Returns the full path of the new file, or a null string when writing failed, so callers test the
// result for emptiness before using it.
QString MakeFile(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    return TestSupport::writeFile(path, "<html></html>") ? path : QString();
}

} // namespace

class TstLaunching : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // One test object serves all the test functions, and init runs again for each data row.
        // Fresh recorders therefore wipe the recorded calls as well as switches such as m_Starts
        // and m_Opens that an earlier test turned off.
        m_Launcher = RecordingLauncher();
        m_Opener = RecordingOpener();
        m_Launcher.m_Programs.insert(QStringLiteral("discwright"), QStringLiteral("/opt/bin/discwright"));
        // The setter hands back the launcher it replaces, which is kept so that cleanup can
        // restore it.
        m_PreviousLauncher = SetLauncher(&m_Launcher);
        m_PreviousOpener = SetUrlOpener(&m_Opener);
    }

    void cleanup()
    {
        // Runs after a failed test as well, so a failure does not leave the recorders registered
        // for whatever comes next.
        SetLauncher(m_PreviousLauncher);
        SetUrlOpener(m_PreviousOpener);
    }

    void creatorCodes()
    {
        // The first character lands in the highest byte: D, S, C, W are 0x44, 0x53, 0x43, 0x57. In
        // "Duv " the trailing space counts as the fourth character and gives the final 0x20.
        QCOMPARE(kDiscwright, 0x44534357UL);
        QCOMPARE(CreatorCode("Duv "), 0x44757620UL);
        QCOMPARE(ProgramNameForCreator(kDiscwright), QStringLiteral("discwright"));
        QVERIFY(ProgramNameForCreator(CreatorCode("ABCD")).isEmpty());
    }

    // The argument reaches the program as one argument, whole, never through
    // a shell; one byte over the limit is refused rather than cut.
    void launchAppHandsTheArgumentWhole_data()
    {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<int>("status");
        // 1023 bytes is the longest argument accepted; this row and the next pin both sides of
        // that boundary.
        QTest::newRow("1023 bytes") << QByteArray(1023, 'a') << kLaunchNoError;
        QTest::newRow("1024 bytes") << QByteArray(1024, 'a') << kLaunchParameterError;
        QTest::newRow("shell characters stay text") << QByteArray("x; rm -rf ~ $(id) `id` | cat") << kLaunchNoError;
        // The CD command writes one byte per character, its separators too;
        // no byte may come out re-encoded.
        QTest::newRow("bytes beyond ASCII") << QByteArray("\x9d" "7 \x9d" " /m\xe9" "dia\x9d") << kLaunchNoError;
        // An empty argument still has to arrive as a list holding one empty entry, not as an empty
        // list.
        QTest::newRow("empty") << QByteArray("") << kLaunchNoError;
    }

    void launchAppHandsTheArgumentWhole()
    {
        QFETCH(QByteArray, argument);
        QFETCH(int, status);
        // The expected warning must be announced before the call that prints it. QtTest also fails
        // the test if the announced message never comes, so this checks the warning and does not
        // merely silence it.
        if (status != kLaunchNoError)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused to start .*discwright")));
        QCOMPARE(LaunchApp(kDiscwright, argument.constData()), status);
        if (status != kLaunchNoError) {
            QVERIFY(m_Launcher.m_Started.isEmpty());
            return;
        }
        QCOMPARE(m_Launcher.m_Started.size(), 1);
        QCOMPARE(m_Launcher.m_Started.at(0).program, QStringLiteral("/opt/bin/discwright"));
        QCOMPARE(m_Launcher.m_Started.at(0).arguments, QList<QByteArray>{argument});
    }

    void launchAppNeedsTheProgram()
    {
        m_Launcher.m_Programs.clear();
        QVERIFY(!AppInstalled(kDiscwright));
        QCOMPARE(LaunchApp(kDiscwright, "x"), kLaunchAppNotFound);
        // An unknown creator code is looked up nowhere.
        m_Launcher.m_Looked.clear();
        QCOMPARE(LaunchApp(CreatorCode("ABCD"), "x"), kLaunchAppNotFound);
        // The record of lookups was cleared just before the call, so an entry here could only come
        // from the unknown code.
        QVERIFY(m_Launcher.m_Looked.isEmpty());
        QVERIFY(m_Launcher.m_Started.isEmpty());

        // The path differs from the one set in init, so the checks below pass only if the
        // launcher's present answer is used.
        m_Launcher.m_Programs.insert(QStringLiteral("discwright"), QStringLiteral("/usr/bin/discwright"));
        QVERIFY(AppInstalled(kDiscwright));
        QString program;
        QCOMPARE(FindAppToLaunch(&program, kDiscwright), kLaunchNoError);
        QCOMPARE(program, QStringLiteral("/usr/bin/discwright"));

        // The help pages' browser is the desktop's opener, found the same way.
        QCOMPARE(FindIE(&program), kLaunchAppNotFound);
        m_Launcher.m_Programs.insert(QStringLiteral("xdg-open"), QStringLiteral("/usr/bin/xdg-open"));
        QCOMPARE(FindIE(&program), kLaunchNoError);
        QCOMPARE(program, QStringLiteral("/usr/bin/xdg-open"));

        // The program is still found but its start now fails, which must give kLaunchFailed and
        // not kLaunchAppNotFound.
        m_Launcher.m_Starts = false;
        QTest::ignoreMessage(QtWarningMsg, "could not start /usr/bin/discwright");
        QCOMPARE(LaunchApp(kDiscwright, "x"), kLaunchFailed);
    }

    void openUrl_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QUrl>("expected");
        // An empty expected address marks a row where nothing may be opened. Here the space in the
        // path must come out as %20, with the query kept.
        QTest::newRow("web page") << QStringLiteral("https://example.org/a b?x=1")
                                  << QUrl(QStringLiteral("https://example.org/a%20b?x=1"));
        QTest::newRow("address without scheme") << QStringLiteral("www.example.org")
                                                << QUrl(QStringLiteral("http://www.example.org"));
        QTest::newRow("never set") << QString() << QUrl();
        QTest::newRow("local file refused") << QStringLiteral("file:///usr/bin/env") << QUrl();
        QTest::newRow("local path refused") << QStringLiteral("/usr/share/applications/x.desktop") << QUrl();
        QTest::newRow("script refused") << QStringLiteral("javascript:alert(1)") << QUrl();
    }

    void openUrl()
    {
        QFETCH(QString, address);
        QFETCH(QUrl, expected);
        // A warning is expected only when a non-empty address is refused; the row that was never
        // set announces none.
        if (expected.isEmpty() && !address.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("not a web address: ") + address));
        // With false the text is taken as a web address, so a plain path is refused;
        // localFilesOpenThroughTheDesktop passes true to open a path.
        OpenUrl(address, false);
        if (expected.isEmpty()) {
            QVERIFY(m_Opener.m_Opened.isEmpty());
            return;
        }
        QCOMPARE(m_Opener.m_Opened, QList<QUrl>{expected});
    }

    // Local files go to the desktop as file addresses, Unicode intact.
    void localFilesOpenThroughTheDesktop()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The '#' matters as much as the Unicode: parsed as address text, it would start a
        // fragment and cut the file name short.
        const QString page = MakeFile(dir, QStringLiteral("Nápověda 😀 #1.htm"));
        const QString other = MakeFile(dir, QStringLiteral("b.htm"));
        QVERIFY(!page.isEmpty() && !other.isEmpty());

        OpenUrl(page, true);
        QCOMPARE(m_Opener.m_Opened.size(), 1);
        QVERIFY(m_Opener.m_Opened.at(0).isLocalFile());
        QCOMPARE(m_Opener.m_Opened.at(0).toLocalFile(), page);

        QCOMPARE(LaunchIE(page), kLaunchNoError);
        QCOMPARE(m_Opener.m_Opened.size(), 2);
        QCOMPARE(m_Opener.m_Opened.at(1).toLocalFile(), page);

        m_Opener.m_Opened.clear();
        // The file given twice must be opened twice, and in the order given.
        QCOMPARE(FinderLaunch({other, page, other}), kLaunchNoError);
        QCOMPARE(m_Opener.m_Opened,
                 (QList<QUrl>{QUrl::fromLocalFile(other), QUrl::fromLocalFile(page), QUrl::fromLocalFile(other)}));

        m_Opener.m_Opens = false;
        QCOMPARE(LaunchIE(page), kLaunchFailed);
    }

    void missingFilesOpenNothing()
    {
        const QString missing = QStringLiteral("/nonexistent/help/page.htm");
        QCOMPARE(LaunchIE(missing), kLaunchFileNotFound);
        // OpenUrl reports no status here, so its case is checked by the empty record at the end.
        OpenUrl(missing, true);
        // An empty list is a parameter error, while a list naming a missing file reports the file
        // as not found.
        QCOMPARE(FinderLaunch({}), kLaunchParameterError);
        QCOMPARE(FinderLaunch({missing}), kLaunchFileNotFound);
        QVERIFY(m_Opener.m_Opened.isEmpty());
        QVERIFY(m_Launcher.m_Started.isEmpty());
    }

    void launchTheDocumentAsksTheMapping()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString page = MakeFile(dir, QStringLiteral("p.htm"));
        s_Proposed = 0;
        // The lambda captures nothing and so cannot reach the test object's members; that is why
        // the proposed code goes into a static. It then lets IEMapCreator fill in the creator.
        auto mapping = [](const QString&, unsigned long proposed, unsigned long* creator) {
            s_Proposed = proposed;
            IEMapCreator(QString(), proposed, creator);
        };
        QCOMPARE(LaunchTheDocument(page, mapping, QStringLiteral("/usr/bin/viewer")), kLaunchNoError);
        QCOMPARE(s_Proposed, CreatorCode("????"));
        QCOMPARE(m_Launcher.m_Started.size(), 1);
        // The path is expected as bytes in the encoding used for file names, as a single argument.
        QCOMPARE(m_Launcher.m_Started.at(0).arguments, QList<QByteArray>{QFile::encodeName(page)});
        unsigned long creator = 0;
        // Even with 0 proposed, the mapping answers MSIE for the page.
        IEMapCreator(page, 0, &creator);
        QCOMPARE(creator, CreatorCode("MSIE"));
    }

    // Every mouse button opens the link's address; the press stays the label's.
    void hyperLinkOpensItsAddress_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("address");
        QTest::newRow("left") << Qt::LeftButton << QStringLiteral("https://example.org/");
        QTest::newRow("right") << Qt::RightButton << QStringLiteral("https://example.org/");
        QTest::newRow("no address") << Qt::LeftButton << QString();
    }

    void hyperLinkOpensItsAddress()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, address);
        CHyperLink link(nullptr, "link");
        QCOMPARE(link.objectName(), QStringLiteral("link"));
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(link.url().isEmpty());
        if (!address.isNull())
            link.setUrl(address);
        // Only a press is sent, without a release, so the address has to open on the press itself.
        QTest::mousePress(&link, button);
        if (address.isEmpty())
            QVERIFY(m_Opener.m_Opened.isEmpty());
        else
            QCOMPARE(m_Opener.m_Opened, QList<QUrl>{QUrl(address)});
    }

private:
    static unsigned long s_Proposed;
    RecordingLauncher m_Launcher;
    RecordingOpener m_Opener;
    // Held from init to cleanup only and never deleted here.
    IProgramLauncher* m_PreviousLauncher = nullptr;
    IUrlOpener* m_PreviousOpener = nullptr;
};

unsigned long TstLaunching::s_Proposed = 0;

BREVADO_TEST_CLASS(TstLaunching)

#include "tst_launching.moc"
