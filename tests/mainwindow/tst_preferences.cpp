/*
 * Opens a picture album in the main window, answers the preferences dialog from code, and then
 * compares the album, its page backgrounds and its caches with what the dialog should have
 * changed. A callback installed as the dialog's runner takes the user's place: it edits the
 * dialog's fields and returns the result, after which the menu slot goes on as usual. Each test
 * opens the album, runs one or two such answers and waits for the book to rest before comparing.
 * The default attribute set and the current album window are shared with the tested code, so both
 * are put back after a test.
 */
#include "MainWindowFixture.h"

#include <memory>

#include <QStringList>

#include "Kernel/CCache.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "document/IAlbumWindow.h"
#include "flipview/CFlipObserver.h"
#include "model/CAttributeItem.h"
#include "model/CContent.h"
#include "model/CGeometry.h"
#include "settings/CMacAttributeItem.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CMoreOptions.h"
#include "settings/CProcMenu.h"

namespace {

// The main window as the receiver sees it, with the two music calls recorded
// in place of playing anything.
class MusicRecordingWindow : public IAlbumWindow
{
public:
    // The frame is borrowed and has to outlive this window, since all calls but the two music ones
    // are forwarded to it.
    explicit MusicRecordingWindow(CMainFrame* frame) : m_Frame(frame) {}
    QString AlbumPath() const override { return m_Frame->AlbumPath(); }
    bool HasBookView() const override { return m_Frame->HasBookView(); }
    CFlipdoc* BookDocument() const override { return m_Frame->BookDocument(); }
    CIndexOpf* AlbumDocument() const override { return m_Frame->AlbumDocument(); }
    void setModified(bool modified) override { m_Frame->setModified(modified); }
    void StartAudioPlay() override { m_Calls << QStringLiteral("StartAudioPlay"); }
    void setAudioEnabled() override { m_Calls << QStringLiteral("setAudioEnabled"); }

    CMainFrame* m_Frame;
    // Calls in order of arrival; an empty list means that neither music call was made.
    QStringList m_Calls;
};

// While it lives the preferences dialog is answered by change, then OK.
class AnsweredPreferences
{
public:
    // The result is what the runner returns to the slot: 1 unless a test passes another value, 0
    // for a cancelled dialog.
    explicit AnsweredPreferences(std::function<void(CMoreOptions&)> change, int result = 1)
    {
        CMoreOptions::SetRunner([change = std::move(change), result](CMoreOptions& dialog) {
            // The edits are made before the result is returned, so they happen for a cancelled
            // dialog too, which cancelLeavesTheAlbum relies on.
            change(dialog);
            return result;
        });
    }
    // Clears the runner instead of restoring an earlier one, so two of these must not be nested:
    // the end of the inner one would leave the outer one without its answer.
    ~AnsweredPreferences() { CMoreOptions::SetRunner(nullptr); }
    // A copy would clear the runner at its own end while the original is still meant to answer.
    AnsweredPreferences(const AnsweredPreferences&) = delete;
    AnsweredPreferences& operator=(const AnsweredPreferences&) = delete;
};

} // namespace

