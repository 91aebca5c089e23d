/*
 * Drives a whole book view over small albums and checks which pages it aims at, which it presents
 * and which page widgets lie on its two faces. A BookRig supplies the album, view and animator;
 * tests either call the view and its flip observer directly or post the program's custom events to
 * it. Targets change as soon as a turn is asked for, while the presented pages follow when leaves
 * lift and land, so tests that really turn leaves wait until the view is at rest and the animator
 * suspended. Widget reference counts and the observer's caches are checked along the way, because
 * faces, leaves and caches hand the same widgets around.
 */
#include "testsupport/TestSupport.h"

#include <memory>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringList>

#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "Kernel/CFmTrace.h"
#include "Kernel/CustomEvents.h"
#include "document/CCustomOpf.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CFlip.h"
#include "flipview/CFlipAnimator.h"
#include "flipview/CFlipGL.h"
#include "flipview/CFlipObserver.h"
#include "flipview/COverlay.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/CPgWidget.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "model/CContentUrl.h"
#include "model/CDragFiles.h"
#include "model/CGeometry.h"
#include "pagekinds/CPluginPageFactory.h"

#include "viewfixtures.h"

using namespace ViewFixtures;

class TstBookView : public QObject
{
    Q_OBJECT

private slots:
    // Idle work stays off unless a test switches it on, so the checks see just what the test
    // itself set going. The tests that let the animator run turn it on first, and the next init()
    // turns it off again.
    void init() { SetIdleTick(false); }
    void cleanupTestCase() { SetIdleTick(true); }

