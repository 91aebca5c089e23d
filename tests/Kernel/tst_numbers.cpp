/*
 * Runs a table of doubles through SaturatedInt and FitsInt: Qt Test calls the _data slot first,
 * then the test slot once per row.
 */
#include "testsupport/TestSupport.h"

#include <cmath>
#include <limits>

#include "Kernel/Numbers.h"

// The conversion from double to int that geometry, page files, print
// templates and RTF numbers share: wild values stay defined.
class TstNumbers : public QObject
{
    Q_OBJECT

private slots:
    void saturatedIntTruncatesInsideTheRange_data()
    {
        constexpr double infinity = std::numeric_limits<double>::infinity();
        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        // Column names and types must match the QFETCH calls in the test slot.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("truncated");
        QTest::addColumn<bool>("fits");
        QTest::newRow("zero") << 0.0 << 0 << true;
        QTest::newRow("positive fraction") << 2.99 << 2 << true;
        QTest::newRow("negative fraction") << -2.99 << -2 << true;
        QTest::newRow("largest int") << double(most) << most << true;
        // 2147483647.5 would truncate to the largest int, yet the row expects false: the limits
        // apply to the value before truncation.
        QTest::newRow("just past the largest") << double(most) + 0.5 << most << false;
        QTest::newRow("least int") << double(least) << least << true;
        QTest::newRow("just past the least") << double(least) - 0.5 << least << false;
        QTest::newRow("huge") << 1e300 << most << false;
        QTest::newRow("huge negative") << -1e300 << least << false;
        QTest::newRow("infinity") << infinity << most << false;
        QTest::newRow("negative infinity") << -infinity << least << false;
        // NaN lies on neither side of the range, so the expected result is 0, not a limit.
        QTest::newRow("not a number") << std::nan("") << 0 << false;
    }

    void saturatedIntTruncatesInsideTheRange()
    {
        QFETCH(double, value);
        QFETCH(int, truncated);
        QFETCH(bool, fits);
        // A failed QCOMPARE leaves the slot, so FitsInt goes unchecked for that row.
        QCOMPARE(SaturatedInt(value), truncated);
        QCOMPARE(FitsInt(value), fits);
    }
};

BREVADO_TEST_CLASS(TstNumbers)

#include "tst_numbers.moc"
