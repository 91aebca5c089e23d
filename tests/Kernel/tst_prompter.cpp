/*
 * Tests two implementations of IPrompter: CWidgetPrompter, which runs real Qt dialogs, and the
 * scripted prompter, which answers from a queue and records each call. A widget prompter call
 * blocks until its dialog ends, so whatever works the dialog is set up before the call and acts
 * from inside the modal loop. Flags set there are checked after the call returns, which shows that
 * a dialog really came up. The scripted prompter is one shared object: tests queue answers on it
 * through TestSupport::prompter() and ask through Prompter().
 */
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "Kernel/platform/CWidgetPrompter.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/ModalDialogDriver.h"

// The prompter layer and the sandbox the harness gives every test.
class TstPrompter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sandboxKeepsTestsAwayFromTheRealHome();
    // Qt Test runs this slot first, then calls the slot of the same name without _data once for
    // each row.
    void widgetPrompterAnswersTheButtonPressed_data();
    void widgetPrompterAnswersTheButtonPressed();
    void widgetPrompterPrintsToAPdfFile();
    void widgetPrompterSetsUpThePrinter();
    void scriptedPrompterAnswersInOrderAndRecords();
    void aFormRunsShownOrAsTheBoxThatStandsForIt();
};

void TstPrompter::sandboxKeepsTestsAwayFromTheRealHome()
{
    QCOMPARE(QDir::homePath(), TestSupport::homeFolder());
    QVERIFY(TestSupport::homeFolder().startsWith(QDir::tempPath()));
    QCOMPARE(QDir::currentPath(), TestSupport::workingFolder());
    // Relative paths resolve against the current folder, so this and the next check look inside
    // the working folder just compared.
    QVERIFY(QFileInfo(QStringLiteral("System")).isDir());
    QVERIFY(QFileInfo(QStringLiteral("Template")).isDir());
    // Compares identity, not content: answers queued on the harness object reach code that asks
    // through Prompter(). The cast gives both pointers the same type for QCOMPARE.
    QCOMPARE(&Prompter(), static_cast<IPrompter*>(&TestSupport::prompter()));
}

void TstPrompter::widgetPrompterAnswersTheButtonPressed_data()
{
    QTest::addColumn<QString>("press"); // a button text, or empty to close with Escape
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("checkBox"); // offered when not empty
    QTest::addColumn<bool>("tick");

    // With no check box text this row goes through message(); the other two go through
    // messageWithCheckBox().
    QTest::newRow("first") << QStringLiteral("Yes") << 0 << QString() << false;
    QTest::newRow("last, check box ticked") << QStringLiteral("Cancel") << 2 << QStringLiteral("Apply to all")
                                            << true;
    // The answer is 1 ("No"), the escape index passed to the prompter, and not 2, the last button.
    QTest::newRow("escape gives the escape button") << QString() << 1 << QStringLiteral("Apply to all") << false;
}

void TstPrompter::widgetPrompterAnswersTheButtonPressed()
{
    QFETCH(QString, press);
    QFETCH(int, expected);
    QFETCH(QString, checkBox);
    QFETCH(bool, tick);

    bool seen = false;
    // Must be queued before the prompter call, which blocks: the timer fires once the message box
    // runs its own event loop. The captured locals are still alive then, because this function is
    // waiting in that call.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed check in here leaves only the lambda, so seen stays false when no box is found
        // and the check after the call fails as well.
        QVERIFY(box);
        seen = box->text() == QLatin1String("Save changes?");
        QCOMPARE(box->checkBox() != nullptr, !checkBox.isEmpty());
        if (box->checkBox() != nullptr) {
            QCOMPARE(box->checkBox()->text(), checkBox);
            QVERIFY(!box->checkBox()->isChecked());
            box->checkBox()->setChecked(tick);
        }
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // The buttons are matched by their text, so the index returned is tested separately from
        // the way the button was found.
        const auto buttons = box->findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            if (button->text() == press)
                button->click();
        }
    });
    CWidgetPrompter prompter;
    const QStringList buttons{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")};
    // Starts as the opposite of what is expected, so a prompter that never writes the state fails.
    // In the "Cancel" row it starts false and must come back true.
    bool ticked = !tick;
    const int answer = checkBox.isEmpty()
                           ? prompter.message(nullptr, IPrompter::Icon::Question, QStringLiteral("Brevado"),
                                              QStringLiteral("Save changes?"), buttons, 0, 1)
                           : prompter.messageWithCheckBox(nullptr, IPrompter::Icon::Question,
                                                          QStringLiteral("Brevado"),
                                                          QStringLiteral("Save changes?"), buttons, 0, 1, checkBox,
                                                          &ticked);
    QVERIFY(seen);
    QCOMPARE(answer, expected);
    if (!checkBox.isEmpty())
        QCOMPARE(ticked, tick);
}