// Applying the preferences dialog to the open album of the main window.
class TestPreferencesApplied : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    CFlipdoc* doc() const { return m_Frame->BookDocument(); }
    CFlipObserver* observer() const { return m_Frame->View()->m_pObserver; }
    // Reports failure as a bool because a failing QVERIFY only returns from the function it stands
    // in; the tests verify the result themselves.
    bool openAlbum()
    {
        if (!m_Frame->OpenAlbum(PictureFolder()))
            return false;
        SettleFacePages();
        // Starts from an unmodified album, so that isModified later tells about the dialog alone.
        m_Frame->setModified(false);
        return doc() != nullptr && doc()->m_Miscellaneous != nullptr;
    }

    // Whether the book has come to rest after the turn to page 0.
    bool rests()
    {
        // Keeps the event loop running while it waits, so the page turn can progress; after 10000
        // ms without rest it gives false.
        return QTest::qWaitFor(
            [this] {
                return m_Frame->View()->m_AtRest && m_Frame->m_FlipAnimator.Suspended()
                       && !m_Frame->m_FlipAnimator.m_Navigating;
            },
            10000);
    }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    // QtTest runs this before each test function and again for each data row, so no row sees the
    // defaults changed by another.
    void init()
    {
        SetUp();
        m_SavedDefaults = s_DefaultAttributeSet;
        m_Defaults = std::make_unique<CMacAttributeSet>();
        // The set is filled before the shared pointer refers to it.
        m_Defaults->Reset();
        s_DefaultAttributeSet = m_Defaults.get();
    }
    void cleanup()
    {
        // A check that fails in the music test returns while its local window is still installed,
        // so the frame is put back here as well.
        SetAlbumWindow(m_Frame);
        // The shared pointer has to leave the test's set before the set is destroyed.
        s_DefaultAttributeSet = m_SavedDefaults;
        m_Defaults.reset();
        TearDown();
    }

    // OK without an edit still renews page numbers and file names, marks the contents as changed
    // and applies the stored cache sizes, but leaves the left page background alone.
    void okWithoutAChange()
    {
        QVERIFY(openAlbum());
        // 3 and 40 differ from the 6 and 20 expected below, so a capacity that was never applied
        // would show.
        observer()->m_pWidgetCache->setCapacity(3);
        observer()->m_pFlipCache->setCapacity(40);
        const int pageNumbers = doc()->m_PageNumberVersion;
        const int fileNames = doc()->m_FileNameVersion;
        const int leftGeneration = doc()->m_PageBackgroundMgr->m_LeftDefault->m_Generation;
        IContent* main = m_Frame->AlbumDocument()->GetMainContent();
        for (int i = 0; i < main->getContentCount(); ++i)
            main->getContent(i)->SetContentChange(false);
        // Stays 0 if the dialog is never run, so comparing it with 6 also proves that the answer
        // was used.
        int seededPages = 0;
        {
            AnsweredPreferences answer([&](CMoreOptions& dialog) {
                seededPages = dialog.m_MaxActivePages;
                // A failed comparison in here leaves only the lambda, but it still marks the test
                // as failed.
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences - Book Cover"));
                QCOMPARE(dialog.size(), QSize(769, 393));
                QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
            });
            m_Frame->slotOptionsMoreOptions();
        }
        QVERIFY(rests());
        QCOMPARE(seededPages, 6);
        // Exactly one step: a second renewal for the same OK would fail here.
        QCOMPARE(doc()->m_PageNumberVersion, pageNumbers + 1);
        QCOMPARE(doc()->m_FileNameVersion, fileNames + 1);
        QCOMPARE(doc()->m_PageBackgroundMgr->m_LeftDefault->m_Generation, leftGeneration);
        QCOMPARE(observer()->m_pWidgetCache->Capacity(), 6);
        QCOMPARE(observer()->m_pFlipCache->Capacity(), 20);
        for (int i = 0; i < main->getContentCount(); ++i)
            QVERIFY(main->getContent(i)->GetContentChange());
        QVERIFY(m_Frame->isModified());
    }

    // The flipping-speed command opens the same dialog on its
    // "Miscellaneous" category, and the speed chosen there reaches the album.
    void flippingSpeedOpensOnMiscellaneous()
    {
        QVERIFY(openAlbum());
        QString title;
        {
            AnsweredPreferences answer([&title](CMoreOptions& dialog) {
                title = dialog.windowTitle();
                dialog.m_FlipSpeed = 80;
            });
            m_Frame->slotOptionsFlippingSpeed();
        }
        QVERIFY(rests());
        QCOMPARE(title, QStringLiteral("Preferences - Miscellaneous"));
        QCOMPARE(doc()->m_FlipSpeed, 80);
    }

    // With result 0 the edits made in the dialog must not reach the album.
    void cancelLeavesTheAlbum()
    {
        QVERIFY(openAlbum());
        const int pageNumbers = doc()->m_PageNumberVersion;
        {
            AnsweredPreferences answer(
                [](CMoreOptions& dialog) {
                    dialog.m_PageInset->setTop(0.2);
                    dialog.m_FlipSpeed = 3;
                },
                0);
            m_Frame->slotOptionsMoreOptions();
        }
        QVERIFY(rests());
        // Compared with the edited values, so the opened album must not itself have a top margin
        // of 0.2 or a speed of 3.
        QVERIFY(doc()->m_PageInset->m_Top != 0.2);
        QVERIFY(doc()->m_FlipSpeed != 3);
        QCOMPARE(doc()->m_PageNumberVersion, pageNumbers);
        QVERIFY(!m_Frame->isModified());
    }

    // A stored 50 is cut to 10, a missing number gives 6, and 8 passes unchanged.
    void storedCountsAreKeptInRange_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("pages");
        QTest::newRow("too many") << QStringLiteral("MaxActivePages 50") << 10;
        QTest::newRow("no number") << QStringLiteral("MaxActivePages") << 6;
        QTest::newRow("in range") << QStringLiteral("MaxActivePages 8") << 8;
    }

    void storedCountsAreKeptInRange()
    {
        QFETCH(QString, stored);
        QFETCH(int, pages);
        QVERIFY(openAlbum());
        QString text = stored;
        // Written into the shared default set before the dialog opens, because the page count
        // comes from there and not from the album.
        m_Defaults->getValue(QStringLiteral("max_active_pages"))->FromString(text);
        {
            AnsweredPreferences answer([](CMoreOptions&) {});
            m_Frame->slotOptionsMoreOptions();
        }
        QVERIFY(rests());
        QCOMPARE(observer()->m_pWidgetCache->Capacity(), pages);
    }

    // A changed switch asks for setAudioEnabled, a changed list under an unchanged switch for
    // StartAudioPlay, even when music is off, and no change for neither. Order and letter case
    // count as changes of the list.
    void musicIsRestartedOrSwitched_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("edited");
        QTest::addColumn<QStringList>("calls");
        const QStringList start{"StartAudioPlay"};
        QTest::newRow("off and off") << false << false << QStringList{"a"} << QStringList{"b"} << start;
        QTest::newRow("switched on") << false << true << QStringList{"a"} << QStringList{"a"}
                                     << QStringList{"setAudioEnabled"};
        QTest::newRow("switched off") << true << false << QStringList{"a"} << QStringList{"a"}
                                      << QStringList{"setAudioEnabled"};
        QTest::newRow("another order") << true << true << QStringList{"a", "b"} << QStringList{"b", "a"} << start;
        QTest::newRow("another case") << true << true << QStringList{"A.mp3"} << QStringList{"a.MP3"} << start;
        QTest::newRow("one more") << true << true << QStringList{"a"} << QStringList{"a", "b"} << start;
        QTest::newRow("the same") << true << true << QStringList{"a", "b"} << QStringList{"a", "b"} << QStringList();
    }

    void musicIsRestartedOrSwitched()
    {
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(QStringList, current);
        QFETCH(QStringList, edited);
        QFETCH(QStringList, calls);
        QVERIFY(openAlbum());
        doc()->m_Miscellaneous->m_BackgroundMusic = before;
        doc()->m_Miscellaneous->m_MusicFiles = current;
        MusicRecordingWindow window(m_Frame);
        // Installed after the album is open, so only calls caused by the dialog are recorded.
        SetAlbumWindow(&window);
        {
            AnsweredPreferences answer([&](CMoreOptions& dialog) {
                dialog.m_Miscellaneous->m_BackgroundMusic = after;
                dialog.m_Miscellaneous->m_MusicFiles = edited;
            });
            m_Frame->slotOptionsMoreOptions();
        }
        QVERIFY(rests());
        // Put back before the comparisons, since any of them may return and end the local window's
        // life.
        SetAlbumWindow(m_Frame);
        QCOMPARE(window.m_Calls, calls);
        QCOMPARE(doc()->m_Miscellaneous->m_MusicFiles, edited);
        QCOMPARE(doc()->m_Miscellaneous->m_BackgroundMusic, after);
    }

    void onlyAChangedMarginResizesTheBook()
    {
        QVERIFY(openAlbum());
        const int before = doc()->m_Geometry->m_ChangeCounter;
        // The tiled flag alone is no change of the book background.
        {
            // Inverting the flag makes it a real change whatever the album started with.
            AnsweredPreferences answer(
                [](CMoreOptions& dialog) { dialog.m_BookBg->m_Tiled = !dialog.m_BookBg->m_Tiled; });
            m_Frame->slotOptionsMoreOptions();
        }
        QVERIFY(rests());
        QCOMPARE(doc()->m_Geometry->m_ChangeCounter, before);
        const double inner = doc()->m_PageInset->m_Inner;
        {
            AnsweredPreferences answer([](CMoreOptions& dialog) { dialog.m_PageInset->setInner(0.2); });
            m_Frame->slotOptionsMoreOptions();
        }
        QVERIFY(rests());
        // Shows that 0.2 was a change at all; otherwise the counter would have had no reason to
        // rise.
        QVERIFY(inner != 0.2);
        QCOMPARE(doc()->m_PageInset->m_Inner, 0.2);
        QVERIFY(doc()->m_Geometry->m_ChangeCounter > before);
    }

    void aChangedLookReachesTheAlbum()
    {
        QVERIFY(openAlbum());
        const int rightGeneration = doc()->m_PageBackgroundMgr->m_RightDefault->m_Generation;
        const int leftGeneration = doc()->m_PageBackgroundMgr->m_LeftDefault->m_Generation;
        {
            AnsweredPreferences answer([](CMoreOptions& dialog) {
                // Given without alpha, the colour is expected back opaque: 0x112233 becomes
                // 0xFF112233.
                dialog.m_RightPageBg->setBg(0x112233);
                dialog.m_FrontCover->setBg(0x445566);
                dialog.m_FlipSpeed = 12;
            });
            m_Frame->slotOptionsMoreOptions();
        }
        QVERIFY(rests());
        QCOMPARE(doc()->m_RightPageBackgnd->m_Color, int(0xFF112233u));
        QCOMPARE(doc()->m_PageBackgroundMgr->m_RightDefault->m_Color, int(0xFF112233u));
        QVERIFY(doc()->m_PageBackgroundMgr->m_RightDefault->m_Generation > rightGeneration);
        // Only the right side was edited, so the left default must not be renewed along with it.
        QCOMPARE(doc()->m_PageBackgroundMgr->m_LeftDefault->m_Generation, leftGeneration);
        auto* front = CContent::FromInterface(m_Frame->AlbumDocument()->GetFrontCover());
        // The cover's colour is compared only if the album has a front cover node of this class.
        if (front != nullptr)
            QCOMPARE(front->m_BgColor, int(0xFF445566u));
        QCOMPARE(doc()->m_FlipSpeed, 12);
    }

private:
    // Borrowed: the set that was in place before the test, put back by cleanup.
    CMacAttributeSet* m_SavedDefaults = nullptr;
    std::unique_ptr<CMacAttributeSet> m_Defaults;
};

BREVADO_TEST_CLASS(TestPreferencesApplied)

#include "tst_preferences.moc"
