/*
 * Checks the two dialogs that ask before a file is replaced: where their widgets stand, the texts
 * built from the names given, and the number exec() returns for a button or key. The answer tests
 * go through RunForm, which takes the scripted prompter out for the length of the call so that the
 * real form comes up and a ModalDialogDriver can press its buttons. The last test leaves the
 * scripted prompter in place and shows exec() taking queued answers in order instead. In both ways
 * 1 means replace, 0 keep the file and, for the copy form, -1 stop.
 */
#include "testsupport/TestSupport.h"

#include <functional>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

#include "Kernel/platform/IPrompter.h"
#include "filecommands/frmCopyReplace.h"
#include "filecommands/frmSaveReplace.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/ModalDialogDriver.h"

namespace {

// Runs the form modally as the program does, shown by the widget prompter,
// letting act work it once it is up; answers what exec() answered, or -2
// when the form never came up.
template <typename Form>
int RunForm(Form& form, const std::function<void(Form*)>& act)
{
    // SetPrompter() hands back the prompter it displaces, which is kept so that it can be put
    // back.
    IPrompter* scripted = SetPrompter(nullptr);
    // The prompter is shared by the whole program, so it must be restored on every way out. Being
    // declared before the driver, the guard runs after the driver is destroyed.
    const auto restore = qScopeGuard([scripted] { SetPrompter(scripted); });
    ModalDialogDriver<Form> driver(act);
    const int result = form.exec();
    // -2 lies outside the answers -1, 0 and 1, so a form that was not seen cannot pass for Stop or
    // Cancel.
    return driver.seen() ? result : -2;
}

// What one widget is expected to look like. The name is the object name it is found by, and the
// place is relative to the form, since checkPlaced() also demands that the form is the direct
// parent.
struct Placed
{
    const char* name;
    QString text;
    QRect place;
    int pointSize;
    bool bold;
};

// Each named child stands where it should, in its font, with its text.
void checkPlaced(QDialog& form, const QList<Placed>& widgets)
{
    // A failed check returns from this helper alone, so the first mismatch ends the loop and the
    // widgets after it are not looked at.
    for (const Placed& expected : widgets) {
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(expected.name));
        QVERIFY2(widget, expected.name);
        QCOMPARE(widget->parentWidget(), &form);
        QCOMPARE(widget->geometry(), expected.place);
        QCOMPARE(widget->font().pointSize(), expected.pointSize);
        QCOMPARE(widget->font().bold(), expected.bold);
        // The text is compared for labels and for buttons; QAbstractButton covers both the check
        // box and the push buttons. Another kind of widget has its place and font checked only.
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), expected.text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), expected.text);
    }
}

// Sets the alpha byte to 255 and keeps the colour, so 0x00336699 becomes 0xFF336699. Two pixels
// then compare by colour alone, whatever alpha they came with.
QRgb opaque(QRgb pixel)
{
    return pixel | 0xFF000000u;
}

} // namespace

// The two replace prompts: their forms, their built texts (through Latin-1),
// their answers, and the scripted stand-in the other tests answer.
class TestReplacePrompts : public QObject
{
    Q_OBJECT

private slots:
    void copyReplaceForm();
    void copyReplaceTexts_data();
    void copyReplaceTexts();
    void copyReplaceAnswers_data();
    void copyReplaceAnswers();
    void copyReplaceNamesTheRunsOwnFile();
    void saveReplaceForm();
    void saveReplaceAnswers_data();
    void saveReplaceAnswers();
    void scriptedPrompterAnswersTheForms();
};