// The print dialog offers "Print to File (PDF)" whatever printer queues
// there are (none is set up here); chosen with a file, the printer writes
// that file. A cancelled dialog answers false.
void TstPrompter::widgetPrompterPrintsToAPdfFile()
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("printed.pdf"));
    bool offered = false;
    ModalDialogDriver<QPrintDialog> driver([&offered, &pdf](QPrintDialog* dialog) {
        // The printer list is recognised by its entry: findText() gives -1 in every combo box that
        // lacks it, and those are skipped.
        for (QComboBox* printers : dialog->findChildren<QComboBox*>()) {
            const int entry = printers->findText(QStringLiteral("Print to File (PDF)"));
            if (entry < 0)
                continue;
            offered = true;
            printers->setCurrentIndex(entry);
        }
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            if (field->objectName() == QLatin1String("filename"))
                field->setText(pdf);
        }
        dialog->accept();
    });
    CWidgetPrompter prompter;
    QPrinter printer(QPrinter::PrinterResolution);
    QVERIFY(prompter.printDialog(nullptr, printer));
    QVERIFY(driver.seen());
    QVERIFY(offered);
    // The choices made in the dialog must have reached the caller's printer object, which was
    // passed in.
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer.outputFileName(), pdf);

    ModalDialogDriver<QPrintDialog> cancelling([](QPrintDialog* dialog) { dialog->reject(); });
    QVERIFY(!prompter.printDialog(nullptr, printer));
    QVERIFY(cancelling.seen());
}

// Printer Setup is Qt's print dialog under its own title, without a page
// range; what the user sets there stays in the printer only when accepted.
void TstPrompter::widgetPrompterSetsUpThePrinter()
{
    CWidgetPrompter prompter;
    QPrinter printer(QPrinter::HighResolution);
    // Copied out while the dialog is open and compared after the call, where a failure ends the
    // test itself.
    QString title;
    ModalDialogDriver<QPrintDialog> accepting([&title](QPrintDialog* dialog) {
        title = dialog->windowTitle();
        QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        dialog->accept();
    });
    QVERIFY(prompter.printerSetup(nullptr, printer));
    QVERIFY(accepting.seen());
    QCOMPARE(title, QStringLiteral("Printer Setup"));
    ModalDialogDriver<QPrintDialog> cancelling([](QPrintDialog* dialog) { dialog->reject(); });
    QVERIFY(!prompter.printerSetup(nullptr, printer));
    QVERIFY(cancelling.seen());
}

