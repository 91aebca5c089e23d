/*
 * Drives the frmNewBook dialog through its own widgets and checks what it shows, which path
 * GetFileName() builds and what exec() answers. Tests that need the modal loop go through
 * RunDialog(), whose callback types and clicks while exec() is still running. Messages and the
 * save chooser go to one shared scripted prompter that records every call, so an answer has to be
 * queued before the click that raises its question. Because that prompter outlives a single test,
 * init() resets it first. Packages that must exist beforehand are written into temporary folders,
 * while the default location lies under the test home folder.
 */
#include "testsupport/TestSupport.h"

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "Kernel/CApplication.h"
#include "filecommands/frmNewBook.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/ModalDialogDriver.h"

namespace {

// The second line starts with exactly 19 blanks. The tests compare the whole message, so the
// spacing counts as much as the words.
const QString kIllegalNameText = QStringLiteral("A filename cannot contain any of the following characters:\n")
    + QString(19, QLatin1Char(' ')) + QStringLiteral("\\ / : * ? \" < > |");
// Expected right after the full path of the package, hence the leading newline: path on the first
// line, question on the second.
const QString kOverwriteQuestion = QStringLiteral("\nA file with the same name already exists. Overwrite it?");

// The folder a fresh dialog starts in, as form() checks. It need not exist: the tests that use it
// cope with either state.
QString DefaultLocation()
{
    return TestSupport::homeFolder() + QStringLiteral("/Documents");
}

// Runs the dialog modally, letting act work it once it is up; answers what
// exec() answered.
int RunDialog(frmNewBook& dialog, const std::function<void(frmNewBook*)>& act)
{
    // The driver must be in place before exec(), which blocks until the dialog closes. act
    // therefore runs inside that call and has to leave the dialog closed.
    ModalDialogDriver<frmNewBook> driver(act);
    const int result = dialog.exec();
    // -2 is neither 0 nor 1, the two answers the tests expect, so a dialog that did not come up
    // cannot pass for a cancelled one.
    if (!driver.seen())
        return -2;
    return result;
}

// True only when all bytes were taken; a short or failed write gives false. The file closes as the
// function returns, so the dialog sees it complete.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file that cannot be opened reads as empty, which differs from the "old album" the callers
// compare with, so a lost package fails the test.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The new-album dialog: its form, the package path it hands the command, the
// name check, the question before an existing package is replaced, the
// browse chooser, and how each way of leaving answers.
class TestNewBook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void form();
    void fileName_data();
    void fileName();
    void okWithDefaultsAccepts();
    void illegalNameKeepsItOpen_data();
    void illegalNameKeepsItOpen();
    void existingPackageIsAskedAbout_data();
    void existingPackageIsAskedAbout();
    void browseFillsNameAndLocation_data();
    void browseFillsNameAndLocation();
    void browseLeavesTheChecksToOk();
    void leaving_data();
    void leaving();
};

// QtTest runs this before every test function and every data row. Without the reset, calls
// recorded by one row would be counted in the next, and an unused answer could serve the wrong
// question.
void TestNewBook::init()
{
    TestSupport::prompter().reset();
}

