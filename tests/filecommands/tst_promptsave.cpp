/*
 * Checks the two windows used around saving: the modal prompt with its three answers, and the
 * small busy window shown while a command writes. The prompt is compared with a table of expected
 * places that allows for growth by font, run through exec() once for each answer, and grabbed as
 * an image to compare its painted icon pixel by pixel. The busy window is only shown and closed,
 * without a nested loop. It takes its title from the global g_sCaption, which its test changes for
 * a moment and puts back.
 */
#include "testsupport/TestSupport.h"

#include <functional>

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include "Kernel/CApplication.h"
#include "filecommands/frmFolderSaving.h"
#include "filecommands/frmPromptSave.h"
#include "testsupport/ModalDialogDriver.h"

namespace {

// Runs the prompt modally, letting act work it once it is up; answers what
// exec() answered, or -2 when the prompt never came up.
int RunPrompt(frmPromptSave& dialog, const std::function<void(frmPromptSave*)>& act)
{
    ModalDialogDriver<frmPromptSave> driver(act);
    const int result = dialog.exec();
    // -1 would not do as the failure value here, because it is the genuine answer of Don't Save.
    return driver.seen() ? result : -2;
}

} // namespace

// The save prompt (its form, the three answers and its painted icon) and
// the busy window the save commands show.
class TestPromptSave : public QObject
{
    Q_OBJECT

private slots:
    void promptForm();
    void promptAnswers_data();
    void promptAnswers();
    void promptIconIsPainted();
    void busyWindow();
};

void TestPromptSave::promptForm()
{
    frmPromptSave dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("frmPromptSave"));
    QCOMPARE(frmPromptSave(nullptr, "named").objectName(), QStringLiteral("named"));
    QVERIFY(!dialog.isModal());
    QVERIFY(frmPromptSave(nullptr, nullptr, true).isModal());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Prompt to save"));
    // 447 x 129, grown only by what the desktop's font needs for the texts:
    // the labels as much wider and the question as much higher, the buttons
    // keeping to the bottom right.
    const int dx = dialog.width() - 447;
    // How far the window outgrew its base size. At 460 x 140, dx is 13 and dy is 11, so textLabel2
    // is expected to be 333 x 52 and btnSave to start at (353, 96).
    const int dy = dialog.height() - 129;
    QVERIFY(dx >= 0 && dy >= 0);

    // One expected label or button. place already includes dx and dy, so it can be compared
    // directly.
    struct Expected
    {
        const char* name;
        QString text;
        QRect place;
        int pointSize;
        bool bold;
    };
    // The labels have fixed sizes of 14 and 12 points, but the buttons follow the application
    // font, so their expected size is read from it.
    const QFont plain = QApplication::font();
    const Expected widgets[] = {
        {"textLabel2", QStringLiteral("Do you want to save changes to this file before closing?"),
         QRect(110, 10, 320 + dx, 41 + dy), 14, true},
        {"textLabel3", QStringLiteral("If you don't save, your changes will be lost."),
         QRect(110, 55 + dy, 320 + dx, 21), 12, false},
        {"btnDontSave", QStringLiteral("Don't Save"), QRect(100 + dx, 85 + dy, 110, 33), plain.pointSize(), false},
        {"btnCancel", QStringLiteral("Cancel"), QRect(240 + dx, 85 + dy, 100, 33), plain.pointSize(), false},
        {"btnSave", QStringLiteral("Save"), QRect(340 + dx, 85 + dy, 90, 33), plain.pointSize(), false},
    };
    for (const Expected& expected : widgets) {
        auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(expected.name));
        QVERIFY2(widget, expected.name);
        QCOMPARE(widget->parentWidget(), &dialog);
        QCOMPARE(widget->geometry(), expected.place);
        QCOMPARE(widget->font().pointSize(), expected.pointSize);
        QCOMPARE(widget->font().bold(), expected.bold);
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QPushButton*>(widget);
        // Also guards the next line, which uses button without a further test whenever label is
        // null.
        QVERIFY2(label || button, expected.name);
        QCOMPARE(label ? label->text() : button->text(), expected.text);
    }
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("textLabel2")), dialog.textLabel2);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("textLabel3")), dialog.textLabel3);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnDontSave")), dialog.btnDontSave);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")), dialog.btnCancel);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnSave")), dialog.btnSave);
    QVERIFY(dialog.textLabel2->wordWrap());
    QVERIFY(dialog.textLabel2->alignment() & Qt::AlignVCenter);
    // As the default button, Save is what Return presses in promptAnswers().
    QVERIFY(dialog.btnSave->isDefault());
    QVERIFY(!dialog.btnCancel->isDefault());
    QVERIFY(!dialog.btnDontSave->isDefault());

    // Changing the language sets every text again.
    dialog.setWindowTitle(QString());
    // Title and texts are blanked first; otherwise the old ones would satisfy the checks even if
    // languageChange() did nothing.
    for (QLabel* label : {dialog.textLabel2, dialog.textLabel3})
        label->clear();
    for (QPushButton* button : {dialog.btnDontSave, dialog.btnCancel, dialog.btnSave})
        button->setText(QString());
    // Called by name through the meta-object. invokeMethod() returns false if there is no such
    // method, so a renamed slot fails here at run time instead of at compile time.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "languageChange"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Prompt to save"));
    for (const Expected& expected : widgets) {
        auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(expected.name));
        auto* label = qobject_cast<QLabel*>(widget);
        QCOMPARE(label ? label->text() : qobject_cast<QPushButton*>(widget)->text(), expected.text);
    }

    // The caller's flags give a title bar without a close box.
    const Qt::WindowFlags flags = frmPromptSave::TitleOnlyFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::FramelessWindowHint)));
    // Passing flags must not turn the prompt into another kind of window: windowType() looks at
    // the type bits alone, apart from the hints.
    frmPromptSave titled(nullptr, nullptr, true, flags);
    QCOMPARE(titled.windowType(), Qt::Dialog);
    QVERIFY(!(titled.windowFlags() & Qt::WindowCloseButtonHint));
}