void TstPrompter::scriptedPrompterAnswersInOrderAndRecords()
{
    CScriptedPrompter& prompter = TestSupport::prompter();
    // "No" stands at index 1 of the buttons below. The first message passes -1 as its escape
    // button, so its answer of 1 can only come from this queued text.
    prompter.answerButton(QStringLiteral("No"));
    prompter.answerFile(QStringLiteral("/tmp/a.opf"), QStringLiteral("Albums (*.opf)"));

    const QStringList buttons{QStringLiteral("Yes"), QStringLiteral("No")};
    QCOMPARE(Prompter().message(nullptr, IPrompter::Icon::Warning, QStringLiteral("T"), QStringLiteral("first"),
                                buttons, 0, -1),
             1);
    QString filter;
    QCOMPARE(Prompter().saveFileName(nullptr, QStringLiteral("Save"), QString(), QStringLiteral("x"), &filter),
             QStringLiteral("/tmp/a.opf"));
    QCOMPARE(filter, QStringLiteral("Albums (*.opf)"));

    // Nothing queued: the box is closed and the call is counted, never blocking.
    QCOMPARE(Prompter().message(nullptr, IPrompter::Icon::Warning, QStringLiteral("T"), QStringLiteral("second"),
                                buttons, 0, 1),
             1);
    QVERIFY(Prompter().existingDirectory(nullptr, QStringLiteral("Folder"), QString()).isEmpty());

    // Two messages, one save and one directory request make four calls; the second message and the
    // directory request found nothing queued, hence two unanswered.
    QCOMPARE(prompter.calls().size(), 4);
    QCOMPARE(prompter.calls().at(0).text, QStringLiteral("first"));
    QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::Directory);
    QCOMPARE(prompter.unansweredCount(), 2);
    QVERIFY(!prompter.hasPendingAnswers());
}

// The widget prompter shows the form itself; the scripted one works it when a
// form of its class is queued, and otherwise asks the box that stands for it:
// titled like the form, its first button the default, its last what closing
// answers, each button answering its own result.
void TstPrompter::aFormRunsShownOrAsTheBoxThatStandsForIt()
{
    QDialog form;
    form.setWindowTitle(QStringLiteral("Form"));
    const QStringList buttons{QStringLiteral("Now"), QStringLiteral("Later"), QStringLiteral("Never")};
    // Runs parallel to buttons: "Now" gives 1, "Later" -1 and "Never" 0.
    const QList<int> results{1, -1, 0};
    // Looks up Prompter() at each call, so the same question goes to whichever prompter is
    // installed at that moment.
    const auto ask = [&] { return Prompter().askForm(form, IPrompter::Icon::Question, QStringLiteral("asked"), buttons, results); };

    {
        // With null installed the form itself is shown. The 7 is not among the results, so it can
        // only come from the form's own done().
        IPrompter* scripted = SetPrompter(nullptr);
        ModalDialogDriver<QDialog> driver([](QDialog* shown) { shown->done(7); });
        const int answered = ask();
        // Put back before the checks, because a failing check returns at once and would leave
        // later tests without the scripted prompter.
        SetPrompter(scripted);
        QVERIFY(driver.seen());
        QCOMPARE(answered, 7);
    }

    CScriptedPrompter& prompter = TestSupport::prompter();
    // Clears the record, so the unanswered count of 1 further down covers this part alone.
    prompter.reset();
    prompter.answerButton(QStringLiteral("Later"));
    QCOMPARE(ask(), -1);
    // Kept as a copy, since further calls are recorded below.
    const CScriptedPrompter::Call box = prompter.lastCall();
    QCOMPARE(box.kind, CScriptedPrompter::Kind::Message);
    QCOMPARE(box.icon, IPrompter::Icon::Question);
    QCOMPARE(box.title, QStringLiteral("Form"));
    QCOMPARE(box.text, QStringLiteral("asked"));
    QCOMPARE(box.buttons, buttons);
    QCOMPARE(box.defaultButton, 0);
    // Index 2 is "Never", whose result is 0, the answer expected when nothing is queued.
    QCOMPARE(box.escapeButton, 2);
    // Unanswered, the box is closed: the form's last button.
    QCOMPARE(ask(), 0);
    QCOMPARE(prompter.unansweredCount(), 1);

    // With a form queued, no box stands in: the function gets the visible form, and its 5, again
    // not among the results, is returned unchanged.
    prompter.answerShownForm<QDialog>([](QDialog& shown) {
        QVERIFY(shown.isVisible());
        shown.done(5);
    });
    QCOMPARE(ask(), 5);
    QCOMPARE(prompter.lastCall().kind, CScriptedPrompter::Kind::Form);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Form"));
    QVERIFY(!form.isVisible());
    QVERIFY(!prompter.hasPendingAnswers());
}

// The class uses Q_OBJECT inside a source file, so the generated moc code has to be included after
// it.
BREVADO_TEST_CLASS(TstPrompter)

#include "tst_prompter.moc"