void TestNewBook::form()
{
    frmNewBook dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("frmNewBook"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New Book"));
    QCOMPARE(dialog.size(), QSize(458, 235));
    QVERIFY(!dialog.isModal());
    // The second constructor argument replaces the object name and the third makes the dialog
    // modal; without them it is non-modal and named after its class.
    QVERIFY(frmNewBook(nullptr, nullptr, true).isModal());
    QCOMPARE(frmNewBook(nullptr, "named").objectName(), QStringLiteral("named"));

    // One expected widget. text is whatever the widget shows (label text, button caption, field
    // content or box title), and place is relative to the parent, before any caption has grown.
    struct Expected
    {
        const char* name;
        QWidget* parent;
        QString text;
        QRect place;
    };
    // How far a caption outgrew its place, and so pushed its field.
    const auto newBookGrowth = [](const frmNewBook& form, const char* name) {
        // Only these two captions may grow. The base widths 70 and 80 repeat those in the table
        // below and must change with them. A TextLabel2 that wants 84 pixels has grown by 84 - 70
        // = 14; one that wants less counts as 0.
        for (QLabel* caption : {form.TextLabel2, form.TextLabel1_2}) {
            if (caption->objectName() == QLatin1String(name))
                return qMax(0, caption->sizeHint().width() - (caption == form.TextLabel2 ? 70 : 80));
        }
        return 0;
    };
    // Maps a field to the caption on its left. If TextLabel2 grew by 14, txtBookName is expected
    // to start at 101 + 14 = 115, which keeps the gap between the two.
    const auto newBookPush = [&](const frmNewBook& form, const char* name) {
        if (qstrcmp(name, "txtBookName") == 0)
            return newBookGrowth(form, "TextLabel2");
        if (qstrcmp(name, "lblBookLocation") == 0)
            return newBookGrowth(form, "TextLabel1_2");
        return 0;
    };
    const Expected widgets[] = {
        {"TextLabel1", &dialog,
         QStringLiteral("Please select a book name and location for the book you are creating.  All book resource "
                        "will be put into Your Book Name_opf_files folder if not specified."),
         QRect(10, 10, 430, 60)},
        {"GroupBox1", &dialog, QStringLiteral("Book Information"), QRect(10, 70, 430, 110)},
        {"TextLabel2", dialog.GroupBox1, QStringLiteral("Book Name:"), QRect(20, 30, 70, 21)},
        {"txtBookName", dialog.GroupBox1, QStringLiteral("Book"), QRect(101, 30, 250, 21)},
        {"TextLabel3", dialog.GroupBox1, QStringLiteral(".opf"), QRect(365, 30, 40, 21)},
        {"TextLabel1_2", dialog.GroupBox1, QStringLiteral("Book Location:"), QRect(20, 70, 80, 21)},
        {"lblBookLocation", dialog.GroupBox1, DefaultLocation(), QRect(101, 70, 290, 21)},
        {"btnOk", &dialog, QStringLiteral("OK"), QRect(85, 190, 105, 35)},
        {"btnCancel", &dialog, QStringLiteral("Cancel"), QRect(205, 190, 105, 35)},
        {"btnBrowse", &dialog, QStringLiteral("Browse..."), QRect(325, 190, 115, 35)},
    };
    for (const Expected& expected : widgets) {
        // findChild() searches the whole tree, so it also reaches the widgets inside GroupBox1;
        // the parent comparison then pins down the level each one sits on.
        auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(expected.name));
        QVERIFY2(widget, expected.name);
        QCOMPARE(widget->parentWidget(), expected.parent);
        // A caption grows to show its whole text, pushing its field right;
        // both keep their place otherwise.
        const QRect place = widget->geometry();
        // Left and right edges are checked apart because they move differently. A grown caption
        // keeps its left edge and moves its right one; the pushed field moves its left edge and
        // keeps its right one, so it becomes narrower instead of running out of the box.
        QCOMPARE(place.topLeft(), expected.place.topLeft() + QPoint(newBookPush(dialog, expected.name), 0));
        QCOMPARE(place.height(), expected.place.height());
        QCOMPARE(place.right(), expected.place.right() + newBookGrowth(dialog, expected.name));
        // A widget of another type leaves text empty, and since every row expects some text, the
        // comparison then fails.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            text = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            text = box->title();
        QCOMPARE(text, expected.text);
    }
    // The public members must be the very widgets found by name, as the other tests work the
    // dialog through the members.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("TextLabel1")), dialog.TextLabel1);
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("txtBookName")), dialog.txtBookName);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblBookLocation")), dialog.lblBookLocation);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), dialog.btnOk);
    QVERIFY(dialog.TextLabel1->wordWrap());
    // Being the default button is what lets Return press OK in leaving().
    QVERIFY(dialog.btnOk->isDefault());
    QVERIFY(!dialog.btnCancel->isDefault());
    QVERIFY(!dialog.btnBrowse->isDefault());

    QCOMPARE(dialog.Location(), DefaultLocation());
    QCOMPARE(dialog.GetFileName(), DefaultLocation() + QStringLiteral("/Book.opf"));
    // A folder name that looks like markup is shown as it is.
    dialog.SetLocation(QStringLiteral("/tmp/<b>x</b>"));
    QCOMPARE(dialog.lblBookLocation->text(), QStringLiteral("/tmp/<b>x</b>"));
    QCOMPARE(dialog.lblBookLocation->textFormat(), Qt::PlainText);
}

