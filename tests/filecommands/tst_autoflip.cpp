/*
 * Runs Qt data-driven tests: each slot ending in _data fills a table, and the slot of the same
 * name runs once for each row, fetching the columns by name. The turning tests make a record with
 * StartRecord and let stepsFrom chain NextStep on it, so a whole run of turns is compared as one
 * string. The settings tests go from texts to codes, from codes to texts, and through the options
 * dialog, which OptionsHost answers. Each run builds its own CFlipdoc and host, so no row depends
 * on another.
 */
#include "testsupport/TestSupport.h"

#include <QStringList>

#include "document/CFlipdoc.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/COptions.h"
#include "filecommands/TAutoFlipProc.h"
#include "testsupport/PlainHost.h"

namespace {

constexpr int flipMiddle = 400;

// Answers the options dialog as the user would, and records whether the
// album was marked modified.
class OptionsHost : public PlainHost
{
public:
    // Counts every call whatever the flag says, so a call with false would fail the zero check
    // too.
    void SetAlbumModified(bool /*modified*/) override { ++m_ModifiedCalls; }

    // Records the three values before it changes any, so m_Shown holds what the caller passed in.
    // Direction and end action are never altered here; a refusal returns false with all three
    // untouched.
    bool AskAutoFlipOptions(int& direction, int& endAction, int& interval) override
    {
        m_Shown = {direction, endAction, interval};
        if (!m_Accept)
            return false;
        // Zero counts as an interval the user set; only a negative value leaves the caller's.
        if (m_Interval >= 0)
            interval = m_Interval;
        return true;
    }

    bool m_Accept = true;
    // The interval the user sets; -1 leaves it.
    int m_Interval = -1;
    // Stays empty if the dialog is never asked, so comparing it with the expected codes also
    // proves that the dialog was opened.
    QList<int> m_Shown;
    int m_ModifiedCalls = 0;
};

// The flipper's steps from its start: each turn's target, "W" for a step
// that waits, "S" for one that switches flipping off (the last one).
QString stepsFrom(TAutoFlipRecord record, int pointerX, int count)
{
    QStringList seen;
    for (int i = 0; i < count; ++i) {
        const TAutoFlipStep step = TAutoFlipProc::NextStep(record, flipMiddle, pointerX);
        // The next step must start from the returned record, since a change of direction has to
        // last: in "forward, reverse" the 7 after 9 is followed by 6 and 4.
        record = step.m_Record;
        if (step.m_Kind == TAutoFlipStep::Stop) {
            seen << QStringLiteral("S");
            break;
        }
        seen << (step.m_Kind == TAutoFlipStep::Wait ? QStringLiteral("W") : QString::number(step.m_Target));
    }
    return seen.join(QLatin1Char(' '));
}

} // namespace

// Automatic flipping's arithmetic: the record a start makes, each step's
// turn, and the album's three settings read from and written to their
// texts.
class TestAutoFlip : public QObject
{
    Q_OBJECT

private slots:
    void stepsTurnThroughTheBook_data()
    {
        QTest::addColumn<int>("page");      // the page shown at the start
        QTest::addColumn<int>("direction"); // the album's code: 0 pointer, 1 forward, 2 backward
        QTest::addColumn<int>("endAction");
        QTest::addColumn<int>("pointerX");
        QTest::addColumn<QString>("steps");
        const int right = flipMiddle + 1;
        // Ten pages: spreads 0 to 10, page 9 the last.
        QTest::newRow("forward, repeat") << 4 << 1 << 1 << 0 << "5 7 9 0 1 3";
        // A forward turn names the odd page of the spread it opens, a backward turn the even one.
        // The turn made at an end still has the old parity: 9 goes back to 7, which is spread 8,
        // then 6; at the cover 0 is followed by 2, then 3.
        QTest::newRow("forward, reverse") << 4 << 1 << 2 << 0 << "5 7 9 7 6 4 2 0 2 3 5";
        QTest::newRow("forward, stop") << 4 << 1 << 0 << 0 << "5 7 9 S";
        QTest::newRow("last spread, stop") << 10 << 1 << 0 << 0 << "S";
        QTest::newRow("last spread, repeat") << 10 << 1 << 1 << 0 << "0";
        QTest::newRow("last spread, reverse") << 10 << 1 << 2 << 0 << "7";
        QTest::newRow("an unknown end action reverses") << 10 << 1 << 7 << 0 << "7";
        QTest::newRow("backward on the cover, stop") << 0 << 2 << 0 << 0 << "S";
        // Wrapping backward lands on the last spread by its odd page, 9, and the next turn back
        // names 8.
        QTest::newRow("backward on the cover, repeat") << 0 << 2 << 1 << 0 << "9 8";
        QTest::newRow("backward on the cover, reverse") << 0 << 2 << 2 << 0 << "2 3";
        // Page 5 belongs to spread 6, so the first forward turn is to 7 and not to 5.
        QTest::newRow("an odd page is its spread") << 5 << 1 << 1 << 0 << "7";
        // With the pointer giving the direction, an end makes the flipper wait instead of
        // repeating or reversing; only the end action 0 stops it, as the last row shows.
        QTest::newRow("pointer right, last spread") << 10 << 0 << 1 << right << "W W";
        QTest::newRow("pointer left, last spread") << 10 << 0 << 1 << 0 << "8 6";
        // The middle itself, 400, counts as left, and on the cover there is nothing further back,
        // hence the waits; 401 is the first position that turns forward.
        QTest::newRow("pointer on the middle is left") << 0 << 0 << 2 << flipMiddle << "W W";
        QTest::newRow("pointer right on the cover") << 0 << 0 << 2 << right << "1 3";
        QTest::newRow("pointer right, last spread, stop") << 10 << 0 << 0 << right << "S";
    }