void TestReplacePrompts::copyReplaceForm()
{
    frmCopyReplace form(nullptr, nullptr, true);
    QCOMPARE(form.objectName(), QStringLiteral("frmCopyReplace"));
    QCOMPARE(frmCopyReplace(nullptr, "named").objectName(), QStringLiteral("named"));
    QVERIFY(form.isModal());
    QCOMPARE(form.windowTitle(), QStringLiteral("Copy"));
    // 397 x 165; a button whose word needs more room in the desktop's font
    // is wider by as much, and the buttons right of it and the form with it.
    const int dDont = form.btnDontReplace->width() - 114;
    const int dStop = form.btnStop->width() - 58;
    const int dReplace = form.btnReplace->width() - 83;
    // 114, 58 and 83 are the least widths of the buttons; a larger font may widen them, but they
    // do not shrink.
    QVERIFY(dDont >= 0 && dStop >= 0 && dReplace >= 0);
    // If "Don't Replace" needs 120 pixels, dDont is 6: Stop then starts at 251 instead of 245,
    // Replace at 312 instead of 306, and the form is 403 wide.
    QCOMPARE(form.size(), QSize(397 + dDont + dStop + dReplace, 165));

    // The gaps of 3 pixels between the buttons and the margin of 8 at the right stay the same
    // however wide the buttons get. The two labels are compared with their own text, so only place
    // and font count for them here; copyReplaceTexts() checks the wording.
    checkPlaced(form, {
                          {"chkApplyAll", QStringLiteral("Apply to all"), QRect(8, 127, 118, 24), 12, false},
                          {"lblDestination", form.lblDestination->text(), QRect(10, 10, 330, 20), 11, true},
                          {"btnDontReplace", QStringLiteral("Don't Replace"), QRect(128, 122, 114 + dDont, 33), 12,
                           false},
                          {"btnStop", QStringLiteral("Stop"), QRect(245 + dDont, 122, 58 + dStop, 33), 12, false},
                          {"btnReplace", QStringLiteral("Replace"),
                           QRect(306 + dDont + dStop, 122, 83 + dReplace, 33), 12, false},
                          {"lblDescription", form.lblDescription->text(), QRect(10, 54, 377, 62), 11, false},
                      });
    QCOMPARE(form.findChild<QCheckBox*>(QStringLiteral("chkApplyAll")), form.chkApplyAll);
    QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("btnReplace")), form.btnReplace);
    QVERIFY(form.btnReplace->isDefault());
    QVERIFY(!form.btnDontReplace->isDefault() && !form.btnStop->isDefault());
    QVERIFY(form.lblDescription->wordWrap());
    // Tested as a flag because the alignment may carry a horizontal part too.
    QVERIFY(form.lblDescription->alignment() & Qt::AlignVCenter);
    QVERIFY(!form.chkApplyAll->isChecked());

    // A bar that never advances, under the destination line.
    QCOMPARE(form.findChild<QProgressBar*>(QStringLiteral("progressBar1")), form.progressBar1);
    QCOMPARE(form.progressBar1->size(), QSize(270, 12));
    // With the minimum at its default of 0, a maximum of 0 makes QProgressBar show a busy
    // indicator instead of a share of work done.
    QCOMPARE(form.progressBar1->maximum(), 0);
    // QRect::bottom() is the last row inside the rectangle: for a label at y 10 and 20 high it is
    // 29, so the bar has to start at 30 or lower.
    QVERIFY(form.progressBar1->y() > form.lblDestination->geometry().bottom());

    // The warning picture, 37 x 35, scaled into a 40 x 40 label at the top
    // right: a yellow triangle on a transparent ground.
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("pixIcon")), form.pixIcon);
    QCOMPARE(form.pixIcon->size(), QSize(40, 40));
    QVERIFY(form.pixIcon->x() > form.width() / 2 && form.pixIcon->y() < 20);
    QVERIFY(form.pixIcon->hasScaledContents());
    // pixmap() returns the picture as it was set, before the label scales it, so the size and the
    // sampled points below are in the picture's own 37 x 35 pixels.
    const QImage warning = form.pixIcon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(warning.size(), QSize(37, 35));
    QCOMPARE(qAlpha(warning.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(warning.pixel(36, 0)), 0);
    // A point low on the left within the triangle: much red and green with little blue is yellow.
    // The bounds are loose, so the exact shade may vary.
    const QRgb inside = warning.pixel(10, 28);
    QCOMPARE(qAlpha(inside), 255);
    QVERIFY(qRed(inside) > 200 && qGreen(inside) > 150 && qBlue(inside) < 80);
    // Column 18 is the middle of 37; the low red there means something dark is drawn on the
    // yellow.
    QVERIFY(qRed(warning.pixel(18, 16)) < 80);
}

void TestReplacePrompts::copyReplaceTexts_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("destinationLine");
    QTest::addColumn<QString>("description");

    // Shared by the rows, and ending in the words that copyReplaceTexts() swaps to get the text
    // for a move.
    const QString ending = QStringLiteral(" already exists in this location. Do you want to replace it with the one "
                                          "you are copying?");
    QTest::newRow("photo.old.jpg into Pics")
        << "Pics" << "photo.old" << "jpg" << "Preparing copy to \"Pics\""
        << "An item named \"photo.old\" with extension \".jpg\"" + ending;
    QTest::newRow("no extension shows the point alone")
        << "Pics" << "README" << "" << "Preparing copy to \"Pics\"" << "An item named \"README\" with extension \".\""
                                                                         + ending;
    // U+0159 has no code in Latin-1, so each one turns into a single "?", while the letters around
    // it stay. U+00E9 in the next row does have one and comes through unchanged.
    QTest::newRow("outside Latin-1 shows ?")
        << QStringLiteral("Mo\u0159e") << QStringLiteral("\u0159eka") << "jpg" << "Preparing copy to \"Mo?e\""
        << "An item named \"?eka\" with extension \".jpg\"" + ending;
    QTest::newRow("Latin-1 stays") << QStringLiteral("Caf\u00e9") << QStringLiteral("\u00e9t\u00e9") << "png"
                                   << QStringLiteral("Preparing copy to \"Caf\u00e9\"")
                                   << QStringLiteral("An item named \"\u00e9t\u00e9\" with extension \".png\"")
                                          + ending;
}