// Each row gives a location, a typed name and the joined path. A separator is added only if the
// location does not end in one, and the suffix only if the name does not already end in it,
// whatever its case.
void TestNewBook::fileName_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    const QString at = QStringLiteral("/u/Documents");
    QTest::newRow("separator added") << at << QStringLiteral("Trip") << QStringLiteral("/u/Documents/Trip.opf");
    QTest::newRow("trailing slash kept single") << QStringLiteral("/u/Alba/") << QStringLiteral("Trip")
                                                << QStringLiteral("/u/Alba/Trip.opf");
    QTest::newRow("root folder") << QStringLiteral("/") << QStringLiteral("Trip") << QStringLiteral("/Trip.opf");
    // A backslash at the end counts as a separator too, so no slash follows it.
    QTest::newRow("trailing backslash kept single") << QStringLiteral("C:\\Alba\\") << QStringLiteral("Trip")
                                                    << QStringLiteral("C:\\Alba\\Trip.opf");
    // Building the path judges nothing: an empty name simply yields ".opf". Refusing it is left to
    // OK, see illegalNameKeepsItOpen().
    QTest::newRow("empty name") << at << QString() << QStringLiteral("/u/Documents/.opf");
    QTest::newRow("blanks at both ends kept") << at << QStringLiteral("  Trip ")
                                              << QStringLiteral("/u/Documents/  Trip .opf");
    QTest::newRow("dots inside") << at << QStringLiteral("My.Trip") << QStringLiteral("/u/Documents/My.Trip.opf");
    QTest::newRow("typed suffix not doubled") << at << QStringLiteral("Trip.opf")
                                              << QStringLiteral("/u/Documents/Trip.opf");
    // The suffix is recognised in capitals but kept as typed, not rewritten in small letters.
    QTest::newRow("typed suffix in capitals") << at << QStringLiteral("Trip.OPF")
                                              << QStringLiteral("/u/Documents/Trip.OPF");
    QTest::newRow("typed suffix in mixed case") << at << QStringLiteral("Trip.oPf")
                                                << QStringLiteral("/u/Documents/Trip.oPf");
    // Gives the same path as the empty name, since the name already ends in the suffix.
    QTest::newRow("suffix alone") << at << QStringLiteral(".opf") << QStringLiteral("/u/Documents/.opf");
    // Only the very end of the name counts. The blank after the suffix hides it, so a second one
    // is added.
    QTest::newRow("suffix then a blank") << at << QStringLiteral("Trip.opf ")
                                         << QStringLiteral("/u/Documents/Trip.opf .opf");
    QTest::newRow("suffix inside only") << at << QStringLiteral("Trip.opf.bak")
                                        << QStringLiteral("/u/Documents/Trip.opf.bak.opf");
    QTest::newRow("opf without its dot") << at << QStringLiteral("Tripopf")
                                         << QStringLiteral("/u/Documents/Tripopf.opf");
    // Accented letters and a character outside the basic plane, two QChars long, must pass through
    // unchanged.
    QTest::newRow("beyond Latin-1") << QStringLiteral("/u/Léto") << QStringLiteral("Výlet 😀")
                                    << QStringLiteral("/u/Léto/Výlet 😀.opf");
}

