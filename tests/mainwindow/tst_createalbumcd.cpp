/*
 * Drives the album CD options dialog with scripted answers and compares what it shows, what it
 * returns and what it leaves on disk. A test puts options and recent files in place, queues the
 * file or folder choosers' answers, then passes Run one act for each showing it expects. DWRLanuch
 * triggers those acts, which click widgets, note the state as strings and return the dialog's
 * result. The dialog is gone when Run returns, so checks work on copies taken inside the acts, on
 * the recorded prompter calls and on the files. The options files and the settings store outlast a
 * dialog, so they are wiped around each test.
 */
#include "MainWindowFixture.h"

#include <functional>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTextEdit>
#include <QUrl>

#include "Kernel/ConfigFile.h"
#include "Kernel/platform/IUrlOpener.h"
#include "mainwindow/frmCreateAlbumCD.h"
#include "testsupport/RecordingOpener.h"

namespace {

using Act = std::function<int(frmCreateAlbumCD&)>;

// Compared byte for byte, so the key order, the lower-case values and the CRLF line ends are part
// of what is expected. It also serves as a ready-made input file where a test needs to see that
// nothing was rewritten.
const QByteArray kAllOn = "[Options]\r\nshowtips=true\r\nCreateNew=true\r\nNewCDSingle=true\r\nNewCDExport=true\r\n"
                          "OpenCDExport=true\r\n";

// The user's options, in the sandboxed settings folder.
QString OptionsFile()
{
    // The variable is read on each call and must be set by then: unset, it reads as an empty
    // string and the path would start at the root of the file system.
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/RedurarUzove/DiscwrightConfig.ini");
}

// The copy that comes with the program, in its folder.
QString ProgramOptionsFile()
{
    // Resolved against the working directory at the time of the call, so a test that changed that
    // directory would look for the file elsewhere.
    return QDir::currentPath() + QStringLiteral("/System/DiscwrightConfig.ini");
}

// Replaces the whole stored list, with the newest file last. The dialog lists it the other way
// round: storing a, b, c shows c, b, a. Other QSettings objects of this process see the new value
// at once, so a dialog built straight afterwards finds it.
void StoreRecent(const QStringList& files)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Discwright"));
    store.setValue(QStringLiteral("Discwrightrecentfiles"), files);
}

// Uses a fresh QSettings object, so it sees what the dialog may have written through its own. A
// missing key gives an empty list.
QStringList StoredRecent()
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Discwright"));
    return store.value(QStringLiteral("Discwrightrecentfiles")).toStringList();
}

// A control as the user sees it: its name, "on" or "off" when it can be
// checked, and "disabled" when it cannot be used.
QString Described(const QAbstractButton* button)
{
    // The parts come in a fixed order that the expected strings rely on: a checked box that cannot
    // be used gives "chkCurrentAlbum on disabled", while a usable push button gives just
    // "btnBrowse".
    QString text = button->objectName();
    if (button->isCheckable())
        text += button->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off");
    return button->isEnabled() ? text : text + QStringLiteral(" disabled");
}

// Gives the name, the items in brackets and the current text. For an empty, disabled list this is
// "cmbExistingAlbum []  disabled" with two spaces, one before the empty current text and one from
// the suffix. The three values go in through a single arg call, so a percent sign in a path is not
// taken for a placeholder.
QString DescribedList(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    const QString text = QStringLiteral("%1 [%2] %3").arg(list->objectName(), items.join(QStringLiteral(", ")),
                                                          list->currentText());
    return list->isEnabled() ? text : text + QStringLiteral(" disabled");
}

// The order is fixed because tests pick entries by position: 1 to 3 are the new CD's choices, 7 is
// chkShowTips and the list comes last at 8. A control added in the middle would shift those
// positions.
QStringList Controls(const frmCreateAlbumCD& dialog)
{
    const QList<const QAbstractButton*> buttons{dialog.rbNewAlbum,      dialog.rbSingleAlbum,   dialog.rbMultiAlbum,
                                                dialog.chkCurrentAlbum, dialog.rbExistingAlbum, dialog.chkCurrentAlbum_2,
                                                dialog.btnBrowse,       dialog.chkShowTips};
    QStringList controls;
    for (const QAbstractButton* button : buttons)
        controls << Described(button);
    controls << DescribedList(dialog.cmbExistingAlbum);
    return controls;
}

// Uses click(), which runs the connected slots before it returns and does nothing on a disabled
// button, so a test has to enable a control first, as a user would. A wrong name fails the test,
// but QVERIFY2 leaves just this helper and the calling act runs on.
void Click(frmCreateAlbumCD& dialog, const QString& name)
{
    auto* button = dialog.findChild<QAbstractButton*>(name);
    QVERIFY2(button != nullptr, qPrintable(name));
    button->click();
}

// The result is read after the click has been handled. If OK leaves the dialog open, the result is
// still the Rejected that Run set before the act, which is how a test tells a refused OK from an
// accepted one.
int PressOk(frmCreateAlbumCD& dialog)
{
    dialog.btnOk->click();
    return dialog.result();
}

