/*
 * Checks the full-screen viewer through its static entry points. A test names a source with setUrl
 * or setContent, calls LoadAll, and then looks at the one window kept in
 * CPageWidget::m_FullScreen: its visibility, its geometry and the pixmap it took. That window
 * outlives a click, which only hides it, so several loads within one test share it. The cleanup
 * after each test deletes it, and the next test starts without one.
 */
#include "testsupport/TestSupport.h"

#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "Kernel/CApplication.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CFullScreen.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "model/IContent.h"

#include "viewfixtures.h"

using namespace ViewFixtures;

namespace {

// Returns a null path when the picture cannot be saved. The data is PNG whatever the name says, so
// "photo.jpg" below is lossless too and its yellow can be compared exactly.
QString WritePicture(const QTemporaryDir& folder, const QString& name, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = folder.filePath(name);
    return picture.save(path, "PNG") ? path : QString();
}

CFullScreen* Viewer()
{
    return CPageWidget::m_FullScreen;
}

} // namespace

class TstFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The viewer is expected to clear the static pointer itself when it is destroyed;
        // otherwise the next test would reach a deleted window.
        delete CPageWidget::m_FullScreen;
        QVERIFY(CPageWidget::m_FullScreen == nullptr);
    }

    void fitNeverEnlarges_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("shown");
        // The width is the limit: 1024 / 2000 scales the height to 512, and (768 - 512) / 2 leaves
        // 128 above.
        QTest::newRow("wide") << QSize(2000, 1000) << QRect(0, 128, 1024, 512);
        // Here the height is the limit: 768 / 2000 gives a width of 384, and (1024 - 384) / 2 puts
        // it at 320.
        QTest::newRow("tall") << QSize(1000, 2000) << QRect(320, 0, 384, 768);
        // It fits already, so it is only centred: (1024 - 400) / 2 = 312 and (768 - 300) / 2 =
        // 234.
        QTest::newRow("small stays") << QSize(400, 300) << QRect(312, 234, 400, 300);
        QTest::newRow("no pixels") << QSize(0, 300) << QRect();
    }

    void fitNeverEnlarges()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, shown);
        QCOMPARE(CFullScreen::FitRect(picture, QSize(1024, 768)), shown);
    }

    void fileShownUntilAClick()
    {
        QTemporaryDir folder;
        const QString small = WritePicture(folder, QStringLiteral("small.png"), QSize(40, 30), Qt::red);
        CFullScreen::setUrl(small);
        CFullScreen::LoadAll();
        // Fetched after LoadAll, because cleanup leaves no window behind. The pointer serves the
        // whole test, so later loads have to reuse this window.
        CFullScreen* viewer = Viewer();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->geometry(), CFullScreen::ScreenRect());
        // The pixmap keeps the file's own size although the window fills the screen.
        QCOMPARE(viewer->m_Pixmap.size(), QSize(40, 30));
        QVERIFY(viewer->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(viewer->windowFlags() & Qt::FramelessWindowHint);

        QTest::mouseClick(viewer, Qt::LeftButton);
        QVERIFY(!viewer->isVisible());
        QCOMPARE(viewer->geometry(), QRect(0, 0, 0, 0));

        // A file that cannot be read changes nothing.
        CFullScreen::setUrl(folder.filePath(QStringLiteral("missing.png")));
        CFullScreen::LoadAll();
        QVERIFY(!viewer->isVisible());
        QCOMPARE(viewer->m_Pixmap.size(), QSize(40, 30));

        // A page file is told by its extension, not by ".ptk" anywhere: one
        // in a folder named so is a picture.
        QDir(folder.path()).mkdir(QStringLiteral("x.ptkdir"));
        const QString inFolder = WritePicture(folder, QStringLiteral("x.ptkdir/a.png"), QSize(20, 10), Qt::blue);
        CFullScreen::setUrl(inFolder);
        CFullScreen::LoadAll();
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->m_Pixmap.size(), QSize(20, 10));
        QTest::mouseClick(viewer, Qt::LeftButton);

        // A page file drawing nothing (no page kind draws yet) shows nothing,
        // not the picture shown before.
        CFullScreen::setUrl(folder.filePath(QStringLiteral("page.PTK")));
        CFullScreen::LoadAll();
        QCOMPARE(viewer->m_Loaded, 1);
        QVERIFY(!viewer->isVisible());
    }

    void urlAfterContentWins()
    {
        QTemporaryDir folder;
        const QString file = WritePicture(folder, QStringLiteral("file.png"), QSize(30, 20), Qt::green);
        BookRig rig(4);
        CFullScreen::setContent(rig.Main()->getContent(1));
        CFullScreen::setUrl(file);
        CFullScreen::LoadAll();
        QCOMPARE(Viewer()->m_Pixmap.size(), QSize(30, 20));
        // setContent clears the file.
        CFullScreen::setContent(rig.Main()->getContent(1));
        QVERIFY(Viewer()->m_Url.isEmpty());
    }

    // An album page shows on its background at screen size; the shared
    // backgrounds keep their page size.
    void albumPageOnItsBackground()
    {
        QTemporaryDir folder;
        const QString path = WritePicture(folder, QStringLiteral("photo.jpg"), QSize(64, 48), Qt::yellow);
        BookRig rig(2);
        rig.m_Document->Guard();
        IContent* photo =
            rig.m_Document->Guarded_AddContent(0, rig.Main(), 9999, path, QString(), QString(), QString());
        rig.m_Document->UnGuard(0);
        QVERIFY(photo);
        CRepMenu receiver;
        receiver.m_pFlipview = &rig.m_View;
        // LoadAll finds the book view through this global. It is set back right after the load,
        // before the next check, since a failing check returns at once and would leave it pointing
        // at a local object.
        CApplication::m_RepMenu = &receiver;
        CPageBackgroundMgr* pool = rig.Doc()->m_PageBackgroundMgr;
        const int pageWidth = pool->m_PageWidth;
        const int pageHeight = pool->m_PageHeight;

        CFullScreen::setContent(photo);
        CFullScreen::LoadAll();
        CApplication::m_RepMenu = nullptr;
        const QRect screen = CFullScreen::ScreenRect();
        QCOMPARE(Viewer()->m_Pixmap.size(), screen.size());
        const QImage shown = Viewer()->m_Pixmap.toImage();
        // The photo covers the centre of the screen, while the point near the corner has to show
        // the background.
        QCOMPARE(shown.pixelColor(screen.width() / 2, screen.height() / 2), QColor(Qt::yellow));
        QVERIFY(shown.pixelColor(2, 2) != QColor(Qt::yellow));
        QCOMPARE(pool->m_PageWidth, pageWidth);
        QCOMPARE(pool->m_PageHeight, pageHeight);
    }
};

BREVADO_TEST_CLASS(TstFullScreen)

#include "tst_fullscreen.moc"