// Neither exec() nor real folders are needed, because GetFileName() joins the current location and
// field content as text.
void TestNewBook::fileName()
{
    QFETCH(QString, location);
    QFETCH(QString, name);
    QFETCH(QString, path);

    frmNewBook dialog;
    dialog.SetLocation(location);
    dialog.txtBookName->setText(name);
    QCOMPARE(dialog.GetFileName(), path);
    // The label shows the location as it was set: "/u/Alba/" keeps its last slash there, although
    // the path does not double it.
    QCOMPARE(dialog.lblBookLocation->text(), location);
}

// Presses OK on an untouched dialog, which must accept "Book" in the default folder without asking
// anything.
void TestNewBook::okWithDefaultsAccepts()
{
    const QString documents = DefaultLocation();
    // Other tests share this folder and one of them removes it, so its state is noted first and
    // compared afterwards instead of being assumed.
    const bool documentsExisted = QFileInfo::exists(documents);
    // A precondition: a Book.opf left there would make OK ask about overwriting, and the check for
    // no calls would fail for the wrong reason.
    QVERIFY(!QFileInfo::exists(documents + QStringLiteral("/Book.opf")));

    frmNewBook dialog(nullptr, nullptr, true);
    const int result = RunDialog(dialog, [](frmNewBook* shown) { shown->btnOk->click(); });
    QCOMPARE(result, 1);
    QCOMPARE(dialog.GetFileName(), documents + QStringLiteral("/Book.opf"));
    QVERIFY(TestSupport::prompter().calls().isEmpty());
    // The command creates the album; the dialog makes neither file nor folder.
    QCOMPARE(QFileInfo::exists(documents), documentsExisted);
    QVERIFY(!QFileInfo::exists(documents + QStringLiteral("/Book.opf")));
}

// packageExists puts a file at the very path the refused name leads to; told is the one message
// expected.
void TestNewBook::illegalNameKeepsItOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("packageExists");
    QTest::addColumn<QString>("told");

    QTest::newRow("less-than") << QStringLiteral("a<b") << false << kIllegalNameText;
    // The name check comes before the check for an existing package, so the refusal is the only
    // call even though the file is there. The row needs a file system that allows "<" in names.
    QTest::newRow("less-than, package there: no question") << QStringLiteral("a<b") << true << kIllegalNameText;
    QTest::newRow("slash") << QStringLiteral("a/b") << false << kIllegalNameText;
    QTest::newRow("backslash") << QStringLiteral("a\\b") << false << kIllegalNameText;
    QTest::newRow("colon") << QStringLiteral("x:y") << false << kIllegalNameText;
    // Several illegal characters still give a single message, not one for each.
    QTest::newRow("two quotes, one message") << QStringLiteral("say \"hi\"") << false << kIllegalNameText;
    QTest::newRow("vertical bar at the end") << QStringLiteral("Trip|") << false << kIllegalNameText;
    // No name would make the hidden package ".opf".
    const QString noName = QStringLiteral("Please enter a book name.");
    QTest::newRow("empty") << QString() << false << noName;
    QTest::newRow("empty, package there: no question") << QString() << true << noName;
    // Blanks and tabs alone count as no name, although blanks around other text are kept, as
    // fileName() shows.
    QTest::newRow("blanks only") << QStringLiteral(" \t  ") << false << noName;
}