int PressClose(frmCreateAlbumCD& dialog)
{
    dialog.btnClose->click();
    return dialog.result();
}

// Keeps the order in which the calls were made, so first() is the earliest of its kind. Callers
// compare the size before they use first(), since a failed QCOMPARE returns from the test and an
// empty list has no first entry.
QList<CScriptedPrompter::Call> CallsOf(CScriptedPrompter::Kind kind)
{
    QList<CScriptedPrompter::Call> found;
    for (const CScriptedPrompter::Call& call : TestSupport::prompter().calls()) {
        if (call.kind == kind)
            found << call;
    }
    return found;
}

} // namespace

// The album CD options dialog, run as the Create Album CD command runs it:
// made over a real main window, answered through the prompter as a user
// works it, its options kept in the sandboxed settings folder (the working
// folder's System/ standing for the program's folder) and the CD program's
// recent files in the sandboxed settings store.
class TestCreateAlbumCD : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Runs DWRLanuch with one act for each time the dialog is shown; each
    // starts, as a shown dialog does, with no result yet.
    bool Run(const QList<Act>& acts, QString& answer)
    {
        // Answers are queued in the order of the showings, before the dialog exists. The act is
        // captured by value because the queued answer is used after this loop has ended.
        for (const Act& act : acts) {
            TestSupport::prompter().answerForm("frmCreateAlbumCD", [act](QDialog& form) {
                // A dialog that comes back after an accepted OK still carries Accepted. Without
                // this reset, a later OK that kept the dialog open would read as accepted too.
                form.setResult(QDialog::Rejected);
                return act(static_cast<frmCreateAlbumCD&>(form));
            });
        }
        // The stored options are already read while the dialog is built, so a test has to write
        // its options file before it calls Run.
        frmCreateAlbumCD dialog(m_Frame);
        return dialog.DWRLanuch(answer);
    }

    // With made set to false the path is returned but no file is written, which gives a test the
    // name of a CD file that is not there.
    QString File(const QString& name, bool made = true)
    {
        const QString path = m_Dir->filePath(name);
        if (made)
            TestSupport::writeFile(path, "CD");
        return path;
    }

    // May be called when the folder is there already, since mkpath succeeds then as well.
    QString CDFolder()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("CD"));
        QDir().mkpath(folder);
        return folder;
    }

    // Files that are not there are no obstacle: the removal just returns false. A read-only
    // program copy can go as well, since on Unix removing a file depends on the rights of its
    // folder. The whole settings store is emptied, not just the recent files.
    static void Forget()
    {
        QFile::remove(OptionsFile());
        QFile::remove(ProgramOptionsFile());
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Discwright"));
        store.clear();
    }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    // Qt Test calls this before each data row too, so a row does not start with the files or
    // recent list of the row before it.
    void init()
    {
        SetUp();
        Forget();
    }
    // Runs after a failed test as well, so files left by a test that returned early do not reach
    // the next one.
    void cleanup()
    {
        Forget();
        TearDown();
    }

    // No options file, no recent CD files: a new single-album CD with the
    // current album, tips shown; OK asks for the CD's folder and the options
    // are written, all on, in their order.
    void firstRunMakesASingleAlbumCD()
    {
        const QString folder = CDFolder();
        TestSupport::prompter().answerDirectory(folder);
        QStringList controls;
        QSize size;
        QString title;
        QString tips;
        bool tipsShown = false;
        bool pictures = false;
        // A starting value that DWRLanuch would not produce shows whether the answer was written:
        // here it has to be replaced, while the tests that close the dialog expect to find it
        // again.
        QString answer = QStringLiteral("unchanged");
        QVERIFY(Run({[&](frmCreateAlbumCD& dialog) {
                        controls = Controls(dialog);
                        size = dialog.size();
                        title = dialog.windowTitle() + QLatin1Char('/') + dialog.objectName();
                        tips = dialog.txtTips->toPlainText();
                        // Asks isHidden() and not isVisible(), because a child of a dialog that is
                        // not on the screen is never visible, even when nothing has hidden it.
                        tipsShown = !dialog.txtTips->isHidden() && !dialog.btnMoreTips->isHidden();
                        // Pixmaps are compared as images, by their content. The null test is
                        // needed because two null images compare equal, so pictures that were not
                        // loaded at all would otherwise pass.
                        pictures = dialog.pixNewAlbum->pixmap().toImage()
                                       == g_intImageList.value(QStringLiteral("New_Active")).toImage()
                                   && dialog.pixExistingAlbum->pixmap().toImage()
                                          == g_intImageList.value(QStringLiteral("Folder_Active")).toImage()
                                   && !dialog.pixNewAlbum->pixmap().isNull();
                        return PressOk(dialog);
                    }},
                    answer));

        // With a single album chosen, the current album's box is on and locked. While a new CD is
        // chosen, the box, the list and the Browse button of the existing CD are disabled, though
        // that box keeps its own state.
        QCOMPARE(controls, QStringList({QStringLiteral("rbNewAlbum on"), QStringLiteral("rbSingleAlbum on"),
                                        QStringLiteral("rbMultiAlbum off"),
                                        QStringLiteral("chkCurrentAlbum on disabled"),
                                        QStringLiteral("rbExistingAlbum off"),
                                        QStringLiteral("chkCurrentAlbum_2 on disabled"),
                                        QStringLiteral("btnBrowse disabled"), QStringLiteral("chkShowTips on"),
                                        QStringLiteral("cmbExistingAlbum []  disabled")}));
        QCOMPARE(size, QSize(565, 351));
        QCOMPARE(title, QStringLiteral("Create Album CD/frmCreateAlbumCD"));
        QVERIFY(tipsShown);
        QVERIFY(pictures);
        // The file must not be empty, or a missing tips file would match an empty tips pane.
        const QByteArray tipsFile = TestSupport::readFile(QStringLiteral("System/CreateCDTips.txt"));
        QVERIFY(!tipsFile.isEmpty());
        QCOMPARE(tips, QString::fromUtf8(tipsFile));

        // The answer is one string made of the mode number, a space and the path. Mode 6 is a new
        // CD with a single album.
        QCOMPARE(answer, QStringLiteral("6 ") + folder);
        const QList<CScriptedPrompter::Call> chooser = CallsOf(CScriptedPrompter::Kind::Directory);
        QCOMPARE(chooser.size(), 1);
        QCOMPARE(chooser.first().title, QStringLiteral("Select a New Album CD Folder"));
        QCOMPARE(TestSupport::readFile(OptionsFile()), kAllOn);
    }

    // The choices go to the user's settings folder, never into the program's
    // folder: the first read starts the user's copy from the program
    // folder's, OK stores the choices there, and the next dialog has them.
    void choicesAreKeptInTheUserSettingsFolder()
    {
        // Two values differ from the defaults of a first run: showtips and NewCDSingle are false.
        // Finding the tips off and multiple albums on therefore proves that this file was read.
        const QByteArray shipped = "[Options]\r\nshowtips=false\r\nCreateNew=true\r\nNewCDSingle=false\r\n"
                                   "NewCDExport=true\r\nOpenCDExport=true\r\n";
        // The file is written first and made read-only afterwards. Since QFile::copy hands on the
        // permissions of its source, the later store on OK also shows that the user's copy can be
        // written although the original cannot.
        QVERIFY(TestSupport::writeFile(ProgramOptionsFile(), shipped));
        // Installed for everyone, the program's folder is not the user's.
        QVERIFY(QFile::setPermissions(ProgramOptionsFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QString folder = CDFolder();
        TestSupport::prompter().answerDirectory(folder);
        QStringList controls;
        QByteArray seeded;
        QString answer;
        QVERIFY(Run({[&](frmCreateAlbumCD& dialog) {
                        controls = Controls(dialog);
                        // Read before any click, so these are the bytes that were there when the
                        // dialog appeared, not something that OK stored.
                        seeded = TestSupport::readFile(OptionsFile());
                        // The tips go from off to on and the current album from on to off; its box
                        // can be clicked because multiple albums were restored. This gives mode 9
                        // and, in the file, showtips=true and NewCDExport=false, with the other
                        // three values as they were.
                        Click(dialog, QStringLiteral("chkShowTips"));
                        Click(dialog, QStringLiteral("chkCurrentAlbum"));
                        return PressOk(dialog);
                    }},
                    answer));
        QCOMPARE(seeded, shipped);
        QCOMPARE(controls.mid(1, 3), QStringList({QStringLiteral("rbSingleAlbum off"), QStringLiteral("rbMultiAlbum on"),
                                                  QStringLiteral("chkCurrentAlbum on")}));
        QCOMPARE(controls.at(7), QStringLiteral("chkShowTips off"));
        QCOMPARE(answer, QStringLiteral("9 ") + folder);

        QCOMPARE(TestSupport::readFile(OptionsFile()),
                 QByteArray("[Options]\r\nshowtips=true\r\nCreateNew=true\r\nNewCDSingle=false\r\n"
                            "NewCDExport=false\r\nOpenCDExport=true\r\n"));
        QCOMPARE(TestSupport::readFile(ProgramOptionsFile()), shipped);
        QCOMPARE(CallsOf(CScriptedPrompter::Kind::Message).size(), 0);

        // Built but not launched, which is enough to restore the options. Tips on and current
        // album off match the user's file and contradict the program folder's copy, so they show
        // which of the two was read.
        const frmCreateAlbumCD next(m_Frame);
        QVERIFY(next.chkShowTips->isChecked());
        QVERIFY(next.rbMultiAlbum->isChecked());
        QVERIFY(!next.chkCurrentAlbum->isChecked());
        QCOMPARE(TestSupport::readFile(ProgramOptionsFile()), shipped);
    }

    // Options that cannot be written are told once, over the main window;
    // the CD goes ahead and the program folder's copy stays as it was.
    void aFailedWriteIsReportedOnce_data()
    {
        // The two rows block the write at different places: a file cannot hold the options file,
        // and a folder cannot be opened as one.
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("a file where the settings folder should be") << true;
        QTest::newRow("a folder where the options file should be") << false;
    }

    void aFailedWriteIsReportedOnce()
    {
        QFETCH(bool, folderIsAFile);
        QVERIFY(TestSupport::writeFile(ProgramOptionsFile(), kAllOn));
        const QString settings = QFileInfo(OptionsFile()).path();
        const QString aside = settings + QStringLiteral(".aside");
        // The name must be free: otherwise the rename below could fail, or the restore could bring
        // back a folder that was not the one set aside.
        QVERIFY(!QFileInfo::exists(aside));
        // Set up before anything is moved, because a failed QVERIFY returns from the test at once.
        // It also runs before cleanup(), whose Forget could not remove a folder standing at the
        // options file's path. If nothing was set aside, the rename back just returns false.
        const auto restore = qScopeGuard([&] {
            if (folderIsAFile) {
                QFile::remove(settings);
                QDir().rename(aside, settings);
            } else {
                QDir(OptionsFile()).removeRecursively();
            }
        });
        if (folderIsAFile) {
            // The settings folder may not have been made yet; then there is nothing to set aside
            // and the file can take its place directly.
            QVERIFY(!QFileInfo::exists(settings) || QDir().rename(settings, aside));
            QVERIFY(TestSupport::writeFile(settings, "not a folder"));
        } else {
            QVERIFY(QDir().mkpath(OptionsFile()));
        }

        const QString folder = CDFolder();
        TestSupport::prompter().answerDirectory(folder);
        QString answer;
        QVERIFY(Run({[](frmCreateAlbumCD& dialog) { return PressOk(dialog); }}, answer));
        QCOMPARE(answer, QStringLiteral("6 ") + folder);
        const QList<CScriptedPrompter::Call> messages = CallsOf(CScriptedPrompter::Kind::Message);
        // One message has to do for the whole run. Its parent is the main window, unlike the
        // message about a missing CD file, which stands over the dialog itself.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, IPrompter::Icon::Warning);
        QCOMPARE(messages.first().title, QStringLiteral("Create Album CD"));
        QCOMPARE(messages.first().text,
                 QStringLiteral("The album CD options could not be written to %1.").arg(OptionsFile()));
        QCOMPARE(messages.first().buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(messages.first().parent, static_cast<QWidget*>(m_Frame));
        QCOMPARE(TestSupport::readFile(ProgramOptionsFile()), kAllOn);
    }

    // Each choice reaches the main window as its mode; an existing CD file
    // is handed on as it is, a new CD gets the folder chosen for it.
    void okHandsTheChoiceToTheMainWindow_data()
    {
        // Modes below 6 take an existing CD file and modes from 6 up make a new CD. In each group
        // the mode depends on the current album's box: 1 with it and 2 without it for an existing
        // file, 7 and 9 for multiple albums.
        QTest::addColumn<bool>("recent");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("mode");
        QTest::newRow("single album") << false << QStringList() << 6;
        QTest::newRow("multiple albums") << false << QStringList{QStringLiteral("rbMultiAlbum")} << 7;
        QTest::newRow("multiple albums without the current one")
            << false << QStringList{QStringLiteral("rbMultiAlbum"), QStringLiteral("chkCurrentAlbum")} << 9;
        QTest::newRow("existing CD file") << true << QStringList() << 1;
        QTest::newRow("existing CD file without the current album")
            << true << QStringList{QStringLiteral("chkCurrentAlbum_2")} << 2;
    }

    // A stored recent file makes the dialog open on the existing CD, so no click is needed to get
    // there. The clicks are made in the order of the row: chkCurrentAlbum is disabled until
    // rbMultiAlbum is chosen, and clicked first it would not change.
    void okHandsTheChoiceToTheMainWindow()
    {
        QFETCH(bool, recent);
        QFETCH(QStringList, clicks);
        QFETCH(int, mode);
        const QString cdFile = File(QStringLiteral("Family.mcd"));
        if (recent)
            StoreRecent({cdFile});
        const QString folder = CDFolder();
        // Queued for the existing CD rows too, where it must stay unused: the last check expects
        // no folder chooser there and exactly one for a new CD.
        TestSupport::prompter().answerDirectory(folder);
        QString answer;
        QVERIFY(Run({[clicks](frmCreateAlbumCD& dialog) {
                        for (const QString& name : clicks)
                            Click(dialog, name);
                        return PressOk(dialog);
                    }},
                    answer));
        QCOMPARE(answer, QString::number(mode) + QLatin1Char(' ') + (mode >= 6 ? folder : cdFile));
        QCOMPARE(CallsOf(CScriptedPrompter::Kind::Directory).size(), mode >= 6 ? 1 : 0);
    }

    // A stored value switches its option off only when it reads "false" in
    // any letter case.
    void storedOptionsAreRestored_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("on");
        // Pairs each stored key with the control that shows it, and with a value that might look
        // like "off" but must leave the option on: "no", "0" or nothing at all.
        const struct
        {
            const char* key;
            const char* control;
            const char* kept;
        } options[] = {{"showtips", "chkShowTips", "no"},
                       {"CreateNew", "rbNewAlbum", "0"},
                       {"NewCDSingle", "rbSingleAlbum", ""},
                       {"NewCDExport", "chkCurrentAlbum", "no"},
                       {"OpenCDExport", "chkCurrentAlbum_2", "0"}};
        // Two rows for each of the five options, and two more after the loop for other spellings,
        // make twelve rows.
        for (const auto& option : options) {
            QTest::addRow("%s FALSE", option.key) << QByteArray(option.key) << QByteArray("FALSE")
                                                  << QString::fromLatin1(option.control) << false;
            QTest::addRow("%s \"%s\"", option.key, option.kept)
                << QByteArray(option.key) << QByteArray(option.kept) << QString::fromLatin1(option.control) << true;
        }
        QTest::newRow("showtips False") << QByteArray("showtips") << QByteArray("False")
                                        << QStringLiteral("chkShowTips") << false;
        QTest::newRow("CreateNew true") << QByteArray("CreateNew") << QByteArray("true")
                                        << QStringLiteral("rbNewAlbum") << true;
    }

    void storedOptionsAreRestored()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, control);
        QFETCH(bool, on);
        // The file holds just the key under test, so the other options take their defaults. The
        // checks after the first one compare controls with each other and hold for whichever key
        // the row sets.
        QVERIFY(TestSupport::writeFile(OptionsFile(), "[Options]\r\n" + key + '=' + value + "\r\n"));
        // The dialog is built but not launched, and this matters for CreateNew: here FALSE leaves
        // rbNewAlbum off, whereas a launched dialog without recent files switches to a new CD.
        const frmCreateAlbumCD dialog(m_Frame);
        QCOMPARE(dialog.findChild<QAbstractButton*>(control)->isChecked(), on);
        QCOMPARE(dialog.rbMultiAlbum->isChecked(), !dialog.rbSingleAlbum->isChecked());
        QCOMPARE(dialog.size(), dialog.chkShowTips->isChecked() ? QSize(565, 351) : QSize(375, 351));
        QCOMPARE(dialog.txtTips->isHidden(), !dialog.chkShowTips->isChecked());
    }

    // What is stored is what the dialog showed when the main window took
    // the choice, written over the earlier values in their places.
    void theChoiceTakenIsStored()
    {
        // Each value is one the dialog has to rewrite or read with care. FALSE comes back as
        // false; CreateNew=false becomes true because the dialog showed a new CD; NewCDExport=no
        // counts as on, so the one click turns it off and false is stored.
        QVERIFY(TestSupport::writeFile(OptionsFile(), "[Options]\r\nshowtips=FALSE\r\nCreateNew=false\r\n"
                                                      "NewCDSingle=false\r\nNewCDExport=no\r\nOpenCDExport=false\r\n"));
        const QString folder = CDFolder();
        TestSupport::prompter().answerDirectory(folder);
        QStringList controls;
        QSize size;
        QString answer;
        QVERIFY(Run({[&](frmCreateAlbumCD& dialog) {
                        controls = Controls(dialog);
                        size = dialog.size();
                        Click(dialog, QStringLiteral("chkCurrentAlbum"));
                        return PressOk(dialog);
                    }},
                    answer));
        // No recent CD files: the dialog opens on a new CD whatever was stored.
        QCOMPARE(controls, QStringList({QStringLiteral("rbNewAlbum on"), QStringLiteral("rbSingleAlbum off"),
                                        QStringLiteral("rbMultiAlbum on"), QStringLiteral("chkCurrentAlbum on"),
                                        QStringLiteral("rbExistingAlbum off"),
                                        QStringLiteral("chkCurrentAlbum_2 off disabled"),
                                        QStringLiteral("btnBrowse disabled"), QStringLiteral("chkShowTips off"),
                                        QStringLiteral("cmbExistingAlbum []  disabled")}));
        QCOMPARE(size, QSize(375, 351));
        QCOMPARE(answer, QStringLiteral("9 ") + folder);
        QCOMPARE(TestSupport::readFile(OptionsFile()),
                 QByteArray("[Options]\r\nshowtips=false\r\nCreateNew=true\r\nNewCDSingle=false\r\n"
                            "NewCDExport=false\r\nOpenCDExport=false\r\n"));
    }

    // The tips pane is the dialog's left strip: without it the dialog is
    // narrower by it, keeps its centre and moves its widgets left.
    void showTipsNarrowsAndWidensTheDialog()
    {
        frmCreateAlbumCD dialog(m_Frame);
        // Gives the dialog a known place, so that the shift to the side can be measured and
        // undone.
        dialog.move(300, 200);
        const QRect wide = dialog.geometry();
        QWidget* const moved[] = {dialog.groupBox1, dialog.groupBox2, dialog.chkShowTips, dialog.btnOk,
                                  dialog.btnClose};
        QList<QPoint> places;
        for (QWidget* widget : moved)
            places << widget->pos();
        QCOMPARE(places, QList<QPoint>({{210, 10}, {210, 141}, {210, 315}, {370, 310}, {460, 310}}));

        dialog.chkShowTips->click();
        // The strip is 565 - 375 = 190 wide. Moving the left edge by half of that, 95, keeps the
        // centre where it was: 300 + 282.5 and 395 + 187.5 are both 582.5.
        QCOMPARE(dialog.geometry(), QRect(wide.x() + 95, wide.y(), 375, 351));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        // The widgets move by the full 190 and not by 95, since their positions count from the
        // dialog's own left edge: groupBox1 goes from 210 to 20 and btnClose from 460 to 270.
        for (int i = 0; i < places.size(); ++i)
            QCOMPARE(moved[i]->pos(), places.at(i) - QPoint(190, 0));
        QVERIFY(dialog.txtTips->isHidden() && dialog.btnMoreTips->isHidden() && dialog.line1->isHidden());

        // The second click has to undo the first exactly, so that switching the tips back and
        // forth does not make the dialog or its widgets drift.
        dialog.chkShowTips->click();
        QCOMPARE(dialog.geometry(), wide);
        QCOMPARE(dialog.minimumSize(), QSize(565, 351));
        QCOMPARE(dialog.maximumSize(), QSize(565, 351));
        for (int i = 0; i < places.size(); ++i)
            QCOMPARE(moved[i]->pos(), places.at(i));
        QVERIFY(!dialog.txtTips->isHidden() && !dialog.btnMoreTips->isHidden() && !dialog.line1->isHidden());
    }

    // The CD program's recent files, the last stored first: the dialog opens
    // on them with the list focused each time it is shown.
    void recentFilesOpenTheDialogOnThem_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("one file") << QStringList{QStringLiteral("a.mcd")} << QStringList{QStringLiteral("a.mcd")};
        QTest::newRow("three files") << QStringList{QStringLiteral("a.mcd"), QStringLiteral("b.mcd"),
                                                    QStringLiteral("c.mcd")}
                                     << QStringList{QStringLiteral("c.mcd"), QStringLiteral("b.mcd"),
                                                    QStringLiteral("a.mcd")};
    }

    void recentFilesOpenTheDialogOnThem()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, listed);
        QStringList paths;
        for (const QString& name : stored)
            paths << File(name);
        StoreRecent(paths);
        QStringList controls;
        // Both pointers are set inside the act and are compared just as addresses later, when the
        // dialog they came from is gone.
        QWidget* focused = nullptr;
        QWidget* list = nullptr;
        QString answer;
        QVERIFY(Run({[&](frmCreateAlbumCD& dialog) {
                        // Shown for real, because the focus is set as the dialog appears.
                        // focusWidget() names the child that has the focus within this window, so
                        // the test does not need the window to be the active one.
                        dialog.show();
                        focused = dialog.focusWidget();
                        list = dialog.cmbExistingAlbum;
                        controls = Controls(dialog);
                        return PressOk(dialog);
                    }},
                    answer));
        QVERIFY(focused != nullptr);
        QCOMPARE(focused, list);
        QStringList listedPaths;
        for (const QString& name : listed)
            listedPaths << m_Dir->filePath(name);
        QCOMPARE(controls, QStringList({QStringLiteral("rbNewAlbum off"),
                                        QStringLiteral("rbSingleAlbum on disabled"),
                                        QStringLiteral("rbMultiAlbum off disabled"),
                                        QStringLiteral("chkCurrentAlbum on disabled"),
                                        QStringLiteral("rbExistingAlbum on"), QStringLiteral("chkCurrentAlbum_2 on"),
                                        QStringLiteral("btnBrowse"), QStringLiteral("chkShowTips on"),
                                        QStringLiteral("cmbExistingAlbum [%1] %2")
                                            .arg(listedPaths.join(QStringLiteral(", ")), listedPaths.first())}));
        QCOMPARE(answer, QStringLiteral("1 ") + listedPaths.first());
        // The list still has its stored order, oldest first: showing it reversed and handing on a
        // file from it does not write it back.
        QCOMPARE(StoredRecent(), paths);
    }

    // A CD file that is not there is named in a message over the dialog,
    // which stays open for another choice.
    void aMissingCDFileKeepsTheDialogOpen_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("listed file gone") << true;
        QTest::newRow("empty list") << false;
    }

    // In the first row the list holds a path with no file behind it; in the second it is empty and
    // rbExistingAlbum has to be clicked first. The message then starts with an empty name, so its
    // text is just a line break and "does not exist".
    void aMissingCDFileKeepsTheDialogOpen()
    {
        QFETCH(bool, listed);
        const QString missing = File(QStringLiteral("Gone.mcd"), false);
        if (listed)
            StoreRecent({missing});
        const QString other = File(QStringLiteral("Other.mcd"));
        TestSupport::prompter().answerFile(other);
        // Neither Accepted nor Rejected, so the later comparison with Rejected also proves that
        // the first OK was pressed.
        int resultAfterMessage = -1;
        QWidget* dialogShown = nullptr;
        QString answer;
        QVERIFY(Run({[&](frmCreateAlbumCD& dialog) {
                        dialogShown = &dialog;
                        if (!listed)
                            Click(dialog, QStringLiteral("rbExistingAlbum"));
                        resultAfterMessage = PressOk(dialog);
                        // Still the same act: the first OK left the dialog open, so Browse can add
                        // the other file and make it current, and the second OK hands it on with
                        // mode 1. One recorded form call confirms that the dialog was not closed
                        // and shown again.
                        Click(dialog, QStringLiteral("btnBrowse"));
                        return PressOk(dialog);
                    }},
                    answer));
        QCOMPARE(resultAfterMessage, int(QDialog::Rejected));
        const QList<CScriptedPrompter::Call> messages = CallsOf(CScriptedPrompter::Kind::Message);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().title, QStringLiteral("Mac Brevado Orbis"));
        QCOMPARE(messages.first().text, (listed ? missing : QString()) + QStringLiteral("\ndoes not exist"));
        QCOMPARE(messages.first().buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(messages.first().parent, dialogShown);
        QCOMPARE(answer, QStringLiteral("1 ") + other);
        QCOMPARE(CallsOf(CScriptedPrompter::Kind::Form).size(), 1);
    }

    // Browsing selects a listed file or appends a new one; it stores nothing.
    void browsingPicksTheCDFile_data()
    {
        // Stored as a, b, the list shows b, a. Choosing a.mcd selects the entry that is there;
        // A.MCD differs in letter case and is appended as a file of its own. Cancelling leaves the
        // first entry, b.mcd, current.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("current");
        QTest::newRow("listed file") << QStringLiteral("a.mcd")
                                     << QStringList{QStringLiteral("b.mcd"), QStringLiteral("a.mcd")}
                                     << QStringLiteral("a.mcd");
        QTest::newRow("new file") << QStringLiteral("n.mcd")
                                  << QStringList{QStringLiteral("b.mcd"), QStringLiteral("a.mcd"),
                                                 QStringLiteral("n.mcd")}
                                  << QStringLiteral("n.mcd");
        QTest::newRow("name in other letter case")
            << QStringLiteral("A.MCD")
            << QStringList{QStringLiteral("b.mcd"), QStringLiteral("a.mcd"), QStringLiteral("A.MCD")}
            << QStringLiteral("A.MCD");
        QTest::newRow("cancelled") << QString() << QStringList{QStringLiteral("b.mcd"), QStringLiteral("a.mcd")}
                                   << QStringLiteral("b.mcd");
    }

    void browsingPicksTheCDFile()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, listed);
        QFETCH(QString, current);
        // The files are named but not made: the dialog lists recent files without dropping those
        // that are not there.
        const QStringList stored{m_Dir->filePath(QStringLiteral("a.mcd")), m_Dir->filePath(QStringLiteral("b.mcd"))};
        StoreRecent(stored);
        // An empty answer stands for a cancelled chooser. It must not go through filePath(), which
        // would turn an empty name into the folder's own path.
        TestSupport::prompter().answerFile(chosen.isEmpty() ? QString() : m_Dir->filePath(chosen));
        QString shown;
        QString answer = QStringLiteral("unchanged");
        QVERIFY(!Run({[&](frmCreateAlbumCD& dialog) {
                         Click(dialog, QStringLiteral("btnBrowse"));
                         shown = DescribedList(dialog.cmbExistingAlbum);
                         return PressClose(dialog);
                     }},
                     answer));
        QStringList listedPaths;
        for (const QString& name : listed)
            listedPaths << m_Dir->filePath(name);
        QCOMPARE(shown, QStringLiteral("cmbExistingAlbum [%1] %2")
                            .arg(listedPaths.join(QStringLiteral(", ")), m_Dir->filePath(current)));
        const QList<CScriptedPrompter::Call> choosers = CallsOf(CScriptedPrompter::Kind::OpenFile);
        QCOMPARE(choosers.size(), 1);
        QCOMPARE(choosers.first().title, QStringLiteral("Choose a file"));
        QCOMPARE(choosers.first().dir, GetMyDocumentsDir());
        QCOMPARE(choosers.first().filter, QStringLiteral("MultiAlbumCD File(s)(*.mcd *.MCD *.Mcd)"));
        QCOMPARE(answer, QStringLiteral("unchanged"));
        QCOMPARE(StoredRecent(), stored);
        // Forget removed the program folder's copy too, so there was nothing to start the user's
        // file from, and closing did not write one.
        QCOMPARE(TestSupport::readFile(OptionsFile()), QByteArray());
    }

    // A single album without the current one (mode 8) is declined: the
    // dialog comes back as it was until the choice changes or it is closed.
    void aDeclinedChoiceComesBackUnchanged()
    {
        // This state has to come from the file: clicking rbSingleAlbum turns the current album's
        // box on and locks it, so clicks alone do not lead to a single album without it.
        const QByteArray stored = "[Options]\r\nNewCDSingle=true\r\nNewCDExport=false\r\n";
        QVERIFY(TestSupport::writeFile(OptionsFile(), stored));
        QList<QStringList> shown;
        QStringList multiple;
        QStringList singleAgain;
        QString answer = QStringLiteral("unchanged");
        // Used for the first two showings: OK is accepted by the dialog but declined afterwards,
        // so the dialog is shown again and the next act runs.
        const Act again = [&](frmCreateAlbumCD& dialog) {
            shown << Controls(dialog);
            return PressOk(dialog);
        };
        QVERIFY(!Run({again, again,
                      [&](frmCreateAlbumCD& dialog) {
                          shown << Controls(dialog);
                          // Multiple albums unlock the box but leave it off. Going back to a
                          // single album turns it on and locks it, so the declined combination is
                          // gone after these two clicks.
                          Click(dialog, QStringLiteral("rbMultiAlbum"));
                          multiple = Controls(dialog);
                          Click(dialog, QStringLiteral("rbSingleAlbum"));
                          singleAgain = Controls(dialog);
                          return PressClose(dialog);
                      }},
                     answer));
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).mid(0, 4),
                 QStringList({QStringLiteral("rbNewAlbum on"), QStringLiteral("rbSingleAlbum on"),
                              QStringLiteral("rbMultiAlbum off"), QStringLiteral("chkCurrentAlbum off disabled")}));
        QCOMPARE(shown.at(1), shown.at(0));
        QCOMPARE(shown.at(2), shown.at(0));
        QCOMPARE(multiple.at(3), QStringLiteral("chkCurrentAlbum off"));
        QCOMPARE(singleAgain.at(3), QStringLiteral("chkCurrentAlbum on disabled"));
        QCOMPARE(CallsOf(CScriptedPrompter::Kind::Directory).size(), 0);
        QCOMPARE(answer, QStringLiteral("unchanged"));
        // Still the two lines written at the start: a declined choice does not fill in the missing
        // options either.
        QCOMPARE(TestSupport::readFile(OptionsFile()), stored);
    }

    // The folder chooser of a new CD cancelled: the dialog comes back as it
    // was, nothing stored; the next OK asks again.
    void aCancelledFolderBringsTheDialogBack()
    {
        const QString folder = CDFolder();
        // The two answers are used in turn: the empty one cancels the first chooser, the folder
        // answers the second.
        TestSupport::prompter().answerDirectory(QString());
        TestSupport::prompter().answerDirectory(folder);
        QList<QStringList> shown;
        // Starts with a text that is not expected, so the comparison with an empty file proves
        // that the second showing took place and read it.
        QByteArray storedMeanwhile = "unread";
        QString answer;
        QVERIFY(Run({[&](frmCreateAlbumCD& dialog) {
                         Click(dialog, QStringLiteral("rbMultiAlbum"));
                         shown << Controls(dialog);
                         return PressOk(dialog);
                     },
                     [&](frmCreateAlbumCD& dialog) {
                         // Noted before anything is clicked, so that equal lists mean the choice
                         // of multiple albums survived the cancelled chooser. The second OK then
                         // gives mode 7 without another click.
                         shown << Controls(dialog);
                         storedMeanwhile = TestSupport::readFile(OptionsFile());
                         return PressOk(dialog);
                     }},
                    answer));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1), shown.at(0));
        QCOMPARE(storedMeanwhile, QByteArray());
        QCOMPARE(CallsOf(CScriptedPrompter::Kind::Directory).size(), 2);
        QCOMPARE(answer, QStringLiteral("7 ") + folder);
    }

    // Closing stores nothing, whatever was changed: the next run restores
    // the earlier options.
    void closingStoresNothing()
    {
        QVERIFY(TestSupport::writeFile(OptionsFile(), kAllOn));
        QString answer = QStringLiteral("unchanged");
        // Each click changes an option that the file has as true; the last one works because
        // rbMultiAlbum has just unlocked the box. OK would have stored three false values here.
        QVERIFY(!Run({[](frmCreateAlbumCD& dialog) {
                         Click(dialog, QStringLiteral("chkShowTips"));
                         Click(dialog, QStringLiteral("rbMultiAlbum"));
                         Click(dialog, QStringLiteral("chkCurrentAlbum"));
                         return PressClose(dialog);
                     }},
                     answer));
        QCOMPARE(answer, QStringLiteral("unchanged"));
        QCOMPARE(TestSupport::readFile(OptionsFile()), kAllOn);
        const frmCreateAlbumCD next(m_Frame);
        QVERIFY(next.chkShowTips->isChecked() && next.rbSingleAlbum->isChecked() && next.chkCurrentAlbum->isChecked());
    }

    // More Tips opens the help page on album CDs in the browser.
    void moreTipsOpensTheHelpPage()
    {
        RecordingOpener opener;
        // The opener is a local object, so the previous one is put back right after the click and
        // before the checks: a failed check returns at once and would leave a pointer to an object
        // that no longer exists.
        IUrlOpener* previous = SetUrlOpener(&opener);
        frmCreateAlbumCD dialog(m_Frame);
        dialog.btnMoreTips->click();
        SetUrlOpener(previous);
        const QString page = QDir::currentPath() + QStringLiteral("/System/Help/Burning_(Mac_OS_10.2.x).htm");
        // Makes sure the page exists in the working folder; comparing the addresses alone would
        // also pass for a page that is missing.
        QVERIFY(QFileInfo(page).isFile());
        QCOMPARE(opener.m_Opened, QList<QUrl>{QUrl::fromLocalFile(page)});
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the code moc makes
// for it is included here, after the full definition it needs.
BREVADO_TEST_CLASS(TestCreateAlbumCD)
#include "tst_createalbumcd.moc"