void TestReplacePrompts::copyReplaceTexts()
{
    QFETCH(QString, destination);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, destinationLine);
    QFETCH(QString, description);

    frmCopyReplace form(nullptr, nullptr, true);
    // The fourth argument says whether the run has several items; it decides if "Apply to all" is
    // offered, not the wording.
    form.setProperties(destination, name, extension, true);
    QCOMPARE(form.lblDestination->text(), destinationLine);
    QCOMPARE(form.lblDescription->text(), description);

    // A move asks about the one the user is moving.
    frmCopyReplace move(nullptr, nullptr, true);
    // The sixth argument changes the question to moving; the fifth, false here, would add the
    // sentence about the same operation. The destination line says "copy" even for a move.
    move.setProperties(destination, name, extension, true, false, true);
    QCOMPARE(move.lblDestination->text(), destinationLine);
    // QString::replace() changes description itself, so this has to come after the comparison with
    // the copy's text.
    QCOMPARE(move.lblDescription->text(),
             description.replace(QStringLiteral("you are copying?"), QStringLiteral("you are moving?")));
}

void TestReplacePrompts::copyReplaceAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("several");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("result");

    QTest::newRow("Replace, run of 3, applied to all") << "replace" << true << true << 1;
    QTest::newRow("Replace, run of 3") << "replace" << true << false << 1;
    QTest::newRow("Don't Replace, applied to all") << "dontreplace" << true << true << 0;
    QTest::newRow("Stop") << "stop" << true << false << -1;
    // Escape gives the answer of "Don't Replace", not the -1 of Stop, so closing the box does not
    // read as ending the run.
    QTest::newRow("Escape keeps the file") << "escape" << true << false << 0;
    QTest::newRow("Return replaces") << "return" << true << false << 1;
    QTest::newRow("one item: no Apply to all") << "replace" << false << false << 1;
}

void TestReplacePrompts::copyReplaceAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, several);
    QFETCH(bool, tick);
    QFETCH(int, result);

    frmCopyReplace form(nullptr, nullptr, true);
    form.setFixedSize(form.size());
    form.setProperties(QStringLiteral("Pics"), QStringLiteral("photo.old"), QStringLiteral("jpg"), several);
    bool offered = false;
    const int answered = RunForm<frmCopyReplace>(form, [&](frmCopyReplace* shown) {
        // A child counts as visible only while its window is shown, so this has to be read here
        // and not after exec().
        offered = shown->chkApplyAll->isVisible();
        // click() toggles the box, and the form starts with it clear, so one click ticks it.
        if (tick)
            shown->chkApplyAll->click();
        // The last branch sends a key to the form itself: Escape for "escape", and Return for what
        // remains, which reaches the default button.
        if (how == QLatin1String("replace"))
            shown->btnReplace->click();
        else if (how == QLatin1String("dontreplace"))
            shown->btnDontReplace->click();
        else if (how == QLatin1String("stop"))
            shown->btnStop->click();
        else
            QTest::keyClick(shown, how == QLatin1String("escape") ? Qt::Key_Escape : Qt::Key_Return);
    });
    QCOMPARE(answered, result);
    QCOMPARE(form.result(), result);
    QVERIFY(!form.isVisible());
    QCOMPARE(offered, several);
    // The tick has to outlast the closing of the form, because it is read after exec() has
    // returned.
    QCOMPARE(form.chkApplyAll->isChecked(), tick);
}