// Presses OK twice in one modal run: first with the refused name, then with a legal one that
// closes the dialog.
void TestNewBook::illegalNameKeepsItOpen()
{
    QFETCH(QString, name);
    QFETCH(bool, packageExists);
    QFETCH(QString, told);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CScriptedPrompter& prompter = TestSupport::prompter();
    frmNewBook dialog(nullptr, nullptr, true);
    dialog.SetLocation(dir.path());
    // The name goes in before the file is written, because WriteFile() takes its path from
    // GetFileName().
    dialog.txtBookName->setText(name);
    if (packageExists)
        QVERIFY(WriteFile(dialog.GetFileName(), "old"));

    // The starting values fail the comparisons below, so a callback that did not run cannot look
    // like a success.
    bool openAfterRefusal = false;
    int callsAfterRefusal = -1;
    QString nameAfterRefusal;
    // The state is copied out and compared after exec(). A QCOMPARE failing in here would return
    // from the callback before the second click, the one that closes the dialog.
    const int result = RunDialog(dialog, [&](frmNewBook* shown) {
        shown->btnOk->click();
        openAfterRefusal = shown->isVisible();
        callsAfterRefusal = int(prompter.calls().size());
        nameAfterRefusal = shown->txtBookName->text();
        // Still working: a legal name now goes through.
        shown->txtBookName->setText(QStringLiteral("Trip"));
        shown->btnOk->click();
    });

    QVERIFY(openAfterRefusal);
    QCOMPARE(callsAfterRefusal, 1);
    // The refused text stays in the field, so it can be corrected instead of typed again.
    QCOMPARE(nameAfterRefusal, name);
    QCOMPARE(result, 1);
    QCOMPARE(dialog.GetFileName(), dir.path() + QStringLiteral("/Trip.opf"));
    // Still one call: the second OK, with the free name "Trip", added no message or question.
    QCOMPARE(prompter.calls().size(), 1);
    const CScriptedPrompter::Call call = prompter.calls().first();
    QCOMPARE(call.kind, CScriptedPrompter::Kind::Message);
    // A refusal carries the application's caption, whereas the overwrite question is titled
    // "Confirm".
    QCOMPARE(call.title, g_sCaption);
    QCOMPARE(call.text, told);
    QCOMPARE(call.buttons, QStringList{QStringLiteral("OK")});
}

// existing is created in the folder before the dialog opens, as a file or a folder. asked says
// whether the first OK raises the question, closedByFirstOk whether that OK ended the dialog.
void TestNewBook::existingPackageIsAskedAbout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("existingIsFolder");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closedByFirstOk");

    QTest::newRow("Yes accepts") << QStringLiteral("Trip") << QStringLiteral("Trip.opf") << false
                                 << QStringLiteral("Yes") << true << true;
    QTest::newRow("No stays open") << QStringLiteral("Trip") << QStringLiteral("Trip.opf") << false
                                   << QStringLiteral("No") << true << false;
    // An empty answer queues nothing, so the question goes unanswered; that must count like No and
    // not like Yes.
    QTest::newRow("question closed stays open") << QStringLiteral("Trip") << QStringLiteral("Trip.opf") << false
                                                << QString() << true << false;
    // A folder occupies the name as much as a file does, so it is asked about as well.
    QTest::newRow("folder of that name counts") << QStringLiteral("Trip") << QStringLiteral("Trip.opf") << true
                                                << QStringLiteral("Yes") << true << true;
    // If the typed suffix were doubled, the dialog would look for Trip.opf.opf, find nothing and
    // close without asking.
    QTest::newRow("typed suffix names that file") << QStringLiteral("Trip.opf") << QStringLiteral("Trip.opf")
                                                  << false << QStringLiteral("No") << true << false;
    QTest::newRow("typed capital suffix") << QStringLiteral("Trip.OPF") << QStringLiteral("Trip.OPF") << false
                                          << QStringLiteral("Yes") << true << true;
    // "Trip " leads to "Trip .opf", which is not the existing "Trip.opf", so nothing is asked.
    QTest::newRow("blanks make another name") << QStringLiteral("Trip ") << QStringLiteral("Trip.opf") << false
                                              << QString() << false << true;
    // Only the package path itself is looked up; the resource folder beside it does not raise the
    // question.
    QTest::newRow("companion folder alone is no clash")
        << QStringLiteral("Trip") << QStringLiteral("Trip_opf_files") << true << QString() << false << true;
}

