/*
 * Checks choosing files through dialogs at two levels. The macGetSaveFileName tests go through a
 * scripted prompter: an answer may be queued, the call is made, and the recorded request is read
 * back. Other tests run a CWidgetPrompter with a live QFileDialog; the ModalDialogDriver has to
 * exist before the call, which blocks until the dialog closes. The helpers that split filter text
 * and compute panel corners are also checked directly. The scripted prompter and the application's
 * main widget are shared between tests, so init and cleanup put them back.
 */
#include "testsupport/TestSupport.h"

#include <functional>

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "Kernel/CApplication.h"
#include "Kernel/cusdef.h"
#include "Kernel/platform/CWidgetPrompter.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/ModalDialogDriver.h"

namespace {

// The blank after ";;" matters: makeFiltersList keeps it in front of "Links only", while the names
// QFileDialog reports have lost it.
const QString kAlbumFilters = QStringLiteral("Complete(*.opf + Contents);; Links only(*.opf file)");

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot without that ending, which then runs once per row.
class TstSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row, not just every test. Without the reset, the check for exactly one
    // recorded call would also count the calls of earlier rows.
    void init()
    {
        TestSupport::prompter().reset();
        TestSupport::application()->setMainWidget(nullptr);
    }

    // Runs even when a failed check has left the test early. The placement test registers a widget
    // that lives on its stack, so the pointer must not survive into the next test.
    void cleanup() { TestSupport::application()->setMainWidget(nullptr); }

    // Patterns written "(*.jpg;*.PNG)" each match their files in the open
    // dialogs; the filter chosen comes back as the caller wrote it.
    void openDialogsTakeEveryPatternOfAFilter()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pictures = QStringLiteral("Pictures (*.jpg;*.PNG)");
        const QString filter = QStringLiteral("Text (*.txt);;") + pictures;
        QStringList patterns;
        // The patterns are copied out here because the model belongs to the dialog. Rejecting ends
        // the modal loop; without it openFileNames would not return.
        ModalDialogDriver<QFileDialog> driver([&](QFileDialog* dialog) {
            if (auto* model = dialog->findChild<QFileSystemModel*>())
                patterns = model->nameFilters();
            dialog->reject();
        });
        CWidgetPrompter real;
        // Goes in as the filter to start with and comes out as the filter chosen. Pictures is the
        // second entry, so seeing its patterns in the model also shows that the starting choice
        // was respected; the first entry would give "*.txt".
        QString chosen = pictures;
        QVERIFY(real.openFileNames(nullptr, QStringLiteral("Pick"), dir.path(), filter, &chosen).isEmpty());
        QVERIFY(driver.seen());
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE(patterns, (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.PNG")}));
        QCOMPARE(chosen, pictures);
    }

    // The rows fix the splitting rules: ";;" separates if it occurs at all, otherwise line feeds
    // do; empty pieces are dropped; blanks inside a piece stay; and an empty filter still gives
    // one entry that accepts all files.
    void makeFiltersList_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("album formats, blank kept")
            << kAlbumFilters
            << QStringList{QStringLiteral("Complete(*.opf + Contents)"), QStringLiteral(" Links only(*.opf file)")};
        QTest::newRow("empty") << QString() << QStringList{QStringLiteral("All Files (*)")};
        QTest::newRow("one format") << QStringLiteral("Opf(*.opf)") << QStringList{QStringLiteral("Opf(*.opf)")};
        // Splitting at ";;" gives "A(*.a)", an empty piece and "B(*.b)"; the empty one must not
        // become a format, or the index of B would be 2 instead of 1.
        QTest::newRow("doubled separator") << QStringLiteral("A(*.a);;;;B(*.b)")
                                           << QStringList{QStringLiteral("A(*.a)"), QStringLiteral("B(*.b)")};
        QTest::newRow("line feeds without ;;") << QStringLiteral("A(*.a)\nB(*.b)\n")
                                               << QStringList{QStringLiteral("A(*.a)"), QStringLiteral("B(*.b)")};
        QTest::newRow(";; wins over line feeds") << QStringLiteral("A(*.a)\nX;;B(*.b)")
                                                 << QStringList{QStringLiteral("A(*.a)\nX"), QStringLiteral("B(*.b)")};
    }