    void spreadsFollowThePage()
    {
        RecordingView alone;
        QCOMPARE(alone.m_PageCount, 0);
        alone.DoResize(); // without an album: nothing
        // A spread has an odd page on the left and the next even one on the right: 3 and 4 both
        // open 3/4. Page 0 lies alone on the right, which makes its left side -1.
        alone.SetCurrentPage(3);
        QCOMPARE(alone.m_TargetLeftPage.load(), 3);
        QCOMPARE(alone.m_TargetRightPage.load(), 4);
        alone.SetCurrentPage(4);
        QCOMPARE(alone.m_PresentedLeftPage.load(), 3);
        QCOMPARE(alone.m_PresentedRightPage.load(), 4);
        alone.SetCurrentPage(0);
        QCOMPARE(alone.m_TargetLeftPage.load(), -1);
        QCOMPARE(alone.m_TargetRightPage.load(), 0);
        QVERIFY(alone.LeftFacePageWidget() == nullptr);

        BookRig rig(6);
        QCOMPARE(rig.m_View.m_PageCount, 6);
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 0);
        QCOMPARE(rig.FaceName(rig.m_View.RightFacePageWidget()), QStringLiteral("p0.jpg"));
        QVERIFY(rig.m_View.LeftFacePageWidget() == nullptr);
        rig.m_View.ResetToPage(3);
        QCOMPARE(rig.FaceName(rig.m_View.LeftFacePageWidget()), QStringLiteral("p3.jpg"));
        QCOMPARE(rig.FaceName(rig.m_View.RightFacePageWidget()), QStringLiteral("p4.jpg"));
        // The view's notice of a page change is recorded as "left/right".
        QCOMPARE(rig.m_View.m_PageChanges.last(), QStringLiteral("3/4"));
    }

    // What a page record shows before the page's picture is there.
    void missingPictureDrawsABackground()
    {
        BookRig rig(6);
        CFlipdoc* doc = rig.Doc();
        CP* withWidget = doc->GetPage(3);
        // HoldWidget() takes a reference that is given back at the end of the test. Page 5 is
        // given neither widget nor picture, so the two pages take different ways to a background.
        CPageWidget* widget = withWidget->HoldWidget();
        CP* bare = doc->GetPage(5);
        QVERIFY(withWidget && bare && widget);
        QVERIFY(!bare->m_Image && !bare->m_Widget);

        CPageParameters record;
        rig.m_View.PreparePageParam(&record, 3, eUsageResting, false);
        // A page with a widget supplies its own background and counts as drawn, though its real
        // picture is not there yet.
        QCOMPARE(record.m_Image, withWidget->GetBackgroundImage(true));
        QCOMPARE(record.m_Drawn, 1);
        rig.m_View.DestroyImage(&record);

        rig.m_View.PreparePageParam(&record, 5, eUsageResting, false);
        // Without a widget the page falls back on the pool's default paper, and the record points
        // at that shared picture itself, not at a copy.
        CPageImage* paper = doc->m_PageBackgroundMgr->DefaultImage(false, true);
        QCOMPARE(record.m_Image, paper);
        // The resting snapshot shares the picture's pixels, and keeps them as
        // they were when the picture is drawn on afterwards.
        QCOMPARE(record.m_OrigImage->GetImage()->constBits(), paper->GetImage()->constBits());
        // QImage shares pixels until one side is written to. The deep copy keeps the old pixels
        // for comparison; writing one pixel of the paper must then detach it from the snapshot, or
        // the resting page would change along with it.
        const QImage snapped = record.m_OrigImage->GetImage()->copy();
        paper->SetPixBPP(0, 0, 0x00123456u);
        QVERIFY(record.m_OrigImage->GetImage()->constBits() != paper->GetImage()->constBits());
        QCOMPARE(*record.m_OrigImage->GetImage(), snapped);
        rig.m_View.DestroyImage(&record);

        // A leaf's face: composed later, no background of its own.
        rig.m_View.PreparePageParam(&record, 3, eUsageFlip, true);
        // The stamp of -1 marks a face whose picture has not been composed, and m_Drawn stays 0.
        // The snapshot already has the full page size, so there is something to compose into.
        QCOMPARE(record.m_ImageStamp, -1);
        QCOMPARE(record.m_OrigImage->GetImage()->size(),
                 QSize(rig.m_View.m_PageWidth, rig.m_View.m_PageHeight));
        QCOMPARE(record.m_Drawn, 0);
        rig.m_View.DestroyImage(&record);

        // Outside the book: nothing but the number.
        CPageParameters outside;
        // Pages count from 0, so 6 is the first number past a book of six.
        rig.m_View.PreparePageParam(&outside, 6, eUsageResting, false);
        QVERIFY(outside.m_Page == nullptr && outside.m_Image == nullptr && outside.m_OrigImage == nullptr);
        CP::ReleaseWidget(widget);
    }

    void sizingRules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<int>("viewHeight");
        QTest::newRow("frame fits: natural size, centred") << 0 << 900 << 700;
        QTest::newRow("too small, wide view: full height") << 0 << 500 << 150;
        QTest::newRow("too small, tall view: full width") << 0 << 300 << 600;
        QTest::newRow("other rule fills the view") << 1 << 500 << 150;
    }

    // The expected branch is worked out from the frame the geometry really computed, not from the
    // row's name, so a changed frame size moves a row to another branch instead of breaking it.
    void sizingRules()
    {
        QFETCH(int, rule);
        QFETCH(int, viewWidth);
        QFETCH(int, viewHeight);
        BookRig rig(4);
        CFlipdoc* doc = rig.Doc();
        // A fixed page-widget size gives the book a frame of its own.
        doc->m_FixedWidgetWidth = 240;
        doc->m_FixedWidgetHeight = 320;
        rig.m_View.m_pViewSize->m_SizingMode = rule;
        // SetViewSize() answers the size given to the book through these two.
        int w = 0;
        int h = 0;
        rig.m_View.SetViewSize(viewWidth, viewHeight, w, h);
        const CGeometry* g = doc->m_Geometry;
        QVERIFY(g->m_FrameWidth > 0 && g->m_FrameHeight > 0);
        const bool fits = g->m_FrameWidth <= viewWidth && g->m_FrameHeight <= viewHeight;
        const double r = double(g->m_FrameWidth) / g->m_FrameHeight;
        if (rule != 0) {
            QCOMPARE(rig.m_View.m_BookOffset, QPoint(0, 0));
            QCOMPARE(QSize(w, h), QSize(viewWidth, viewHeight));
        } else if (fits) {
            // A frame that fits is centred across the view only; its vertical offset stays 0.
            QCOMPARE(rig.m_View.m_BookOffset, QPoint((viewWidth - g->m_FrameWidth) / 2, 0));
            QCOMPARE(rig.m_View.m_PageWidth, g->m_PageWidth);
        } else if (r <= double(viewWidth) / viewHeight) {
            // The view is wider in proportion than the frame, so the height is the limit. With a
            // ratio of 1.5, a view of 500 x 150 would give a width of 225 and an offset of (500 -
            // 225) / 2 = 137.
            QCOMPARE(h, viewHeight);
            QCOMPARE(w, int(r * viewHeight));
            QCOMPARE(rig.m_View.m_BookOffset, QPoint((viewWidth - w) / 2, 0));
        } else {
            // Here the width is the limit: with a ratio of 1.5, a view 300 wide would give a
            // height of 200. No room is left at the sides, so the offset is 0.
            QCOMPARE(w, viewWidth);
            QCOMPARE(h, int(viewWidth / r));
            QCOMPARE(rig.m_View.m_BookOffset, QPoint(0, 0));
        }
        // The book lies where the offset puts it.
        QCOMPARE(rig.m_View.m_SpreadRect.left() >= rig.m_View.m_BookOffset.x(), true);
    }

    void resizeKeepsTheLeftFacePage()
    {
        BookRig rig(10);
        rig.m_View.ResetToPage(5);
        QCOMPARE(rig.FaceName(rig.m_View.LeftFacePageWidget()), QStringLiteral("p5.jpg"));
        rig.m_View.resize(640, 420);
        // Sent by hand because Qt holds back the resize event of a widget that is not shown; the
        // test does not depend on one arriving by itself.
        QResizeEvent resize(QSize(640, 420), QSize(800, 500));
        QCoreApplication::sendEvent(&rig.m_View, &resize);
        QCOMPARE(rig.FaceName(rig.m_View.LeftFacePageWidget()), QStringLiteral("p5.jpg"));
        QCOMPARE(rig.Doc()->m_WindowRect, QRect(10, 60, 640, 420));
        // The renderer was sized after the animator.
        QCOMPARE(rig.m_View.m_pFlipGL->m_StepsPerTurn, 2 * rig.m_View.m_PageWidth);
        QCOMPARE(rig.m_Animator.m_StepsPerTurn, 2 * rig.m_View.m_PageWidth);
    }

    // A book background without colour or picture is drawn with the built-in
    // picture; the album keeps its setting and is not changed.
    void builtInBackgroundIsNotWrittenIntoTheAlbum()
    {
        BookRig rig(4);
        CFlipdoc* doc = rig.Doc();
        QVERIFY(doc->m_BookBackgnd);
        doc->m_BookBackgnd->m_Color = 2;
        doc->m_BookBackgnd->m_PicturePath.clear();
        // A resize and new contents are both put through, so that neither way of setting up the
        // book may write the built-in choice into the album.
        rig.m_View.DoResize();
        rig.m_View.OL_NewContents(rig.m_Document);
        QVERIFY(doc->m_BookBackgnd->m_PicturePath.isEmpty());
        QCOMPARE(doc->m_BookBackgnd->m_Color, 2);
    }

    void eventsPresentAndTurnTheBook()
    {
        // Needed here because the turns below have to run to their end while the test waits.
        SetIdleTick(true);
        BookRig rig(12);
        rig.Post(new CMsgEvent(CustomEvent::PresentPages, 7, 0));
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 7);

        // Text that is no number is ignored; a number turns the book.
        rig.Post(new CCustomEvent(CustomEvent::FlipToPageText, QStringLiteral("x3")));
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 7);
        rig.Post(new CCustomEvent(CustomEvent::FlipToPageText, QStringLiteral("3")));
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 3);
        // Both conditions are needed: the view has to be at rest and the animator suspended before
        // the presented pages and faces can be read as final.
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_View.m_AtRest && rig.m_Animator.Suspended(), kBookTimeoutMs);
        QCOMPARE(rig.m_View.m_PresentedRightPage.load(), 4);
        QCOMPARE(rig.FaceName(rig.m_View.LeftFacePageWidget()), QStringLiteral("p3.jpg"));

        // Closing after a turn: page 0 only once the animator rests.
        rig.Post(new QEvent(CustomEvent::CloseBookAfterAnimation));
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_View.m_AtRest && rig.m_Animator.Suspended(), kBookTimeoutMs);
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 0);

        // Events nothing handles change nothing.
        rig.Post(new QEvent(QEvent::Type(1110)));
        rig.Post(new QEvent(QEvent::Type(1111)));
        rig.Post(new QEvent(CustomEvent::RepaintFaceWidgets));
        rig.Post(new QEvent(CustomEvent::ShowBook));
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 0);
    }

    void droppedFilesFollowTheSelection()
    {
        BookRig rig(4);
        // Four files are dropped but three arrive: notes.xyz is passed over without stopping the
        // ones after it.
        CDragFiles::m_FileList = {PageName(10), QStringLiteral("/album/notes.xyz"), PageName(11), PageName(12)};
        // Without a selection nothing is inserted.
        rig.Post(new QEvent(CustomEvent::InsertDroppedFiles));
        QCOMPARE(rig.PageNames().size(), 4);

        // The files go in behind the selected page, in their dropped order, so p10 to p12 land
        // between p2 and p3.
        CBatch::m_CurSelectedContent = rig.Main()->getContent(2);
        rig.Post(new QEvent(CustomEvent::InsertDroppedFiles));
        QCOMPARE(rig.PageNames(), (QStringList{QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg"),
                                               QStringLiteral("p2.jpg"), QStringLiteral("p10.jpg"),
                                               QStringLiteral("p11.jpg"), QStringLiteral("p12.jpg"),
                                               QStringLiteral("p3.jpg")}));
        QVERIFY(CBatch::m_CurSelectedContent == nullptr);
        // Seven pages give a count of 8, as an odd number is rounded up to fill the last pair of
        // sides.
        QCOMPARE(rig.m_View.m_PageCount, 8);
    }

    void removalShowsTheNearestPage_data()
    {
        QTest::addColumn<int>("openAt");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("batch");
        QTest::addColumn<QStringList>("left");
        // Despite its name, the page may turn up on either face: the test looks at the left one
        // first and then at the right.
        QTest::addColumn<QString>("leftFace");
        // A selection outside the batch goes alone; the left face stays.
        QTest::newRow("selection alone") << 3 << 5 << QList<int>{1, 2} << QStringList{QStringLiteral("p0.jpg"),
            QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"), QStringLiteral("p3.jpg"), QStringLiteral("p4.jpg"),
            QStringLiteral("p6.jpg"), QStringLiteral("p7.jpg")} << QStringLiteral("p3.jpg");
        // The selection in the batch takes the whole batch; the left face was
        // removed, so the right face is shown.
        QTest::newRow("whole batch") << 3 << 3 << QList<int>{3, 5} << QStringList{QStringLiteral("p0.jpg"),
            QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"), QStringLiteral("p4.jpg"), QStringLiteral("p6.jpg"),
            QStringLiteral("p7.jpg")} << QStringLiteral("p4.jpg");
    }

    void removalShowsTheNearestPage()
    {
        QFETCH(int, openAt);
        QFETCH(int, selected);
        QFETCH(QList<int>, batch);
        QFETCH(QStringList, left);
        QFETCH(QString, leftFace);
        BookRig rig(8);
        rig.m_View.ResetToPage(openAt);
        // The contents are gathered before anything is removed, so the indexes in the row refer to
        // the album as it was.
        QList<IContent*> contents;
        for (int i = 0; i < rig.Main()->getContentCount(); ++i)
            contents << rig.Main()->getContent(i);
        CBatch::m_CurSelectedContent = contents.at(selected);
        for (int i : batch)
            CBatch::m_BatchSelected << contents.at(i);
        // In the second row pages 3 and 5 go, which moves p4 from page 4 to page 3. The spread 3/4
        // then shows it on the left.
        rig.Post(new QEvent(CustomEvent::RemovePages));
        QCOMPARE(rig.PageNames(), left);
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(CBatch::m_CurSelectedContent == nullptr);
        const QString shown = rig.FaceName(rig.m_View.LeftFacePageWidget()) == leftFace
                                  ? leftFace
                                  : rig.FaceName(rig.m_View.RightFacePageWidget());
        QCOMPARE(shown, leftFace);

        // Without a selection nothing is removed.
        rig.Post(new QEvent(CustomEvent::RemovePages));
        QCOMPARE(rig.PageNames(), left);
    }

    void movedPagesKeepTheLeftFacePage()
    {
        BookRig rig(8);
        rig.m_View.ResetToPage(5);
        // Kept as a pointer, because after the swap index 5 stands for another content.
        IContent* five = rig.Main()->getContent(5);
        rig.Main()->SwapContent(0, 5, false);
        rig.Post(new QEvent(CustomEvent::PagesMoved));
        // The page that lay open on the left is now page 0.
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 0);
        QCOMPARE(rig.FaceName(rig.m_View.RightFacePageWidget()), rig.NameOf(five));
    }

    // A list page's node lets go of its page objects as soon as the order it
    // lists changes, before the book hears that pages moved: the page lying
    // open still names what the book shows.
    void movedPagesKeepAFacePageItsNodeLetGo()
    {
        BookRig rig(8);
        rig.m_View.ResetToPage(5);
        CContent* five = CContent::FromInterface(rig.Main()->getContent(5));
        QVERIFY(five);
        // The book still shows page 5, but its node no longer knows the page object. The swap of 1
        // and 2 leaves page 5 in place, so the view must find it again from what the open face
        // shows and not fall back to another page.
        five->FlushPages();
        rig.Main()->SwapContent(1, 2, false);
        rig.Post(new QEvent(CustomEvent::PagesMoved));
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 5);
        QCOMPARE(rig.FaceName(rig.m_View.LeftFacePageWidget()), QStringLiteral("p5.jpg"));
    }

    // The observer follows leaves as they lift and land.
    void liftingAndLandingMoveThePages()
    {
        BookRig rig(12);
        rig.m_View.ResetToPage(6);
        CFlipObserver* observer = rig.Observer();
        // The leaf carries page 4 on its front and 5 on its back. Lifted off the right side it
        // uncovers the page after its back, 5 + 1 = 6; lifted off the left it uncovers the page
        // before its front, 4 - 1 = 3.
        CFlip leaf(&rig.m_View, false, eFlipLeft, 500, 0, 1200);
        leaf.m_pFront->m_PageNo = 4;
        leaf.m_pBack->m_PageNo = 5;
        observer->NotifyFlipLifting(&leaf, eSideRight);
        QCOMPARE(rig.m_View.m_PresentedRightPage.load(), 6);
        observer->NotifyFlipLifting(&leaf, eSideLeft);
        QCOMPARE(rig.m_View.m_PresentedLeftPage.load(), 3);

        // Landing on the left: the landed face's widget becomes the next left
        // face without a new widget.
        rig.m_View.ResetToPage(2);
        CP* seven = rig.Doc()->GetPage(7);
        auto* landing = new CFlip(&rig.m_View, false, eFlipLeft, 0, 0, 1200);
        landing->m_pFront->m_PageNo = 6;
        landing->m_pBack->m_PageNo = 7;
        landing->m_pBack->m_Page = seven;
        // The leaf holds the one reference to page 7's widget. Landing has to take the widget over
        // from the leaf, since the leaf is deleted before the new faces are presented.
        landing->m_pBack->m_Widget = seven->HoldWidget();
        CPageWidget* landed = landing->m_pBack->m_Widget;
        const int widgetsMade = rig.m_Kind->m_Widgets;
        // The calls follow the order of a real turn: the old faces come down, the leaf lands, and
        // then the new faces go up.
        observer->OnBeforeUnPresenting(eCausedByNavigation, true);
        observer->NotifyFlipLanding(landing, eSideLeft);
        delete landing;
        QCoreApplication::processEvents();
        QCOMPARE(rig.m_View.m_TargetLeftPage.load(), 7);
        QCOMPARE(rig.m_View.m_PresentedLeftPage.load(), 7);
        // The test sets the right page itself, as the leaf landed on the left and brought no page
        // for the other side.
        rig.m_View.m_TargetRightPage = 8;
        observer->OnBeforePresenting(eCausedByNavigation, true);
        QCOMPARE(rig.m_View.LeftFacePageWidget(), landed);
        // One hold remains, now the left face's: nothing was left behind by the leaf, nor was a
        // second one taken when the widget became a face.
        QCOMPARE(seven->WidgetRefcount(), 1);
        QCOMPARE(rig.m_Kind->m_Widgets, widgetsMade + 1); // page 8's widget only
    }

    void centerfoldGetsOneWideFace()
    {
        BookRig rig(6);
        IContent* fold = rig.Main()->getContent(3);
        // The change is made between Guard() and UnGuard(), and the page number is asked for
        // afterwards, because a fold can shift the numbering.
        rig.m_Document->Guard();
        fold->setCenterfold(true);
        rig.m_Document->GetMainContent()->ContentChange();
        rig.m_Document->UnGuard(0);
        CFlipdoc* doc = rig.Doc();
        const int first = doc->GetPageNoOfContent(fold);
        // A fold covers both sides of a spread, so it has to begin on a left page, and those are
        // odd. The left widget then spans the whole client width and there is no right one.
        QVERIFY(first % 2 == 1);
        rig.m_View.ResetToPage(first);
        CPageWidget* left = rig.m_View.LeftFacePageWidget();
        QCOMPARE(rig.FaceName(left), QStringLiteral("p3.jpg"));
        QVERIFY(rig.m_View.RightFacePageWidget() == nullptr);
        QVERIFY(left->m_OnScreen);
        QCOMPARE(left->m_OnScreen->width(), doc->m_Geometry->m_ClientSpan);
    }

    // A drag over the book goes to the face page under the pointer, in the
    // book view's coordinates.
    void dragsGoToTheFacePageUnderThePointer()
    {
        BookRig rig(6);
        rig.m_View.ResetToPage(3);
        QVERIFY(rig.m_View.acceptDrops());
        // The rig's page kind makes widgets that record their drag events, which is what allows
        // this cast.
        auto* left = static_cast<DragRecordingPgWidget*>(rig.m_View.LeftFacePageWidget()->m_OnScreen.data());
        auto* right = static_cast<DragRecordingPgWidget*>(rig.m_View.RightFacePageWidget()->m_OnScreen.data());
        QVERIFY(left != nullptr && right != nullptr);
        const QPoint overLeft = left->mapTo(&rig.m_View, left->rect().center());
        const QPoint overRight = right->mapTo(&rig.m_View, right->rect().center());
        QMimeData data;
        data.setText(QStringLiteral("x"));

        QDragEnterEvent enter(overLeft, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The events go to the view and not to the pages, so it is the view that has to find the
        // page under the point.
        QCoreApplication::sendEvent(&rig.m_View, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(overRight, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&rig.m_View, &move);
        QDropEvent drop(overRight, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&rig.m_View, &drop);
        // Outside both pages nobody is asked.
        QDropEvent outside(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&rig.m_View, &outside);
        // A drag leaving the book is told to both face pages, wherever it was.
        QDragLeaveEvent leave;
        rig.m_View.LeaveDrag(&leave);

        // The left page hears nothing when the pointer crosses to the right one: its "leave" comes
        // from the end of the drag.
        QCOMPARE(left->m_Drags, QStringList({QStringLiteral("enter"), QStringLiteral("leave")}));
        QCOMPARE(right->m_Drags,
                 QStringList({QStringLiteral("move"), QStringLiteral("drop"), QStringLiteral("leave")}));
    }

    void presentingTheSamePageKeepsOneHold()
    {
        BookRig rig(6);
        rig.m_View.ResetToPage(3);
        CP* three = rig.Doc()->GetPage(3);
        QCOMPARE(three->WidgetRefcount(), 1);
        rig.m_View.ResetToPage(3);
        // Presenting page 3 again takes a new hold and drops the old one, or takes none at all; a
        // count of 2 would mean a hold nobody gives back.
        QCOMPARE(three->WidgetRefcount(), 1);
        // A page no longer shown waits in the widget cache.
        rig.m_View.ResetToPage(1);
        QVERIFY(rig.Observer()->m_pWidgetCache->Exists(three));
    }

    void clearingLeavesTheStackEdgesOff()
    {
        BookRig rig(6);
        rig.m_View.m_PageChanges.clear();
        // Emptying the caches takes the faces down and puts them up without switching the overlay
        // on or reporting a page change. New contents run through the same pair of calls and do
        // both, with one report for the pair.
        rig.Observer()->OnBeforeUnPresenting(eCausedByEmptyingCaches, true);
        QVERIFY(!rig.m_View.m_pOverlay->IsActive());
        rig.Observer()->OnBeforePresenting(eCausedByEmptyingCaches, true);
        QVERIFY(!rig.m_View.m_pOverlay->IsActive());
        QVERIFY(rig.m_View.m_PageChanges.isEmpty());
        rig.Observer()->OnBeforeUnPresenting(eCausedByNewContents, true);
        rig.Observer()->OnBeforePresenting(eCausedByNewContents, true);
        QVERIFY(rig.m_View.m_pOverlay->IsActive());
        QCOMPARE(rig.m_View.m_PageChanges.size(), 1);
    }

    // A carried widget no face took is given back at the next unpresenting.
    void unusedCarriedWidgetIsReleased()
    {
        BookRig rig(6);
        CP* four = rig.Doc()->GetPage(4);
        const int before = four->WidgetRefcount();
        // Stands in for a landing whose face was never presented. The observer owns this hold, so
        // it has to release it before it forgets the pointer.
        rig.Observer()->m_pLeftCarried = four->HoldWidget();
        QCOMPARE(four->WidgetRefcount(), before + 1);
        rig.Observer()->OnBeforeUnPresenting(eCausedByResize, true);
        QCOMPARE(four->WidgetRefcount(), before);
        QVERIFY(rig.Observer()->m_pLeftCarried == nullptr);
    }

    // Leaves turned on the animation thread over real pages: the base under
    // them is drawn on the GUI thread, the faces of the new spread go up.
    void pagesTurnOnTheAnimationThread()
    {
        SetIdleTick(true);
        BookRig rig(20);
        // The answer is 1 for a turn that was accepted. The target is 9/10 at once, while the
        // presented pages are not checked until the leaves have landed.
        QCOMPARE(rig.m_View.FlipToPage(9, -1, false, false), 1);
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 10);
        QTRY_VERIFY_WITH_TIMEOUT(rig.m_View.m_AtRest && rig.m_Animator.Suspended(), kBookTimeoutMs);
        QCOMPARE(rig.m_View.m_PresentedLeftPage.load(), 9);
        QCOMPARE(rig.m_View.m_PresentedRightPage.load(), 10);
        QCOMPARE(rig.FaceName(rig.m_View.LeftFacePageWidget()), QStringLiteral("p9.jpg"));
        QCOMPARE(rig.FaceName(rig.m_View.RightFacePageWidget()), QStringLiteral("p10.jpg"));
        QCOMPARE(rig.m_Animator.GetNumberFlips(), 0);
        // Refused: the open spread, and pages outside the book.
        QCOMPARE(rig.m_View.FlipToPage(10, -1, false, false), 0);
        // The book has twenty pages, so 21 lies outside it; page 10 above is refused because it
        // already lies open beside 9.
        QCOMPARE(rig.m_View.FlipToPage(21, -1, false, false), 0);

        rig.m_View.CloseBook();
        QVERIFY(rig.m_View.IsBookClosed());
        QCOMPARE(rig.m_View.m_TargetRightPage.load(), 0);
    }

    // The diagnostics window reads the view it watches: its three caches, its
    // album's page objects and what its flip observer holds; once the view is
    // gone the window reads nothing of it.
    void diagnosticsWindowReadsTheView()
    {
        // Declared outside the block so that the window outlives the view it watches, which is the
        // case the last checks are about.
        std::unique_ptr<CFmTrace> window;
        {
            BookRig rig(6);
            CFmTrace::Start(&rig.m_View, false);
            // Start() leaves the window in a static pointer; the test takes ownership from there
            // and deletes it at the end.
            window.reset(CFmTrace::FmTrace);
            QVERIFY(window);
            QCOMPARE(CFmTrace::m_Opf, rig.m_Document);
            QCOMPARE(window->GetCache(0), rig.m_View.m_pDrawingCache);
            QCOMPARE(window->GetCache(1), rig.Observer()->m_pFlipCache);
            QCOMPARE(window->GetCache(2), rig.Observer()->m_pWidgetCache);
            QCOMPARE(window->CacheDrawBook->text(), rig.m_View.m_pDrawingCache->Desc());
            QCOMPARE(window->ObserverWidgetCache->text(), rig.Observer()->m_pWidgetCache->Desc());
            // The faces first, then both caches of the observer.
            QCOMPARE(window->OtherList->count(), 2);
            QCOMPARE(window->OtherList->item(0)->text(), QStringLiteral("Left Page Widget: nil"));
            QCOMPARE(window->OtherList->item(1)->text(), QStringLiteral("Right Page Widget: Pg 0 = p0.jpg"));
            rig.m_View.ResetToPage(3);
            window->Refresh->click();
            // The expected lines are read after the refresh and in the window's own order, flip
            // cache before widget cache, so the first of them follows directly on the two face
            // lines.
            const QStringList cached = rig.Observer()->m_pFlipCache->PeekLines() + rig.Observer()->m_pWidgetCache->PeekLines();
            QVERIFY(!cached.isEmpty());
            QCOMPARE(window->OtherList->count(), 2 + cached.size());
            QCOMPARE(window->OtherList->item(2)->text(), cached.first());

            // Only the pages holding something are listed; every page on request.
            QVERIFY(window->OpfList->count() < 6);
            QCOMPARE(window->OpfList->item(0)->text(), rig.Doc()->GetPage(0)->Peek(1));
            // Ticking the box fills the list again by itself, without a click on Refresh, and now
            // lists all six pages.
            window->ShowWidImg->setChecked(true);
            QCOMPARE(window->OpfList->count(), 6);

            window->InitFlipviewFrame();
            QVERIFY(window->CacheDrawBook->isChecked());
            // The box is a switch as well as a display: unticking it disables the view's drawing
            // cache.
            window->CacheDrawBook->setChecked(false);
            QVERIFY(!rig.m_View.m_pDrawingCache->IsEnabled());
        }
        QVERIFY(!CFmTrace::m_Flipview);
        QVERIFY(!CFmTrace::m_Opf);
        // The caches went with the view, so a refresh now has to find the cleared pointers and
        // show empty lists instead of reading them.
        window->Refresh->click();
        QCOMPARE(window->OpfList->count(), 0);
        QCOMPARE(window->OtherList->count(), 0);
        QVERIFY(!window->GetCache(0));
    }
};

BREVADO_TEST_CLASS(TstBookView)

#include "tst_bookview.moc"