void TestNewBook::existingPackageIsAskedAbout()
{
    QFETCH(QString, name);
    QFETCH(QString, existing);
    QFETCH(bool, existingIsFolder);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closedByFirstOk);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existingPath = dir.filePath(existing);
    if (existingIsFolder)
        QVERIFY(QDir().mkpath(existingPath));
    else
        QVERIFY(WriteFile(existingPath, "old album"));

    CScriptedPrompter& prompter = TestSupport::prompter();
    // The answer has to be waiting before OK is clicked, because the question is raised and
    // answered within that click.
    if (!answer.isEmpty())
        prompter.answerButton(answer);

    frmNewBook dialog(nullptr, nullptr, true);
    dialog.SetLocation(dir.path());
    // Worked out here independently of GetFileName(): "Trip" becomes Trip.opf in the folder, while
    // "Trip.OPF" is left as it is.
    const QString path = dir.path() + QLatin1Char('/') + name
        + (name.endsWith(QStringLiteral(".opf"), Qt::CaseInsensitive) ? QString() : QStringLiteral(".opf"));

    bool openAfterFirstOk = false;
    QString nameAfterFirstOk;
    QString locationAfterFirstOk;
    const int result = RunDialog(dialog, [&](frmNewBook* shown) {
        shown->txtBookName->setText(name);
        shown->btnOk->click();
        openAfterFirstOk = shown->isVisible();
        nameAfterFirstOk = shown->txtBookName->text();
        locationAfterFirstOk = shown->lblBookLocation->text();
        // Rows whose first OK leaves the dialog open need a second one, with a free name, to end
        // exec(). This also shows that the dialog still works after a declined question.
        if (openAfterFirstOk) {
            shown->txtBookName->setText(QStringLiteral("Fresh"));
            shown->btnOk->click();
        }
    });

    QCOMPARE(result, 1);
    QCOMPARE(!openAfterFirstOk, closedByFirstOk);
    QCOMPARE(nameAfterFirstOk, name);
    QCOMPARE(locationAfterFirstOk, dir.path());
    QCOMPARE(dialog.GetFileName(), closedByFirstOk ? path : dir.filePath(QStringLiteral("Fresh.opf")));
    // At most one call in total, so the second OK with "Fresh" asked nothing.
    QCOMPARE(prompter.calls().size(), asked ? 1 : 0);
    if (asked) {
        const CScriptedPrompter::Call call = prompter.calls().first();
        QCOMPARE(call.kind, CScriptedPrompter::Kind::Message);
        QCOMPARE(call.title, QStringLiteral("Confirm"));
        QCOMPARE(call.text, path + kOverwriteQuestion);
        QCOMPARE(call.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    }
    // A leftover answer would mean that a row expecting a question did not get it.
    QVERIFY(!prompter.hasPendingAnswers());
    // Replacing is the command's business: the old package is untouched.
    if (!existingIsFolder)
        QCOMPARE(ReadFile(existingPath), QByteArray("old album"));
    QCOMPARE(QFileInfo(existingPath).isDir(), existingIsFolder);
}

// The chosen path is split into folder and file name, and the name is cut at its last dot. path is
// what GetFileName() makes of the two parts again.
void TestNewBook::browseFillsNameAndLocation_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("path");

    // %1 stands for a sandbox folder.
    QTest::newRow("package") << QStringLiteral("%1/Trip.opf") << QStringLiteral("Trip") << QStringLiteral("%1")
                             << QStringLiteral("%1/Trip.opf");
    QTest::newRow("several dots: up to the last") << QStringLiteral("%1/My.Big.Trip.opf")
                                                  << QStringLiteral("My.Big.Trip") << QStringLiteral("%1")
                                                  << QStringLiteral("%1/My.Big.Trip.opf");
    // The suffix missing from the choice comes back through GetFileName(): Trip is shown, Trip.opf
    // is the path.
    QTest::newRow("no dot: taken whole") << QStringLiteral("%1/Trip") << QStringLiteral("Trip")
                                         << QStringLiteral("%1") << QStringLiteral("%1/Trip.opf");
    // The cut does not look at which extension it drops, so Trip.txt also ends up as Trip.opf.
    QTest::newRow("other extension dropped") << QStringLiteral("%1/Trip.txt") << QStringLiteral("Trip")
                                             << QStringLiteral("%1") << QStringLiteral("%1/Trip.opf");
    // The last dot is the first character here, so nothing is left for the name field.
    QTest::newRow("suffix alone: empty name") << QStringLiteral("%1/.opf") << QString() << QStringLiteral("%1")
                                              << QStringLiteral("%1/.opf");
    // The location stays "/" instead of becoming empty, and joining adds no second slash.
    QTest::newRow("root folder: one slash") << QStringLiteral("/Trip.opf") << QStringLiteral("Trip")
                                            << QStringLiteral("/") << QStringLiteral("/Trip.opf");
    // An empty choice queues no answer, which stands for a cancelled chooser; name and location
    // must keep their starting values.
    QTest::newRow("cancelled: nothing changes") << QString() << QStringLiteral("Book") << QStringLiteral("<home>")
                                                << QStringLiteral("<home>/Book.opf");
}