    void makeFiltersList()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        // The leading :: is needed because this slot has the same name as the function under test
        // and hides it inside the class.
        QCOMPARE(::makeFiltersList(filter), expected);
        // A text whose brackets hold more than a plain pattern comes back whole, with its leading
        // blank.
        QCOMPARE(extractFilter(QStringLiteral(" Links only(*.opf file)")), QStringLiteral(" Links only(*.opf file)"));
    }

    // The index is the format shown as chosen: the first one when the user
    // leaves the choice alone.
    void saveReportsPathAndChosenFormat_data()
    {
        // An empty picked stands for a user who leaves the format alone. An empty offered list
        // with index -1 stands for a chooser that shows no formats.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("index");
        const QStringList album{QStringLiteral("Complete(*.opf + Contents)"), QStringLiteral(" Links only(*.opf file)")};
        QTest::newRow("choice untouched") << kAlbumFilters << QString() << album << 0;
        QTest::newRow("links only picked") << kAlbumFilters << album.at(1) << album << 1;
        QTest::newRow("complete picked") << kAlbumFilters << album.at(0) << album << 0;
        // makeFiltersList would give one entry here and for the empty filter too, yet the chooser
        // is handed none: a list of one leaves nothing to choose.
        QTest::newRow("one format offers no choice") << QStringLiteral("Opf(*.opf)") << QString() << QStringList() << -1;
        QTest::newRow("no formats offers no choice") << QString() << QString() << QStringList() << -1;
    }

    void saveReportsPathAndChosenFormat()
    {
        QFETCH(QString, filter);
        QFETCH(QString, picked);
        QFETCH(QStringList, offered);
        QFETCH(int, index);
        CScriptedPrompter& prompter = TestSupport::prompter();
        // The accented letter and the emoji, which takes two UTF-16 units, would be damaged if the
        // path passed through a narrow encoding on its way back.
        const QString path = QStringLiteral("/home/u/Alba/Léto 😀.opf");
        // The answer must be queued before the call, since the scripted prompter replies at once
        // instead of waiting for a user.
        prompter.answerFile(path, picked);
        int chosen = -1;
        QCOMPARE(macGetSaveFileName(QStringLiteral("Brevado"), filter, nullptr, nullptr, "Save As",
                                    QStringLiteral("Save As"), chosen),
                 path);
        QCOMPARE(chosen, index);
        QCOMPARE(prompter.calls().size(), 1);
        const CScriptedPrompter::Call call = prompter.lastCall();
        QCOMPARE(call.kind, CScriptedPrompter::Kind::SavePanel);
        QCOMPARE(call.title, QStringLiteral("Save As"));
        QCOMPARE(call.savePanel.filters, offered);
        QCOMPARE(call.savePanel.startName, QStringLiteral("Brevado"));
        // The caller asks before a file is replaced.
        QVERIFY(!call.savePanel.confirmOverwrite);
    }

    void cancelLeavesTheIndex()
    {
        // The filter has two formats, so 7 is no valid index, and any write to chosen would show.
        int chosen = 7;
        // No answer was queued after the reset in init. The prompter counts the request as
        // unanswered, and the caller gets the empty path of a cancelled dialog.
        QVERIFY(macGetSaveFileName(QString(), kAlbumFilters, nullptr, nullptr, nullptr, QStringLiteral("Save As"), chosen)
                    .isEmpty());
        QCOMPARE(chosen, 7);
        QCOMPARE(TestSupport::prompter().unansweredCount(), 1);
    }

    // The expected corners follow from a panel taken as 450 by 350: the middle of the area less
    // 225 across and 175 down. For the 1024 by 768 screen that is 512 - 225 = 287 and 384 - 175 =
    // 209.
    void corners_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("centred");
        QTest::addColumn<QPoint>("clamped");
        const QRect screen(0, 0, 1024, 768);
        QTest::newRow("screen at the origin") << screen << screen << QPoint(287, 209) << QPoint(287, 209);
        // 101 / 2 gives 50 and 51 / 2 gives 25, hence 50 - 225 = -175 and 25 - 175 = -150. The
        // clamped corner is the same, so negative corners are not pulled back to the screen's left
        // and top edges.
        QTest::newRow("halves cut towards zero") << QRect(0, 0, 101, 51) << screen << QPoint(-175, -150)
                                                 << QPoint(-175, -150);
        // Centring gives 700 + 200 - 225 = 675 and 500 + 150 - 175 = 475. The clamp allows at most
        // 460 left of the last column, 1023, and 360 above the last row, 767, so the corner moves
        // to 563, 407.
        QTest::newRow("past the right and bottom edges")
            << QRect(700, 500, 400, 300) << screen << QPoint(675, 475) << QPoint(1023 - 460, 767 - 360);
        // The screen's own offset has to be carried through: 1024 + 640 - 225 = 1439. Its last
        // column is 2303, so the limit of 1843 is not reached.
        QTest::newRow("second screen") << QRect(1024, 0, 1280, 1024) << QRect(1024, 0, 1280, 1024)
                                       << QPoint(1439, 337) << QPoint(1439, 337);
    }

    void corners()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, screen);
        QFETCH(QPoint, centred);
        QFETCH(QPoint, clamped);
        QCOMPARE(CentredSavePanelCorner(area), centred);
        QCOMPARE(ClampedSavePanelCorner(area, screen), clamped);
    }

    void placement()
    {
        CScriptedPrompter& prompter = TestSupport::prompter();
        // Required by the signature but not checked in this test, which looks only at the recorded
        // panel options.
        int chosen = -1;

        // Neither parent nor main window: the toolkit places it.
        macGetSaveFileName(QString(), kAlbumFilters, nullptr, nullptr, nullptr, QString(), chosen);
        QVERIFY(!prompter.lastCall().savePanel.corner);
        QVERIFY(!prompter.lastCall().savePanel.windowModal);

        // No parent: centred on the main window's screen, on every call.
        QWidget main;
        main.show();
        TestSupport::application()->setMainWidget(&main);
        const QRect screen = main.screen()->geometry();
        // The same sum as in CentredSavePanelCorner, written out so that the test does not lean on
        // the function it checks.
        const QPoint centre(screen.x() + screen.width() / 2 - 225, screen.y() + screen.height() / 2 - 175);
        for (int call = 0; call < 2; ++call) {
            macGetSaveFileName(QString(), kAlbumFilters, nullptr, nullptr, nullptr, QString(), chosen);
            QCOMPARE(prompter.lastCall().savePanel.corner, std::optional<QPoint>(centre));
            // The main window only supplies the screen; it is not passed on as the dialog's
            // parent.
            QVERIFY(!prompter.lastCall().parent);
        }

        // A visible parent: the dialog blocks that parent's window alone.
        QWidget window;
        // Created before window.show(), because a child added to a window already shown stays
        // hidden until shown itself, and a hidden parent takes the other branch. The window owns
        // and deletes it.
        auto* child = new QWidget(&window);
        window.show();
        macGetSaveFileName(QString(), kAlbumFilters, nullptr, child, nullptr, QString(), chosen);
        QVERIFY(prompter.lastCall().savePanel.windowModal);
        // The child was passed, but the request names its top-level window, since that is what a
        // window-modal dialog blocks.
        QCOMPARE(prompter.lastCall().parent, &window);
        QVERIFY(!prompter.lastCall().savePanel.corner);

        // A hidden parent counts as none.
        window.hide();
        // Hiding the window also makes the child invisible. The main widget is still registered,
        // so its screen decides the corner again.
        macGetSaveFileName(QString(), kAlbumFilters, nullptr, child, nullptr, QString(), chosen);
        QVERIFY(!prompter.lastCall().savePanel.windowModal);
        QCOMPARE(prompter.lastCall().savePanel.corner, std::optional<QPoint>(centre));
    }

    // The real dialog: Qt's own, placed where asked, offering the formats and
    // reporting the one shown as chosen.
    void widgetPrompterShowsTheFormats_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<bool>("save");
        QTest::newRow("choice untouched") << -1 << true;
        QTest::newRow("second format") << 1 << true;
        // The pick of 1 is not reached, because the driver rejects the dialog before it looks at
        // pick.
        QTest::newRow("cancelled") << 1 << false;
    }

    void widgetPrompterShowsTheFormats()
    {
        QFETCH(int, pick);
        QFETCH(bool, save);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = QStringLiteral("Léto 😀.opf");
        IPrompter::SavePanelOptions options;
        options.filters = ::makeFiltersList(kAlbumFilters);
        options.startName = QStringLiteral("Brevado");
        options.corner = QPoint(40, 30);
        options.confirmOverwrite = false;

        // The driver only collects values, and they are compared after savePanel returns. A
        // failing check inside the lambda would leave just the lambda and keep the modal dialog
        // open.
        QPoint shownAt;
        QStringList shownFilters;
        QString shownFilter;
        QString shownName;
        QString typedOver;
        ModalDialogDriver<QFileDialog> driver([&](QFileDialog* dialog) {
            shownAt = dialog->pos();
            shownFilters = dialog->nameFilters();
            shownFilter = dialog->selectedNameFilter();
            shownName = dialog->selectedFiles().value(0);
            if (!save) {
                dialog->reject();
                return;
            }
            if (pick >= 0)
                dialog->selectNameFilter(dialog->nameFilters().at(pick));
            // As a user saves: into the folder, under the name typed over the
            // offered one in the name field, which has the keyboard focus.
            dialog->setDirectory(dir.path());
            // Asks for the focused widget instead of searching by name, so the test also shows
            // that a user could type straight away.
            auto* nameField = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            // Without the right field the dialog is still closed, so the test fails on the
            // comparisons below and does not hang.
            if (!nameField || nameField->window() != dialog) {
                dialog->reject();
                return;
            }
            typedOver = nameField->text();
            nameField->setText(name);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        CWidgetPrompter real;
        // Not an index of either format, so the cancelled row can tell an untouched value from a
        // written one.
        int chosen = 5;
        const QString path = real.savePanel(nullptr, QStringLiteral("Save As"), options, &chosen);
        QVERIFY(driver.seen());
        QCOMPARE(shownAt, QPoint(40, 30));
        // QFileDialog tidies blanks in its filter names, so the second one differs from the text
        // in options.filters.
        QCOMPARE(shownFilters,
                 (QStringList{QStringLiteral("Complete(*.opf + Contents)"), QStringLiteral("Links only(*.opf file)")}));
        QCOMPARE(shownFilter, shownFilters.first());
        // The bare start name is shown as a full path in whatever folder the dialog opened in, so
        // only its end is fixed.
        QVERIFY(shownName.endsWith(QLatin1String("/Brevado")));
        if (!save) {
            QVERIFY(path.isEmpty());
            QCOMPARE(chosen, 5);
            return;
        }
        QCOMPARE(typedOver, QStringLiteral("Brevado"));
        QCOMPARE(path, dir.filePath(name));
        // With pick at -1 the first format is still showing, and that counts as choosing index 0.
        QCOMPARE(chosen, pick < 0 ? 0 : pick);
    }

    // A proposed path opens the chooser in its folder with the file's name in
    // the name field, and comes back whole when saved as proposed; of a
    // missing folder the nearest one above it that exists is opened.
    void widgetPrompterOpensAtTheProposedPath_data()
    {
        // The made folder is created below the temporary folder before the dialog opens. Paths are
        // relative to that folder unless they start with a slash, and an empty shownFolder means
        // the temporary folder itself.
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("shownFolder");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("folder there") << "Documents" << "Documents/Book.opf" << "Documents" << "Book.opf";
        QTest::newRow("dots in the name") << "Documents" << "Documents/Trip.2024.opf" << "Documents"
                                          << "Trip.2024.opf";
        QTest::newRow("folder missing") << "" << "Documents/Book.opf" << "" << "Documents/Book.opf";
        // Documents exists but a and a/b do not, so the chooser opens in Documents and the missing
        // part moves into the name field. Joined again, the two give the proposed path.
        QTest::newRow("two folders missing") << "Documents" << "Documents/a/b/Book.opf" << "Documents"
                                             << "a/b/Book.opf";
        QTest::newRow("root folder") << "" << "/Book.opf" << "/" << "Book.opf";
    }

    void widgetPrompterOpensAtTheProposedPath()
    {
        QFETCH(QString, made);
        QFETCH(QString, start);
        QFETCH(QString, shownFolder);
        QFETCH(QString, shownName);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A leading slash marks a path outside the temporary folder, which is taken as it stands;
        // the root folder row needs this.
        const auto inSandbox = [&dir](const QString& path) {
            return path.startsWith(QLatin1Char('/')) ? path : QDir::cleanPath(dir.filePath(path));
        };
        if (!made.isEmpty())
            QVERIFY(QDir().mkpath(dir.filePath(made)));
        IPrompter::SavePanelOptions options;
        options.filters = QStringList{QStringLiteral("Opf (*.opf)")};
        options.startName = inSandbox(start);
        options.confirmOverwrite = false;

        QString openedIn;
        QString nameShown;
        ModalDialogDriver<QFileDialog> driver([&](QFileDialog* dialog) {
            openedIn = dialog->directory().absolutePath();
            // fileNameEdit is the object name of the name field inside Qt's own dialog. If it is
            // not found the name stays empty and the comparison below fails.
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            nameShown = nameField != nullptr ? nameField->text() : QString();
            // Nothing is typed or changed first, so the returned path shows what the proposal
            // alone leads to.
            static_cast<QDialog*>(dialog)->accept();
        });
        CWidgetPrompter real;
        const QString path = real.savePanel(nullptr, QStringLiteral("Save New Book As"), options, nullptr);
        QVERIFY(driver.seen());
        QCOMPARE(openedIn, inSandbox(shownFolder));
        QCOMPARE(nameShown, shownName);
        QCOMPARE(path, inSandbox(start));
    }
};

BREVADO_TEST_CLASS(TstSaveDialog)

#include "tst_savedialog.moc"