// The three answers need three values: -1 for Don't Save is neither accepted (1) nor rejected (0),
// so a caller must not treat the result as a plain yes or no.
void TestPromptSave::promptAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");

    QTest::newRow("Save") << QStringLiteral("save") << 1;
    QTest::newRow("Cancel") << QStringLiteral("cancel") << 0;
    QTest::newRow("Don't Save") << QStringLiteral("dontsave") << -1;
    QTest::newRow("Escape cancels") << QStringLiteral("escape") << 0;
    QTest::newRow("Return saves") << QStringLiteral("return") << 1;
}

void TestPromptSave::promptAnswers()
{
    QFETCH(QString, how);
    QFETCH(int, result);

    frmPromptSave dialog(nullptr, nullptr, true, frmPromptSave::TitleOnlyFlags());
    // Each branch must close the prompt, as exec() waits for it. The two keys go to the dialog
    // itself, not to a button, so its own handling of Escape and Return is what gets tested.
    const int answered = RunPrompt(dialog, [&how](frmPromptSave* shown) {
        if (how == QLatin1String("save"))
            shown->btnSave->click();
        else if (how == QLatin1String("cancel"))
            shown->btnCancel->click();
        else if (how == QLatin1String("dontsave"))
            shown->btnDontSave->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(shown, Qt::Key_Escape);
        else
            QTest::keyClick(shown, Qt::Key_Return);
    });
    QCOMPARE(answered, result);
    // The answer stays readable from the dialog after exec() has returned it.
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
}

