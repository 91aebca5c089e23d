/*
 * Builds a new CSelectOpen in each test and checks its child widgets and its answer directly,
 * without running the dialog's own event loop. The recent albums travel from m_Window, which
 * init() installs as the application's main widget, so a test fills m_Recent before it constructs
 * the dialog. File choices and opened pages go through a scripted prompter and a recording opener
 * instead of the desktop. The tests look for System/tips.txt and the help page under the current
 * directory, so the run has to start where System lies.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>
#include <QtTest>

#include "Kernel/CApplication.h"
#include "Kernel/platform/IUrlOpener.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/PlainHost.h"
#include "testsupport/RecordingOpener.h"
#include "testsupport/TestSupport.h"
#include "tools/CSelectOpen.h"

namespace {

CApplication* Application()
{
    // Yields null unless the running application object is a CApplication; init() and cleanup()
    // use the result directly, so these tests must run under that class.
    return qobject_cast<CApplication*>(QCoreApplication::instance());
}

// The main window as the start dialog sees it: a widget whose recent albums
// it reads.
class RecentWindow : public QWidget, public PlainHost
{
public:
    QStringList RecentAlbums() const override { return m_Recent; }

    QStringList m_Recent;
};

} // namespace

// The start dialog's own form: its places, its tips column and the albums it
// offers. What its answers open is tested with the open-application event.
class TstStartDialog : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and again for each data row. The window and the
    // prompter outlive a single test, so without clearing them one test's albums or answers would
    // reach the next.
    void init()
    {
        TestSupport::prompter().reset();
        Application()->setMainWidget(&m_Window);
        m_Window.m_Recent.clear();
    }

    // Runs after a failed check too, so the application doesn't keep pointing at m_Window once the
    // tests are over.
    void cleanup() { Application()->setMainWidget(nullptr); }

    void theFormStandsAtItsPlaces()
    {
        CSelectOpen dialog(nullptr, nullptr, true);
        QCOMPARE(dialog.objectName(), QStringLiteral("Brevado"));
        QCOMPARE(dialog.size(), QSize(628, 441));
        QCOMPARE(dialog.textEdit1->geometry(), QRect(10, 10, 220, 380));
        QCOMPARE(dialog.line1->geometry(), QRect(230, 0, 20, 440));
        QCOMPARE(dialog.buttonGroup1->geometry(), QRect(260, 10, 360, 170));
        QCOMPARE(dialog.groupBox1->geometry(), QRect(260, 190, 360, 200));
        QCOMPARE(dialog.checkBox1->geometry(), QRect(260, 400, 77, 20));
        QCOMPARE(dialog.moreTips->geometry(), QRect(110, 400, 100, 35));
        QCOMPARE(dialog.okButton->geometry(), QRect(370, 400, 100, 35));
        QCOMPARE(dialog.closeButton->geometry(), QRect(490, 400, 100, 35));
        QVERIFY(dialog.checkBox1->isChecked());
        QCOMPARE(dialog.textEdit1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(dialog.buttonGroup1->title(), QStringLiteral("Create a new Turnella"));
        QCOMPARE(dialog.textLabel1->text(), QStringLiteral("(This will import image files from\n the folder into the Turnella)"));
        QCOMPARE(dialog.textLabel2_2->text(), QStringLiteral("(This will create a blank Turnella. \nYou can insert image files later)"));
        for (const QLabel* picture : {dialog.pixmapLabel1, dialog.pixmapLabel2, dialog.pixmapLabel2_2, dialog.pixmapLabel2_2_2}) {
            QCOMPARE(picture->size(), QSize(40, 40));
            QVERIFY(!picture->pixmap().isNull());
        }
        // The generated tips, as they stand in their file.
        const QString tips = QString::fromUtf8(TestSupport::readFile(QStringLiteral("System/tips.txt")));
        // Without this check, an unreadable file and an empty box would compare as equal.
        QVERIFY(!tips.isEmpty());
        QCOMPARE(dialog.textEdit1->toPlainText().trimmed(), tips.trimmed());
    }

    void missingTipsLeaveTheBoxEmpty()
    {
        const QString tips = QDir::currentPath() + QStringLiteral("/System/tips.txt");
        const QString aside = tips + QStringLiteral(".aside");
        QVERIFY(QFile::rename(tips, aside));
        CSelectOpen dialog(nullptr, nullptr, true);
        // The file goes back before the box is checked, because a failing QVERIFY returns at once
        // and would leave later tests without their tips. The dialog has to be constructed between
        // the two renames.
        QVERIFY(QFile::rename(aside, tips));
        QVERIFY(dialog.textEdit1->toPlainText().isEmpty());
    }

    void theRecentAlbumsAreOffered_data()
    {
        QTest::addColumn<QStringList>("recent");
        QTest::newRow("none") << QStringList();
        QTest::newRow("two") << QStringList{QStringLiteral("/albums/latest.opf"), QStringLiteral("/albums/older.opf")};
    }

    void theRecentAlbumsAreOffered()
    {
        QFETCH(QStringList, recent);
        m_Window.m_Recent = recent;
        CSelectOpen dialog(nullptr, nullptr, true);
        QCOMPARE(dialog.comboBox2->count(), recent.size());
        // value(0) gives an empty string for an empty list, so the same line serves both rows;
        // first() is used only after the empty row has returned.
        QCOMPARE(dialog.comboBox2->currentText(), recent.value(0));
        QCOMPARE(dialog.radioButton3->isChecked(), !recent.isEmpty());
        QCOMPARE(dialog.radioButton4->isChecked(), recent.isEmpty());
        QCOMPARE(dialog.okButton->isDefault(), !recent.isEmpty());
        QCOMPARE(dialog.browseButton->isDefault(), recent.isEmpty());
        // Return presses the default: OK answers the latest album, Browse
        // asks for one.
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Return);
        if (recent.isEmpty()) {
            QCOMPARE(TestSupport::prompter().lastCall().title, QStringLiteral("Choose a file"));
            QVERIFY(dialog.isVisible());
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_Answer, recent.first());
    }

    void browseAppendsAListedFileAgain()
    {
        m_Window.m_Recent = {QStringLiteral("/albums/a.opf"), QStringLiteral("/albums/b.opf")};
        CSelectOpen dialog(nullptr, nullptr, true);
        // Moves the choice away from radioButton3, which starts checked when there are recent
        // albums, so the later check proves that browsing selects it again.
        dialog.radioButton2->setChecked(true);
        TestSupport::prompter().answerFile(QStringLiteral("/albums/a.opf"));
        dialog.browseButton->click();
        QCOMPARE(dialog.comboBox2->count(), 3);
        // Two albums are listed at first; the chosen a.opf is appended as a third entry and made
        // current at index 2, although index 0 holds the same path.
        QCOMPARE(dialog.comboBox2->currentIndex(), 2);
        QCOMPARE(dialog.comboBox2->currentText(), QStringLiteral("/albums/a.opf"));
        QVERIFY(dialog.radioButton3->isChecked());
        // A cancelled chooser changes nothing.
        dialog.browseButton->click();
        QCOMPARE(dialog.comboBox2->count(), 3);
    }

    void anEmptyAlbumTextIsAnsweredAsItIs()
    {
        m_Window.m_Recent = {QStringLiteral("/albums/a.opf")};
        CSelectOpen dialog(nullptr, nullptr, true);
        // Clears only the edit text; a.opf stays in the list. The empty answer therefore shows
        // that OK takes the typed text, not the current entry.
        dialog.comboBox2->setEditText(QString());
        dialog.okButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_Answer, QString());
    }

    void showTipsNarrowsAndWidensAboutTheMiddle()
    {
        CSelectOpen dialog(nullptr, nullptr, true);
        // A fixed size clamps a plain resize, so reaching 388 wide shows that the toggle moves the
        // size limits as well.
        dialog.setFixedSize(dialog.size());
        dialog.show();
        dialog.move(300, 200);
        // Read back instead of assuming (300, 200), since move() counts the window frame and
        // geometry() leaves it out.
        const QPoint at = dialog.geometry().topLeft();
        dialog.checkBox1->setChecked(false);
        // The left edge moves by half the difference between the two toggled widths: (624 - 388) /
        // 2 = 118. The controls shift left by 240, as from 260 to 20.
        QCOMPARE(dialog.geometry(), QRect(at + QPoint(118, 0), QSize(388, 441)));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(dialog.textEdit1->isHidden() && dialog.line1->isHidden() && dialog.moreTips->isHidden());
        QCOMPARE(dialog.buttonGroup1->pos(), QPoint(20, 10));
        QCOMPARE(dialog.groupBox1->pos(), QPoint(20, 190));
        QCOMPARE(dialog.checkBox1->pos(), QPoint(20, 400));
        QCOMPARE(dialog.okButton->pos(), QPoint(130, 400));
        QCOMPARE(dialog.closeButton->pos(), QPoint(250, 400));
        dialog.checkBox1->setChecked(true);
        // Widening returns the left edge to where it began, while the width goes from 628 through
        // 388 to 624.
        QCOMPARE(dialog.geometry(), QRect(at, QSize(624, 441)));
        QVERIFY(dialog.textEdit1->isVisible() && dialog.line1->isVisible() && dialog.moreTips->isVisible());
        QCOMPARE(dialog.buttonGroup1->pos(), QPoint(260, 10));
        QCOMPARE(dialog.closeButton->pos(), QPoint(490, 400));
    }

    void moreTipsOpensTheHelpPage()
    {
        RecordingOpener opener;
        IUrlOpener* before = SetUrlOpener(&opener);
        CSelectOpen dialog(nullptr, nullptr, true);
        dialog.moreTips->click();
        // Put back before the checks, as a failing one returns early and would leave the global
        // opener pointing at a destroyed local.
        SetUrlOpener(before);
        const QString page = QDir::currentPath() + QStringLiteral("/System/Help/Creating_A_Turnella.htm");
        // Comparing URLs alone would pass even if the page were absent from disk.
        QVERIFY(QFileInfo(page).isFile());
        QCOMPARE(opener.m_Opened, QList<QUrl>{QUrl::fromLocalFile(page)});
    }

private:
    // Being a widget, it needs the application object to exist before this test object is created.
    RecentWindow m_Window;
};

BREVADO_TEST_CLASS(TstStartDialog)

#include "tst_startdialog.moc"
