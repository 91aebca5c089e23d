#include "MainWindowFixture.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "Kernel/CustomEvents.h"
#include "annotation/CAnnoTool.h"
#include "document/CFlipdoc.h"
#include "filecommands/TAutoFlipProc.h"
#include "model/CAttributeItem.h"
#include "tools/frmAutoFlippingOption.h"
#include "tools/frmFlippingControl.h"

using TestSupport::readFile;

// The window needs the program's application object.
BREVADO_TEST_APPLICATION(new CApplication(argc, argv))

// Automatic flipping in the main window: the switch, the turns on the
// animation thread, what stops them, the album's page-turn sound around
// them, and the options and flipping control windows.
class TestAutoFlipping : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A folder album of count pictures, open; its view document.
    CFlipdoc* OpenPictures(int count, const QString& interval)
    {
        const QString folder = PictureFolder(QStringLiteral("Flip%1").arg(++m_Albums), count);
        if (!m_Frame->OpenAlbum(folder))
            return nullptr;
        m_Folder = folder;
        CFlipdoc* doc = m_Frame->m_pFlipView->GetFlipdoc();
        doc->m_AutoFlipDirection = QStringLiteral("forward");
        doc->m_AutoFlipAtEnd = QStringLiteral("repeat");
        doc->m_AutoFlipInterval = interval;
        return doc;
    }

    // The switch on, and its event 1204 carried out alone: the first turn
    // has been asked for and has not landed yet.
    void StartFlipping()
    {
        m_Frame->slotToolsAutoFlipping();
        QCoreApplication::sendPostedEvents(m_Frame, CustomEvent::SwitchAutoFlip);
    }

    // The package written while the turns are silent.
    QByteArray SavedPackage() const { return readFile(m_Folder + QStringLiteral("/brvdo.opf")); }

    int Button14State() const { return m_Frame->m_ToolButtonList.value(14)->m_State; }

    QString m_Folder;
    int m_Albums = 0;

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    void init() { SetUp(); }

    // Flipping switched off and the book at rest first: a window is not
    // deleted in the middle of a turn.
    void cleanup()
    {
        if (m_Frame->m_AutoFlip != 0)
            m_Frame->slotToolsAutoFlipping();
        CFlipAnimator& animator = m_Frame->m_FlipAnimator;
        QTRY_VERIFY_WITH_TIMEOUT(m_Frame->m_AutoFlip == 0 && animator.Suspended() && !animator.m_Navigating
                                     && !animator.NewActorsWaiting(),
                                 10000);
        TearDown();
    }

    void theTimerIsArmedOnlyAfterALandedTurn()
    {
        CFlipdoc* doc = OpenPictures(6, QStringLiteral("60000ms"));
        QVERIFY(doc != nullptr);
        WindowEventCounter landed(m_Frame, CustomEvent::NavigationEnded);
        StartFlipping();
        TAutoFlipProc* flipper = m_Frame->m_pImp->m_AutoFlip;
        QVERIFY(flipper != nullptr);
        QCOMPARE(m_Frame->m_AutoFlip, 1);
        QCOMPARE(Button14State(), 2);
        QVERIFY(!flipper->m_Timer->isActive());
        // Silent while it runs.
        QCOMPARE(doc->m_FlipSound, 0);

        QTRY_COMPARE_WITH_TIMEOUT(landed.m_Count, 1, 10000);
        QTRY_VERIFY(flipper->m_Timer->isActive());
        QCOMPARE(flipper->m_Timer->interval(), 60000);
        QCOMPARE(flipper->m_Record.m_Current, 2);
        QVERIFY(TestSupport::staysTrueFor([&landed] { return landed.m_Count == 1; }, 300));

        // Off again: the flipper goes, the sound comes back.
        m_Frame->slotToolsAutoFlipping();
        QTRY_VERIFY(m_Frame->m_pImp->m_AutoFlip == nullptr);
        QCOMPARE(doc->m_FlipSound, 1);
        QCOMPARE(m_Frame->m_pFlipView->m_TrackMouseDown, 0);
        QCOMPARE(Button14State(), 1);
    }

    void theTurnsGoOnAfterEachOther()
    {
        QVERIFY(OpenPictures(6, QStringLiteral("20ms")) != nullptr);
        WindowEventCounter landed(m_Frame, CustomEvent::NavigationEnded);
        StartFlipping();
        QTRY_VERIFY_WITH_TIMEOUT(landed.m_Count >= 3, 20000);
        QCOMPARE(m_Frame->m_AutoFlip, 1);
    }

    void aPressDuringATurnStopsFlippingAfterIt_data()
    {
        QTest::addColumn<bool>("editEnded");
        QTest::newRow("plain") << false;
        QTest::newRow("an annotation edit ended meanwhile") << true;
    }

    void aPressDuringATurnStopsFlippingAfterIt()
    {
        QFETCH(bool, editEnded);
        CFlipdoc* doc = OpenPictures(6, QStringLiteral("20ms"));
        QVERIFY(doc != nullptr);
        CCustomFlipview* view = m_Frame->m_pFlipView;
        WindowEventCounter landed(m_Frame, CustomEvent::NavigationEnded);
        if (editEnded)
            m_Frame->getToolPanel()->StartCheckEditField();
        StartFlipping();
        QVERIFY(m_Frame->m_pImp->m_AutoFlip != nullptr);
        if (editEnded)
            m_Frame->getToolPanel()->StopCheckEditField();

        QCOMPARE(landed.m_Count, 0);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_AutoFlip, 0, 10000);
        QCOMPARE(landed.m_Count, 1);
        QCOMPARE(Button14State(), 1);
        QCOMPARE(doc->m_FlipSound, 1);
        QCOMPARE(view->m_TrackMouseDown, 0);
        QCOMPARE(view->m_MouseDownTracked, 0);
        // The flipper stays, idle; no turn follows.
        QVERIFY(m_Frame->m_pImp->m_AutoFlip != nullptr);
        QVERIFY(TestSupport::staysTrueFor([&landed] { return landed.m_Count == 1; }, 400));
    }

    void startsAndStopsLeaveTheSoundAsItWas_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("switches"); // times the switch is flipped before the events run
        QTest::newRow("sound on") << 1 << 1;
        QTest::newRow("sound off") << 0 << 1;
        QTest::newRow("two starts, then the stop") << 1 << 3;
    }

    void startsAndStopsLeaveTheSoundAsItWas()
    {
        QFETCH(int, sound);
        QFETCH(int, switches);
        CFlipdoc* doc = OpenPictures(4, QStringLiteral("60000ms"));
        QVERIFY(doc != nullptr);
        doc->m_FlipSound = sound;
        for (int i = 0; i < switches; ++i)
            m_Frame->slotToolsAutoFlipping();
        QTRY_VERIFY(m_Frame->m_pImp->m_AutoFlip != nullptr);
        QCOMPARE(doc->m_FlipSound, 0);
        m_Frame->slotToolsAutoFlipping();
        QTRY_VERIFY(m_Frame->m_pImp->m_AutoFlip == nullptr);
        QCOMPARE(doc->m_FlipSound, sound);
        // A second stop holds nothing to give back.
        doc->m_FlipSound = 1 - sound;
        m_Frame->m_pImp->StopAutoFlip(true);
        QCOMPARE(doc->m_FlipSound, 1 - sound);
    }

    void aSaveDuringFlippingWritesTheAlbumsSound()
    {
        CFlipdoc* doc = OpenPictures(4, QStringLiteral("60000ms"));
        QVERIFY(doc != nullptr);
        QCOMPARE(doc->m_FlipSound, 1);
        StartFlipping();
        QCOMPARE(doc->m_FlipSound, 0);
        m_Frame->slotFileSave();
        QVERIFY(!SavedPackage().isEmpty());
        QVERIFY2(!SavedPackage().contains("flipping_sound"), SavedPackage().constData());
        // The turns stay silent.
        QCOMPARE(doc->m_FlipSound, 0);
    }

    void anAlbumThatAsksForItStartsFlipping()
    {
        CFlipdoc* doc = OpenPictures(4, QStringLiteral("60000ms"));
        QVERIFY(doc != nullptr && doc->m_Miscellaneous != nullptr);
        doc->m_Miscellaneous->m_AutoFlip = true;
        // The after-open step, at the window's next tick, starts it.
        QCOMPARE(m_Frame->m_JustOpened, 1);
        QTRY_VERIFY(m_Frame->m_pImp->m_AutoFlip != nullptr);
        QCOMPARE(m_Frame->m_AutoFlip, 1);
    }

    void theOptionsDialogEditsTheAlbumsSettings()
    {
        CFlipdoc* doc = OpenPictures(2, QStringLiteral("3000ms"));
        QVERIFY(doc != nullptr);
        doc->m_AutoFlipDirection = QStringLiteral("manual");
        doc->m_AutoFlipAtEnd = QStringLiteral("stop");
        QList<int> shown;
        TestSupport::prompter().answerShownForm<frmAutoFlippingOption>([&shown](frmAutoFlippingOption& dialog) {
            shown = {dialog.getDirection(), dialog.getActionMode(), dialog.getInterval()};
            dialog.ScrollBarOperation(50);
            dialog.btnOK->click();
        });
        m_Frame->slotOptionsAutoFlipping();
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        QCOMPARE(shown, (QList<int>{0, 0, 3000}));
        QCOMPARE((QStringList{doc->m_AutoFlipDirection, doc->m_AutoFlipAtEnd, doc->m_AutoFlipInterval}),
                 (QStringList{"manual", "stop", "5000ms"}));
        QVERIFY(!m_Frame->isModified());
    }

    void theFlippingControlFloatsOverTheWindow()
    {
        QVERIFY(OpenPictures(8, QStringLiteral("3000ms")) != nullptr);
        CCustomFlipview* view = m_Frame->m_pFlipView;
        WindowEventCounter landed(m_Frame, CustomEvent::NavigationEnded);
        QCOMPARE(view->FlipToPage(3, -1, false, false), 1);
        QTRY_COMPARE_WITH_TIMEOUT(landed.m_Count, 1, 10000);

        m_Frame->slotToolsFlippingControl();
        auto* control = qobject_cast<frmFlippingControl*>(m_Frame->m_pImp->m_FlippingControl.data());
        QVERIFY(control != nullptr);
        // Shown without waiting; while it floats the book still turns by
        // hand and by key.
        QVERIFY(control->isVisible());
        QVERIFY(!control->isModal());
        QVERIFY(!control->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!control->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        // 200 pixels wide, or wider where the window frame's title bar would
        // cut the title.
        QFont titleFont = control->font();
        titleFont.setBold(true);
        QCOMPARE(control->height(), 70);
        QCOMPARE(control->width(),
                 qMax(200, QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("Flipping Control")) + 120));
        const QRect window = m_Frame->geometry();
        QCOMPARE(control->pos(), QPoint(window.x() + (window.width() - control->width()) / 2, window.y()));
        QCOMPARE(control->sclbarControl->maximum(), view->m_PageCount - 1);
        QCOMPARE(control->sclbarControl->value(), 3);
        QCOMPARE(control->lblPageNum->text(), QStringLiteral("3"));
        QCOMPARE(control->m_ButtonState, 1);

        // Kept for the next time; it turns the book.
        control->btnFirst->click();
        QTRY_COMPARE_WITH_TIMEOUT(landed.m_Count, 2, 10000);
        QCOMPARE(control->sclbarControl->value(), 0);
        QCOMPARE(control->m_ButtonState, 0);
        // A page it turned to stays its page, whichever of the spread's
        // two pages it is.
        control->btnNext->click();
        QTRY_COMPARE_WITH_TIMEOUT(landed.m_Count, 3, 10000);
        QCOMPARE(control->lblPageNum->text(), QStringLiteral("2"));
        QCOMPARE(control->m_ButtonState, 1);

        // Turns made otherwise while it is shown: by key, and to the last
        // spread. The control shows what the command would show once each
        // has landed: the spread's first page.
        // -1 while a turn is on its way.
        const auto firstShown = [view] {
            const CPageWidget* face = view->FirstFacePageWidget();
            return face != nullptr ? view->GetFlipdoc()->GetPageNoOfContent(face->Content()) : -1;
        };
        QTest::keyClick(view, Qt::Key_Left);
        QTRY_COMPARE_WITH_TIMEOUT(control->lblPageNum->text(), QStringLiteral("3"), 10000);
        QCOMPARE(control->sclbarControl->value(), 3);
        QCOMPARE(firstShown(), 3);
        QCOMPARE(view->FlipToPage(view->m_PageCount - 1, -1, false, false), 1);
        QTRY_VERIFY_WITH_TIMEOUT(control->m_CurrentPage >= view->m_PageCount - 2, 10000);
        QCOMPARE(control->m_CurrentPage, firstShown());
        QCOMPARE(control->sclbarControl->value(), firstShown());
        QCOMPARE(control->lblPageNum->text(), QString::number(firstShown()));

        control->btnClose->click();
        QVERIFY(!control->isVisible());
        // Reopened after a turn made otherwise, it shows the book's page.
        QCOMPARE(view->FlipToPage(5, -1, false, false), 1);
        QTRY_COMPARE_WITH_TIMEOUT(firstShown(), 5, 10000);
        m_Frame->slotToolsFlippingControl();
        QCOMPARE(m_Frame->m_pImp->m_FlippingControl.data(), control);
        QVERIFY(control->isVisible());
        QCOMPARE(control->sclbarControl->value(), 5);
        QCOMPARE(control->lblPageNum->text(), QStringLiteral("5"));
        control->btnClose->click();
    }

    // Another album opened while the pages turn (Ctrl+O stops nothing on
    // its way): the flipping of the old album ends with it, which gets its
    // page-turn sound back, and nothing turns the new one.
    void anotherAlbumEndsTheFlipping()
    {
        CFlipdoc* doc = OpenPictures(4, QStringLiteral("60000ms"));
        QVERIFY(doc != nullptr);
        StartFlipping();
        QCOMPARE(doc->m_FlipSound, 0);
        QVERIFY(m_Frame->OpenAlbum(PictureFolder(QStringLiteral("Other"))));
        QCOMPARE(m_Frame->m_AutoFlip, 0);
        QCOMPARE(Button14State(), 1);
        QVERIFY(m_Frame->m_pImp->m_AutoFlip == nullptr);
        QVERIFY(!m_Frame->m_pImp->m_SavedFlipSound.has_value());
        QCOMPARE(m_Frame->m_pFlipView->GetFlipdoc()->m_FlipSound, 1);
        // The posted events of the switch find nothing to start.
        QCoreApplication::sendPostedEvents(m_Frame, CustomEvent::SwitchAutoFlip);
        QVERIFY(m_Frame->m_pImp->m_AutoFlip == nullptr);
    }

    // A folder album is saved unasked at the close, before the stop's event
    // 1204 has run.
    void aFolderAlbumSavedAtTheCloseKeepsItsSound()
    {
        CFlipdoc* doc = OpenPictures(4, QStringLiteral("60000ms"));
        QVERIFY(doc != nullptr);
        StartFlipping();
        QCOMPARE(doc->m_FlipSound, 0);
        m_Frame->setModified(true);
        QVERIFY(m_Frame->close());
        QVERIFY(!SavedPackage().isEmpty());
        QVERIFY2(!SavedPackage().contains("flipping_sound"), SavedPackage().constData());
    }
};

BREVADO_TEST_CLASS(TestAutoFlipping)
#include "tst_mainautoflip.moc"