void TestNewBook::browseFillsNameAndLocation()
{
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    QFETCH(QString, location);
    QFETCH(QString, path);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Takes its text by value because replace() changes the string in place. "<home>/Book.opf"
    // becomes Book.opf in the default folder, "%1/Trip.opf" becomes Trip.opf in the temporary one.
    const auto resolve = [&dir](QString text) {
        return text.replace(QStringLiteral("<home>"), DefaultLocation()).replace(QStringLiteral("%1"), dir.path());
    };
    CScriptedPrompter& prompter = TestSupport::prompter();
    if (!chosen.isEmpty())
        prompter.answerFile(resolve(chosen));

    // The documents folder may be missing: the chooser is still given the
    // whole path (it opens at the nearest folder that exists).
    QDir().rmdir(DefaultLocation());
    // rmdir() removes only an empty folder and its result is ignored, so the checks below must
    // hold whether or not the folder is still there. The click works without exec(), as the dialog
    // need not be visible for it.
    frmNewBook dialog(nullptr, nullptr, true);
    dialog.btnBrowse->click();

    QCOMPARE(dialog.txtBookName->text(), name);
    QCOMPARE(dialog.Location(), resolve(location));
    QCOMPARE(dialog.lblBookLocation->text(), resolve(location));
    QCOMPARE(dialog.GetFileName(), resolve(path));
    // The prompter counts a call that found no queued answer, which happens only in the cancelled
    // row.
    QCOMPARE(prompter.unansweredCount(), chosen.isEmpty() ? 1 : 0);

    QCOMPARE(prompter.calls().size(), 1);
    const CScriptedPrompter::Call call = prompter.calls().first();
    QCOMPARE(call.kind, CScriptedPrompter::Kind::SavePanel);
    QCOMPARE(call.title, QStringLiteral("Save New Book As"));
    QCOMPARE(call.filter, QStringLiteral("Opf (*.opf)"));
    // The chooser starts from the path the dialog would hand out at that moment, here the
    // untouched default.
    QCOMPARE(call.savePanel.startName, DefaultLocation() + QStringLiteral("/Book.opf"));
    QVERIFY(!call.parent);
}

