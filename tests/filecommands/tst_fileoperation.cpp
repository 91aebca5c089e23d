/*
 * Steps the file-operation progress dialog by hand, without moving any files, and reads its
 * labels, bar and flag. The constructor fixes the kind of operation, the number of items, the
 * total size and the destination; each setOperation() call then reports the items and bytes
 * reached and shows the dialog. Stopping is cooperative: the button just raises a flag, which the
 * code doing the work has to poll through stopRequested(). Hiding the dialog is separate from
 * stopping, so a run may go on with the window closed.
 */
#include "testsupport/TestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "filecommands/frmFileOperation.h"

// The file-operation progress dialog: its megabyte texts, its lines per kind
// of operation, and how Stop, Escape and the next step behave while a run
// goes on.
class TstFileOperation : public QObject
{
    Q_OBJECT

private slots:
    void megabyteRule_data();
    void megabyteRule();
    void linesPerOperation_data();
    void linesPerOperation();
    void startsHiddenWithEmptyLines();
    void setOperationShowsAndMovesTheBar();
    void stopSetsTheFlagAndKeepsTheDialog();
    void returnPressesStop();
    void escapeHidesWithoutStopping();
};

void TstFileOperation::megabyteRule_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    // Digits are cut off, never rounded. Below one megabyte there are three decimals: 1048575 /
    // 1048576 = 0.999999 gives "0.999". From one upwards the text is four characters, so 42.75
    // becomes "42.7" and 123.4 becomes "123." with its point, but a longer integer part such as
    // 10240 is kept whole.
    QTest::newRow("nothing") << qint64(0) << QStringLiteral("0.000");
    QTest::newRow("half a megabyte") << qint64(524288) << QStringLiteral("0.500");
    QTest::newRow("just below one megabyte, truncated") << qint64(1048575) << QStringLiteral("0.999");
    QTest::newRow("one megabyte") << qint64(1048576) << QStringLiteral("1.00");
    QTest::newRow("one and a half") << qint64(1572864) << QStringLiteral("1.50");
    QTest::newRow("42.75 cut, not rounded") << qint64(44826624) << QStringLiteral("42.7");
    QTest::newRow("three digits keep the point") << qint64(129394278) << QStringLiteral("123.");
    QTest::newRow("1500 megabytes") << qint64(1572864000) << QStringLiteral("1500");
    // The leading qint64 keeps the product in 64 bits; 3221225472 would overflow an int.
    QTest::newRow("above 2 GB") << qint64(3) * 1024 * 1048576 << QStringLiteral("3072");
    QTest::newRow("above 10000 MB, integer part whole") << qint64(10240) * 1048576
                                                        << QStringLiteral("10240");
}

void TstFileOperation::megabyteRule()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);

    QCOMPARE(frmFileOperation::MegabyteText(bytes), text);

    // The same rule makes the total in the constructor and the amount done.
    frmFileOperation dialog(OperationCopy, 1, bytes, QStringLiteral("dest"));
    QCOMPARE(dialog.m_TotalSizeText, text);
    // Passing the total as the amount done puts both numbers through the rule in one label.
    dialog.setOperation(1, bytes);
    QCOMPARE(dialog.lblSize->text(), text + QStringLiteral(" MB of ") + text + QStringLiteral(" MB"));
}

void TstFileOperation::linesPerOperation_data()
{
    // The kind is a plain int so that a row can hold 7, a value outside the known kinds, which
    // must be treated as a delete.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("done");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("items");

    QTest::newRow("copy, plural also for one") << 0 << 1 << QStringLiteral("Copy")
                                               << QStringLiteral("Copying 1 items to \"Trip_opf_files\"");
    QTest::newRow("move") << 1 << 3 << QStringLiteral("Move")
                          << QStringLiteral("Moving 3 items to \"Trip_opf_files\"");
    QTest::newRow("delete, without destination") << 2 << 4 << QStringLiteral("Delete")
                                                  << QStringLiteral("Deleting 4 items to Trash");
    QTest::newRow("unknown kind is a delete") << 7 << 2 << QStringLiteral("Delete")
                                              << QStringLiteral("Deleting 2 items to Trash");
}