    void stepsTurnThroughTheBook()
    {
        QFETCH(int, page);
        QFETCH(int, direction);
        QFETCH(int, endAction);
        QFETCH(int, pointerX);
        QFETCH(QString, steps);
        const TAutoFlipRecord record = TAutoFlipProc::StartRecord(0, 10, page, direction, endAction);
        // The number of steps comes from the expected text: "5 7 9 0 1 3" has five blanks, so six
        // steps are asked for. Turns after those are not looked at.
        QCOMPARE(stepsFrom(record, pointerX, int(steps.count(QLatin1Char(' '))) + 1), steps);
    }

    void settingsAreReadFromTheirTexts_data()
    {
        QTest::addColumn<QString>("directionText");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<QString>("intervalText");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("written forms") << "manual" << "stop" << "3000ms" << QList<int>{0, 0, 3000};
        QTest::newRow("backward, reverse") << "backward" << "reverse" << "2500" << QList<int>{2, 2, 2500};
        QTest::newRow("forward, repeat") << "forward" << "repeat" << "2500ms" << QList<int>{1, 1, 2500};
        QTest::newRow("a blank before ms") << "forward" << "repeat" << "2500 ms" << QList<int>{1, 1, 2500};
        QTest::newRow("no digits") << "forward" << "repeat" << "ms" << QList<int>{1, 1, 0};
        // "Stop" reading as 1 and not 0 is what shows that case matters; "Forward" gives 1 either
        // way, because 1 is also the result for an unknown direction.
        QTest::newRow("capitals are other texts") << "Forward" << "Stop" << "" << QList<int>{1, 1, 0};
        QTest::newRow("empty texts") << "" << "" << "" << QList<int>{1, 1, 0};
    }

    void settingsAreReadFromTheirTexts()
    {
        QFETCH(QString, directionText);
        QFETCH(QString, endText);
        QFETCH(QString, intervalText);
        QFETCH(QList<int>, codes);
        CFlipdoc doc(nullptr);
        doc.m_AutoFlipDirection = directionText;
        doc.m_AutoFlipAtEnd = endText;
        doc.m_AutoFlipInterval = intervalText;
        // No row expects -5, so a value the call fails to set shows up in the comparison.
        int direction = -5;
        int endAction = -5;
        int interval = -5;
        COptions::GetAutoFlipOpts(&doc, direction, endAction, interval);
        QCOMPARE((QList<int>{direction, endAction, interval}), codes);

        // Without a document the values stay.
        COptions::GetAutoFlipOpts(nullptr, direction, endAction, interval);
        QCOMPARE((QList<int>{direction, endAction, interval}), codes);
    }

    void theOptionsWriteWhatChanged_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("the interval alone") << true << 5000 << QStringList{"manual", "stop", "5000ms"};
        QTest::newRow("nothing changed") << true << -1 << QStringList{"manual", "stop", "3000ms"};
        // The host holds 5000 here too, so an interval written in spite of the refusal would be
        // seen.
        QTest::newRow("cancelled") << false << 5000 << QStringList{"manual", "stop", "3000ms"};
    }

    void theOptionsWriteWhatChanged()
    {
        QFETCH(bool, accept);
        QFETCH(int, interval);
        QFETCH(QStringList, texts);
        CFlipdoc doc(nullptr);
        doc.m_AutoFlipDirection = QStringLiteral("manual");
        doc.m_AutoFlipAtEnd = QStringLiteral("stop");
        doc.m_AutoFlipInterval = QStringLiteral("3000ms");
        OptionsHost host;
        host.m_Accept = accept;
        host.m_Interval = interval;
        COptions::EditAutoFlipOption(&doc, &host);
        // The texts "manual", "stop" and "3000ms" must reach the dialog as codes, whether it is
        // then accepted or not.
        QCOMPARE(host.m_Shown, (QList<int>{0, 0, 3000}));
        QCOMPARE((QStringList{doc.m_AutoFlipDirection, doc.m_AutoFlipAtEnd, doc.m_AutoFlipInterval}), texts);
        QCOMPARE(host.m_ModifiedCalls, 0);
    }

    void savedTextsAreTheWrittenForms()
    {
        CFlipdoc doc(nullptr);
        COptions::SaveAutoFlipOpts(&doc, 0, 1, 2500);
        QCOMPARE((QStringList{doc.m_AutoFlipDirection, doc.m_AutoFlipAtEnd, doc.m_AutoFlipInterval}),
                 (QStringList{"manual", "repeat", "2500ms"}));
        // Codes outside the known ones are written as "forward" and "reverse", though an unknown
        // end text reads back as 1, repeat. The same document is used for all three saves, and
        // each text differs from the one before, so a save that skipped one would fail.
        COptions::SaveAutoFlipOpts(&doc, 9, 9, 0);
        QCOMPARE((QStringList{doc.m_AutoFlipDirection, doc.m_AutoFlipAtEnd, doc.m_AutoFlipInterval}),
                 (QStringList{"forward", "reverse", "0ms"}));
        COptions::SaveAutoFlipOpts(&doc, 2, 0, 3000);
        QCOMPARE((QStringList{doc.m_AutoFlipDirection, doc.m_AutoFlipAtEnd, doc.m_AutoFlipInterval}),
                 (QStringList{"backward", "stop", "3000ms"}));
        // Nothing is compared after this: the test passes if the call returns without a document.
        COptions::SaveAutoFlipOpts(nullptr, 2, 0, 3000);
    }
};

BREVADO_TEST_CLASS(TestAutoFlip)
#include "tst_autoflip.moc"