// A file the same run put there: the question says so, and the form grows
// to show it whole, its buttons below it, still fixed in size.
void TestReplacePrompts::copyReplaceNamesTheRunsOwnFile()
{
    frmCopyReplace form(nullptr, nullptr, true);
    form.setFixedSize(form.size());
    const QSize before = form.size();
    // The last three arguments stand for several items, a file put there by this run, and a move.
    form.setProperties(QStringLiteral("Pics"), QStringLiteral("x"), QStringLiteral("jpg"), true, true, true);
    QCOMPARE(form.lblDestination->text(), QStringLiteral("Preparing copy to \"Pics\""));
    QCOMPARE(form.lblDescription->text(),
             QStringLiteral("An item named \"x\" with extension \".jpg\" already exists in this location. Do you "
                            "want to replace it with the one you are moving? It was put there by this same "
                            "operation, so it is kept."));
    // heightForWidth() tells how high the wrapped text is at the label's present width; if that is
    // no more than the label's height, no line is cut.
    QVERIFY(form.lblDescription->heightForWidth(form.lblDescription->width()) <= form.lblDescription->height());
    for (QWidget* below : {static_cast<QWidget*>(form.chkApplyAll), static_cast<QWidget*>(form.btnDontReplace),
                           static_cast<QWidget*>(form.btnStop), static_cast<QWidget*>(form.btnReplace)}) {
        QVERIFY(below->geometry().top() > form.lblDescription->geometry().bottom());
        // Contains the whole rectangle, so a button pushed partly over the lower edge of the form
        // fails too.
        QVERIFY(form.rect().contains(below->geometry()));
    }
    QCOMPARE(form.width(), before.width());
    // Not a strict comparison: in a small enough font the longer text may fit without the form
    // growing.
    QVERIFY(form.height() >= before.height());
    // A fixed size means equal minimum and maximum, so growing the form has to move both; the next
    // check ties the actual size to them.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.size(), form.minimumSize());

    // The usual question keeps the form as it was made.
    frmCopyReplace usual(nullptr, nullptr, true);
    usual.setFixedSize(usual.size());
    usual.setProperties(QStringLiteral("Pics"), QStringLiteral("x"), QStringLiteral("jpg"), true);
    QCOMPARE(usual.size(), before);
    QVERIFY(!usual.lblDescription->text().contains(QStringLiteral("this same operation")));
}

void TestReplacePrompts::saveReplaceForm()
{
    frmSaveReplace form(nullptr, nullptr, true);
    QCOMPARE(form.objectName(), QStringLiteral("frmSaveReplace"));
    QCOMPARE(frmSaveReplace(nullptr, "named").objectName(), QStringLiteral("named"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Save"));
    QCOMPARE(form.size(), QSize(422, 135));
    // The two buttons are expected in the application's own font size, which depends on the
    // desktop, unlike the 14 and 12 points of the labels.
    const int plain = QApplication::font().pointSize();
    checkPlaced(form, {
                          {"btnReplace", QStringLiteral("Replace"), QRect(312, 92, 100, 33), plain, false},
                          {"textLabel5", QStringLiteral("Save"), QRect(110, 10, 300, 25), 14, true},
                          {"textLabel6", form.textLabel6->text(), QRect(110, 37, 280, 51), 12, false},
                          {"btnCancel", QStringLiteral("Cancel"), QRect(216, 92, 90, 33), plain, false},
                      });
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("textLabel6")), form.textLabel6);
    QVERIFY(form.btnReplace->isDefault());
    QVERIFY(!form.btnCancel->isDefault());
    QVERIFY(form.textLabel6->wordWrap());

    // The file and the absolute folder that holds it, even from a relative
    // path; a name outside Latin-1 shows "?".
    form.setFileName(QStringLiteral("sub/b.png"));
    // Run from /work, the text would be "The file b.png in /work/sub already exists. Replace it?
    // ". The folder need not exist, since only the path is worked out.
    QCOMPARE(form.textLabel6->text(), QStringLiteral("The file b.png in ") + QDir::current().filePath(QStringLiteral("sub"))
                                          + QStringLiteral(" already exists. Replace it? "));
    form.setFileName(QStringLiteral("/tmp/Pics/\u0159eka.png"));
    QCOMPARE(form.textLabel6->text(), QStringLiteral("The file ?eka.png in /tmp/Pics already exists. Replace it? "));

    // The icon at (10, 10), 80 x 80: its drawing inside, its masked corners
    // showing the window, nothing of it beyond its square.
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Taken from the form's palette and not written as a number, so the check holds under any
    // colour scheme.
    const QRgb ground = opaque(form.palette().color(QPalette::Window).rgb());
    // (10, 10) and (89, 89) are the first and last pixels of the square, since 10 + 80 - 1 is 89.
    QCOMPARE(opaque(shot.pixel(10, 10)), ground);
    QCOMPARE(opaque(shot.pixel(89, 89)), ground);
    QVERIFY(opaque(shot.pixel(50, 50)) != ground);
    QVERIFY(opaque(shot.pixel(15, 50)) != ground);
    int drawn = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 105; ++x) {
            // Inside the square the pixels that differ from the window are counted. Outside it
            // they must match the window up to column 99 and row 89, so (95, 50) is compared and
            // (102, 50) is not. That stops short of the labels, which begin at 110, and the
            // buttons, which begin at row 92.
            const bool inIcon = QRect(10, 10, 80, 80).contains(x, y);
            if (inIcon)
                drawn += opaque(shot.pixel(x, y)) != ground ? 1 : 0;
            else if (x < 100 && y < 90)
                QCOMPARE(opaque(shot.pixel(x, y)), ground);
        }
    }
    // More than 3200 of the 6400 pixels have to be drawn; a few stray marks would not do.
    QVERIFY2(drawn > 80 * 80 / 2, qPrintable(QString::number(drawn)));
}