void TstFileOperation::linesPerOperation()
{
    QFETCH(int, type);
    QFETCH(int, done);
    QFETCH(QString, caption);
    QFETCH(QString, items);

    // 12897485 / 1048576 is just over 12.3, the total expected below. The 5 items given here do
    // not appear in the text, which counts the items passed to setOperation().
    frmFileOperation dialog(static_cast<OperationType>(type), 5, 12897485, QStringLiteral("Trip_opf_files"));
    QCOMPARE(dialog.windowTitle(), caption);
    dialog.setOperation(done, 524288);
    QCOMPARE(dialog.lblNumberItems->text(), items);
    // The size caption does not change with the kind of operation.
    QCOMPARE(dialog.textLabel12->text(), QStringLiteral("Copied:"));
    QCOMPARE(dialog.lblSize->text(), QStringLiteral("0.500 MB of 12.3 MB"));
}

void TstFileOperation::startsHiddenWithEmptyLines()
{
    frmFileOperation dialog(OperationCopy, 3, 0, QStringLiteral("dest"));
    QCOMPARE(dialog.objectName(), QStringLiteral("frmFileOperation"));
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.isModal());
    QVERIFY(!dialog.m_Stop);
    QCOMPARE(dialog.btnStop->text(), QStringLiteral("Stop"));
    QVERIFY(dialog.btnStop->isDefault());
    QCOMPARE(dialog.textLabel10->text(), QStringLiteral("Item:"));
    QVERIFY(dialog.lblItem->text().isEmpty());
    QVERIFY(dialog.lblSize->text().isEmpty());
    // The bar counts items, not bytes, so its maximum is the item count given to the constructor.
    QCOMPARE(dialog.progressBar2->maximum(), 3);
    QCOMPARE(dialog.progressBar2->value(), dialog.progressBar2->minimum() - 1); // reset: no progress
    QVERIFY(dialog.width() >= 400 && dialog.height() >= 120);

    frmFileOperation named(OperationMove, 1, 0, QStringLiteral("dest"), nullptr, "mover");
    QCOMPARE(named.objectName(), QStringLiteral("mover"));
}

void TstFileOperation::setOperationShowsAndMovesTheBar()
{
    frmFileOperation dialog(OperationCopy, 4, 0, QStringLiteral("dest"));
    // The calls go through the interface, the way code that knows nothing of the dialog would
    // report its progress.
    IFileOperationProgress& progress = dialog;

    // The first step brings up the dialog. A total of zero bytes is allowed and reads "0.000 MB".
    progress.setOperation(1, 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.progressBar2->value(), 1);
    QCOMPARE(dialog.lblSize->text(), QStringLiteral("0.000 MB of 0.000 MB"));

    progress.setItemName(QStringLiteral("beach.jpg"));
    QCOMPARE(dialog.lblItem->text(), QStringLiteral("beach.jpg"));
    // The next step leaves the item line to the caller.
    progress.setOperation(3, 0);
    QCOMPARE(dialog.progressBar2->value(), 3);
    QCOMPARE(dialog.lblItem->text(), QStringLiteral("beach.jpg"));
}

void TstFileOperation::stopSetsTheFlagAndKeepsTheDialog()
{
    frmFileOperation dialog(OperationCopy, 5, 0, QStringLiteral("dest"));
    dialog.setOperation(1, 0);
    QVERIFY(!dialog.stopRequested());

    dialog.btnStop->click();
    QVERIFY(dialog.m_Stop);
    QVERIFY(dialog.stopRequested());
    QVERIFY(dialog.isVisible());

    // A second click must not toggle the flag back, and a further step must not clear it: once
    // requested, a stop stays requested.
    dialog.btnStop->click();
    dialog.setOperation(2, 0);
    QVERIFY(dialog.m_Stop);
    QVERIFY(dialog.isVisible());
}

void TstFileOperation::returnPressesStop()
{
    frmFileOperation dialog(OperationCopy, 2, 0, QStringLiteral("dest"));
    dialog.setOperation(1, 0);
    // The key goes to the dialog itself and reaches Stop because that is the default button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(dialog.m_Stop);
    QVERIFY(dialog.isVisible());
}

void TstFileOperation::escapeHidesWithoutStopping()
{
    frmFileOperation dialog(OperationCopy, 3, 0, QStringLiteral("dest"));
    dialog.setOperation(1, 0);
    QVERIFY(dialog.isVisible());

    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.m_Stop);

    // Escape hides the window just until the next step, which shows it again with the bar moved
    // on.
    dialog.setOperation(2, 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.progressBar2->value(), 2);
}

BREVADO_TEST_CLASS(TstFileOperation)

#include "tst_fileoperation.moc"