// Follows one dialog through four prompter calls, in this order: chooser, refusal, chooser,
// overwrite question. The indexes used below rely on that order.
void TestNewBook::browseLeavesTheChecksToOk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString old = dir.filePath(QStringLiteral("Old.opf"));
    QVERIFY(WriteFile(old, "old album"));
    CScriptedPrompter& prompter = TestSupport::prompter();

    frmNewBook dialog(nullptr, nullptr, true);
    // The checks in this callback leave only the callback when they fail; QtTest still records the
    // failure for the whole test.
    const int result = RunDialog(dialog, [&](frmNewBook* shown) {
        // An illegal name from the chooser is taken as it is ...
        prompter.answerFile(dir.filePath(QStringLiteral("a<b.opf")));
        shown->btnBrowse->click();
        QCOMPARE(shown->txtBookName->text(), QStringLiteral("a<b"));
        QCOMPARE(prompter.calls().size(), 1);
        // ... and refused by OK.
        shown->btnOk->click();
        QVERIFY(shown->isVisible());
        QCOMPARE(prompter.calls().size(), 2);
        QCOMPARE(prompter.calls().at(1).text, kIllegalNameText);

        // An existing package is chosen without a question from the chooser;
        // OK asks about it.
        prompter.answerFile(old);
        shown->btnBrowse->click();
        QCOMPARE(prompter.calls().size(), 3);
        const CScriptedPrompter::Call browse = prompter.calls().at(2);
        // The second chooser starts at the refused name, so the refusal changed neither field nor
        // location.
        QCOMPARE(browse.savePanel.startName, dir.filePath(QStringLiteral("a<b.opf")));
        // With the chooser's own confirmation on, the user would be asked twice about the same
        // file, once there and once by OK.
        QVERIFY(!browse.savePanel.confirmOverwrite);
        // Queued only now, after the chooser has taken its file, so that each answer meets the
        // call it is meant for.
        prompter.answerButton(QStringLiteral("Yes"));
        shown->btnOk->click();
    });

    QCOMPARE(result, 1);
    QCOMPARE(dialog.GetFileName(), old);
    QCOMPARE(prompter.calls().size(), 4);
    QCOMPARE(prompter.calls().at(3).title, QStringLiteral("Confirm"));
    QCOMPARE(prompter.calls().at(3).text, old + kOverwriteQuestion);
    // Even after Yes the old content is still there, since the dialog only reports the path.
    QCOMPARE(ReadFile(old), QByteArray("old album"));
}

// 1 means accepted and 0 means left without a book.
void TestNewBook::leaving_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");

    // Leaving without OK checks nothing, so an illegal name stays silent.
    QTest::newRow("Cancel") << QStringLiteral("cancel") << QStringLiteral("a<b") << 0;
    QTest::newRow("Escape") << QStringLiteral("escape") << QStringLiteral("a<b") << 0;
    QTest::newRow("close box") << QStringLiteral("close") << QStringLiteral("a<b") << 0;
    QTest::newRow("Return presses OK") << QStringLiteral("return") << QStringLiteral("Trip") << 1;
    // The 0 does not come from Return, which is refused, but from the Cancel click that the test
    // adds to end exec().
    QTest::newRow("Return with an illegal name stays") << QStringLiteral("return") << QStringLiteral("a<b") << 0;
}

void TestNewBook::leaving()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(int, result);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    frmNewBook dialog(nullptr, nullptr, true);
    dialog.SetLocation(dir.path());
    bool openAfterReturn = false;
    const int answered = RunDialog(dialog, [&](frmNewBook* shown) {
        shown->txtBookName->setText(name);
        if (how == QLatin1String("cancel")) {
            shown->btnCancel->click();
        } else if (how == QLatin1String("escape")) {
            // The key goes to the name field, where a user would be typing; the field leaves
            // Escape to the dialog, which then rejects.
            QTest::keyClick(shown->txtBookName, Qt::Key_Escape);
        } else if (how == QLatin1String("close")) {
            shown->close();
        } else {
            QTest::keyClick(shown->txtBookName, Qt::Key_Return);
            openAfterReturn = shown->isVisible();
            // After a refused Return the dialog is still up, and exec() would not come back
            // without this click.
            if (openAfterReturn)
                shown->btnCancel->click();
        }
    });

    QCOMPARE(answered, result);
    // True for the last row alone, the only one in which OK ran its check and found something to
    // report.
    const bool refused = how == QLatin1String("return") && result == 0;
    QCOMPARE(openAfterReturn, refused);
    QCOMPARE(TestSupport::prompter().calls().size(), refused ? 1 : 0);
    if (result == 1)
        QCOMPARE(dialog.GetFileName(), dir.filePath(QStringLiteral("Trip.opf")));
}

// The test class is declared in a .cpp, so its moc output has to be included after it; the slots
// are found and run through that meta-object.
BREVADO_TEST_CLASS(TestNewBook)

#include "tst_newbook.moc"
