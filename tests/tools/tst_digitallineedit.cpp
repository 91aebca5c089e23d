/*
 * Checks which key presses a CDigitalLineEdit accepts and which ways of setting its text go past
 * that filter. Most tests send keys to a field that is never shown and compare its text; the
 * Return and Escape test needs a visible dialog to see whether a key gets through to it. Functions
 * ending in _data supply the rows their partner fetches by column name.
 */
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "testsupport/TestSupport.h"
#include "tools/CDigitalLineEdit.h"

class TstDigitalLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void onlyDigitKeysType_data();
    void onlyDigitKeysType();
    void editingKeysEdit();
    void returnAndEscapeStayInTheField_data();
    void returnAndEscapeStayInTheField();
    void shortcutsAreSwallowedButPastingWorks();
    void textFromCodeIsNotFiltered();
};

void TstDigitalLineEdit::onlyDigitKeysType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits") << "125" << "125";
    // The four characters a, -, . and Z are dropped one by one, and the digits around them close
    // up to 125.
    QTest::newRow("letters, sign and point between") << "1a-2.Z5" << "125";
    QTest::newRow("space and signs into an empty field") << " -+." << "";
}

void TstDigitalLineEdit::onlyDigitKeysType()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    CDigitalLineEdit field(nullptr, "field");
    QCOMPARE(field.objectName(), QStringLiteral("field"));
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), shown);
}

void TstDigitalLineEdit::editingKeysEdit()
{
    CDigitalLineEdit field;
    QTest::keyClicks(&field, QStringLiteral("125"));
    // Left puts the cursor between 2 and 5, so Backspace takes the 2 and leaves 15; Home and
    // Delete then take the 1.
    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("15"));
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_Delete);
    QCOMPARE(field.text(), QStringLiteral("5"));
    // Home goes before End on purpose: if End were ignored, the 9 would land in front and give 95.
    QTest::keyClick(&field, Qt::Key_Right);
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_9);
    QCOMPARE(field.text(), QStringLiteral("59"));
    // Up and Down do not move the cursor either.
    QTest::keyClick(&field, Qt::Key_Up);
    // Had Up or Down moved the cursor to the start, this would give 459.
    QTest::keyClick(&field, Qt::Key_4);
    QCOMPARE(field.text(), QStringLiteral("594"));
}

void TstDigitalLineEdit::returnAndEscapeStayInTheField_data()
{
    QTest::addColumn<bool>("digital");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // A plain field lets the keys through to the dialog; this one does not.
    QTest::newRow("plain field, Return") << false << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("plain field, Escape") << false << int(Qt::Key_Escape) << int(QDialog::Rejected);
    // Here -1 means that the dialog was neither accepted nor rejected.
    QTest::newRow("Return") << true << int(Qt::Key_Return) << -1;
    QTest::newRow("Enter") << true << int(Qt::Key_Enter) << -1;
    QTest::newRow("Escape") << true << int(Qt::Key_Escape) << -1;
}

void TstDigitalLineEdit::returnAndEscapeStayInTheField()
{
    QFETCH(bool, digital);
    QFETCH(int, key);
    QFETCH(int, result);
    QDialog dialog;
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // Return in a plain field clicks the dialog's default button, which is what makes the first
    // row end in Accepted.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QLineEdit* field = digital ? new CDigitalLineEdit(&dialog) : new QLineEdit(&dialog);
    field->move(0, 40);
    // A new dialog's result is 0, the same as Rejected, so a value that neither outcome uses is
    // set first.
    dialog.setResult(-1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(field, Qt::Key(key));
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.isVisible(), result == -1);
}

void TstDigitalLineEdit::shortcutsAreSwallowedButPastingWorks()
{
    // Letters are used so that a paste that gets in can be told from typed digits. The read-back
    // finds platforms without a working clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    if (QGuiApplication::clipboard()->text() != QStringLiteral("ab"))
        QSKIP("this platform keeps no clipboard");
    CDigitalLineEdit field(QStringLiteral("12"), nullptr, nullptr);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    // If select-all and cut both worked, the field would end up empty; if only select-all did, the
    // selection check below would fail.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("12"));
    QVERIFY(!field.hasSelectedText());

    // The context menu's paste is no key press: the letters go in.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // The mnemonic's ampersand is taken out before comparing, since the label may read
        // "&Paste" with a shortcut after it.
        if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Paste")))
            paste = action;
    }
    QVERIFY(paste != nullptr);
    paste->trigger();
    QCOMPARE(field.text(), QStringLiteral("12ab"));
}

void TstDigitalLineEdit::textFromCodeIsNotFiltered()
{
    // Neither the constructor's text nor setText is a key press, so sign, point, letters and space
    // all stay.
    CDigitalLineEdit field(QStringLiteral("-3.5x"), nullptr, "start");
    QCOMPARE(field.text(), QStringLiteral("-3.5x"));
    field.setText(QStringLiteral("a b"));
    QCOMPARE(field.text(), QStringLiteral("a b"));
}

BREVADO_TEST_CLASS(TstDigitalLineEdit)

#include "tst_digitallineedit.moc"