void TestReplacePrompts::saveReplaceAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Replace") << "replace" << 1;
    QTest::newRow("Cancel") << "cancel" << 0;
    QTest::newRow("Escape cancels") << "escape" << 0;
    QTest::newRow("Return replaces") << "return" << 1;
}

void TestReplacePrompts::saveReplaceAnswers()
{
    QFETCH(QString, how);
    QFETCH(int, result);

    frmSaveReplace form(nullptr, nullptr, true);
    form.setFixedSize(form.size());
    form.setFileName(QStringLiteral("/tmp/b.png"));
    // Worked as in copyReplaceAnswers(): a click for the named button, otherwise Escape or Return
    // sent to the form.
    const int answered = RunForm<frmSaveReplace>(form, [&how](frmSaveReplace* shown) {
        if (how == QLatin1String("replace"))
            shown->btnReplace->click();
        else if (how == QLatin1String("cancel"))
            shown->btnCancel->click();
        else
            QTest::keyClick(shown, how == QLatin1String("escape") ? Qt::Key_Escape : Qt::Key_Return);
    });
    QCOMPARE(answered, result);
    QVERIFY(!form.isVisible());
}

void TestReplacePrompts::scriptedPrompterAnswersTheForms()
{
    CScriptedPrompter& prompter = TestSupport::prompter();
    // This class has no init(), so the test clears the shared prompter itself, here and again at
    // its end.
    prompter.reset();
    // Answers are used up in the order queued: Replace for the first form, Stop for the second,
    // Replace for the save form. The true ticks the check box along with the button.
    prompter.answerButton(QStringLiteral("Replace"), true);
    prompter.answerButton(QStringLiteral("Stop"));
    prompter.answerButton(QStringLiteral("Replace"));

    frmCopyReplace first(nullptr, nullptr, true);
    first.setProperties(QStringLiteral("Pics"), QStringLiteral("photo.old"), QStringLiteral("jpg"), true);
    QCOMPARE(first.exec(), 1);
    QVERIFY(first.chkApplyAll->isChecked());
    // Kept as a copy, because lastCall() moves on with the next form shown.
    const CScriptedPrompter::Call asked = prompter.lastCall();
    QCOMPARE(asked.title, QStringLiteral("Copy"));
    // The box has a single text, so the form's two labels are joined with a blank line between
    // them.
    QCOMPARE(asked.text, first.lblDestination->text() + QStringLiteral("\n\n") + first.lblDescription->text());
    QCOMPARE(asked.buttons, QStringList({"Don't Replace", "Stop", "Replace"}));
    QCOMPARE(asked.checkBox, QStringLiteral("Apply to all"));

    frmCopyReplace single(nullptr, nullptr, true);
    // With a single item no check box is passed on, hence the empty name below and the box left
    // clear.
    single.setProperties(QStringLiteral("Pics"), QStringLiteral("a"), QStringLiteral("jpg"), false);
    QCOMPARE(single.exec(), -1);
    QCOMPARE(prompter.lastCall().checkBox, QString());
    QVERIFY(!single.chkApplyAll->isChecked());

    frmSaveReplace save(nullptr, nullptr, true);
    save.setFileName(QStringLiteral("/tmp/b.png"));
    QCOMPARE(save.exec(), 1);
    QCOMPARE(prompter.lastCall().title, QStringLiteral("Save"));
    QCOMPARE(prompter.lastCall().text, QStringLiteral("The file b.png in /tmp already exists. Replace it? "));
    // No answer left: closing the box keeps the file.
    QCOMPARE(save.exec(), 0);
    // Counts the questions that found the queue empty, here the second exec() of the save form.
    QCOMPARE(prompter.unansweredCount(), 1);
    prompter.reset();
}

BREVADO_TEST_CLASS(TestReplacePrompts)

#include "tst_replaceprompts.moc"