// Compares the pixmap held in m_Icon with what the window really paints.
void TestPromptSave::promptIconIsPainted()
{
    frmPromptSave dialog;
    const QImage icon = dialog.m_Icon.toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(80, 80));
    QVERIFY(dialog.m_Icon.hasAlphaChannel());

    // grab() renders the dialog without showing it. The size check matters for the loops below,
    // which assume that one image pixel is one window coordinate.
    const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), dialog.size());
    const QRgb ground = dialog.palette().color(QPalette::Window).rgb();

    // Opaque icon pixels appear at (10, 10) onwards as drawn, transparent
    // ones show the window's ground, and the drawing is neither empty nor
    // a filled square.
    int opaque = 0;
    int clear = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // Pixels that are partly transparent match neither branch and are skipped, because
            // their colour on screen is a blend of icon and ground.
            const QRgb drawn = icon.pixel(x, y);
            const QRgb seen = shot.pixel(10 + x, 10 + y);
            if (qAlpha(drawn) == 255) {
                ++opaque;
                QCOMPARE(qRgb(qRed(seen), qGreen(seen), qBlue(seen)), qRgb(qRed(drawn), qGreen(drawn), qBlue(drawn)));
            } else if (qAlpha(drawn) == 0) {
                ++clear;
                // Setting the alpha byte on both sides leaves only red, green and blue to decide
                // the comparison.
                QCOMPARE(seen | 0xFF000000u, ground | 0xFF000000u);
            }
        }
    }
    // Of the 6400 pixels, more than 1600 must be opaque and more than 320 clear, so both an empty
    // pixmap and a filled square fail. The count is printed on failure.
    QVERIFY2(opaque > 80 * 80 / 4, qPrintable(QString::number(opaque)));
    QVERIFY2(clear > 80 * 4, qPrintable(QString::number(clear)));
    // The middle of the icon, window point (50, 50), must be drawn on.
    QVERIFY(shot.pixel(10 + 40, 10 + 40) != ground);

    // Nothing of the icon strays outside its square.
    for (int y = 0; y < 85; ++y) {
        // The strip ends at x 99 and y 84, short of the labels at x 110 and the buttons at y 85,
        // so that only the icon could disturb the ground here.
        for (int x = 0; x < 100; ++x) {
            if (QRect(10, 10, 80, 80).contains(x, y))
                continue;
            QCOMPARE(shot.pixel(x, y) | 0xFF000000u, ground | 0xFF000000u);
        }
    }
}

void TestPromptSave::busyWindow()
{
    // The caption is swapped only while the two windows are built and restored before the first
    // check. A failing QCOMPARE returns at once and would otherwise leave the test caption behind
    // for later tests.
    const QString savedCaption = g_sCaption;
    g_sCaption = QStringLiteral("Busy caption for the test");
    frmFolderSaving window;
    frmFolderSaving named(nullptr, "named");
    g_sCaption = savedCaption;

    QCOMPARE(window.objectName(), QStringLiteral("frmFolderSaving"));
    QCOMPARE(named.objectName(), QStringLiteral("named"));
    QVERIFY(!window.isModal());
    QCOMPARE(window.size(), QSize(224, 40));
    // The title was taken during construction, so it keeps the test caption although g_sCaption
    // has been restored by now.
    QCOMPARE(window.windowTitle(), QStringLiteral("Busy caption for the test"));

    QLabel* label = window.findChild<QLabel*>(QStringLiteral("lblFolderSaving"));
    QCOMPARE(label, window.lblFolderSaving);
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), &window);
    QCOMPARE(label->text(), QStringLiteral("Saving folder options ..."));
    QCOMPARE(label->geometry(), QRect(0, 0, 221, 31));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->font().pointSize(), 11);
    QCOMPARE(label->font().family(), QStringLiteral("Arial"));

    // Shown without a nested loop: the command goes on writing at once.
    label->setText(QStringLiteral("Saving Opf file..."));
    // show() returns at once, unlike exec(), and must leave the text set by the command in place
    // instead of bringing back the default one.
    window.show();
    QVERIFY(window.isVisible());
    QCOMPARE(label->text(), QStringLiteral("Saving Opf file..."));
    window.close();
    QVERIFY(!window.isVisible());
}

// As the class is declared in this .cpp, its moc output follows; the test slots could not be found
// without it.
BREVADO_TEST_CLASS(TestPromptSave)

#include "tst_promptsave.moc"
