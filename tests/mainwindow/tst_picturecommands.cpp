#include "MainWindowFixture.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/JpegFixtures.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/TestSupport.h"

#include <cmath>
#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>

#include "Kernel/CApplication.h"
#include "Kernel/CCache.h"
#include "Kernel/CustomEvents.h"
#include "Kernel/SystemEvents.h"
#include "Kernel/platform/CSystemEventChannel.h"
#include "Kernel/CThumbnailCache.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/PictureTurns.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "flipview/CCustomFlipview.h"
#include "filecommands/frmRename.h"
#include "flipview/CFlipObserver.h"
#include "flipview/CP.h"
#include "flipview/CPrestreamer.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageWidget.h"
#include "mainwindow/CMacToolButton.h"
#include "model/CBatch.h"
#include "model/CContentUrl.h"
#include "model/CMultiPageContent.h"
#include "model/IContent.h"
#include "pagekinds/CThumbnail.h"
#include "pagekinds/CwOverview.h"
#include "pagekinds/COverViewWidget.h"
#include "ptkpage/CPtkPgWidget.h"
#include "ptkpage/CpwPtk.h"
#include "settings/CProcMenu.h"
#include "tools/CImageConverting.h"
#include "settings/IConversionWindow.h"
#include "tools/CDigitalLineEdit.h"
#include "tools/CImageResize.h"
#include "tools/CImageRotate.h"

namespace {

// What the progress window of a command was shown, and a hook run each time
// it gets an after picture (the command then pauses for its Cancel).
struct ConversionLog
{
    int windows = 0;
    int befores = 0;
    int afters = 0;
    int shows = 0;
    bool cancelled = false;
    std::function<void(ConversionLog&)> onAfter;
};

class RecordingConversion : public IConversionWindow
{
public:
    explicit RecordingConversion(ConversionLog& log)
        : m_Log(log)
    {
        ++m_Log.windows;
    }

    void setBeforeConvertingImage(const QImage& picture) override { m_Log.befores += picture.isNull() ? 0 : 1; }
    void setAfterConvertingImage(const QImage& picture) override
    {
        m_Log.afters += picture.isNull() ? 0 : 1;
        if (m_Log.onAfter)
            m_Log.onAfter(m_Log);
    }
    void ShowUnlessVisible() override { ++m_Log.shows; }
    void RepaintNow() override {}
    bool Cancelled() const override { return m_Log.cancelled; }

private:
    ConversionLog& m_Log;
};

// Records the closes of the main window posted to it (event 1115) and keeps
// them from closing it.
class CloseCatcher : public QObject
{
public:
    int m_Closes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != CustomEvent::CloseMainWindow)
            return QObject::eventFilter(watched, event);
        ++m_Closes;
        return true;
    }
};

} // namespace

// Rotating and resizing the picture files behind pages through the
// page-command receiver, one aimed page or the batch-selected pages, as the
// menus drive it.
class TestPictureCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    CProcMenu* receiver() const { return qobject_cast<CProcMenu*>(CApplication::m_RepMenu); }
    CCustomFlipview* view() const { return m_Frame->m_pFlipView; }
    IContent* mainContent() const { return m_Frame->m_pOpf->GetMainContent(); }
    QString folder() const { return m_Dir->filePath(QStringLiteral("Photos")); }
    QString pathOf(const QString& name) const { return folder() + QLatin1Char('/') + name; }

    // A picture whose top-left 20 x 20 corner is red on white, so that each
    // turn shows where that corner went.
    static QImage markedPicture(QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int y = 0; y < qMin(20, size.height()); ++y) {
            for (int x = 0; x < qMin(20, size.width()); ++x)
                picture.setPixel(x, y, qRgb(255, 0, 0));
        }
        return picture;
    }

    // A folder album of these files (free-form pages for ".ptk"), open, not
    // modified, the receiver aimed at nothing.
    void openAlbum(const QList<QPair<QString, QSize>>& files)
    {
        for (const auto& [name, size] : files) {
            if (name.endsWith(QLatin1String(".ptk")))
                WriteEmptyFreeFormPage(pathOf(name));
            else
                QVERIFY(QDir().mkpath(folder()) && markedPicture(size).save(pathOf(name)));
        }
        QVERIFY(m_Frame->OpenAlbum(folder()));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        m_Frame->setModified(false);
        SettleFacePages();
        receiver()->m_pFlipview = view();
        receiver()->m_pTargetPageWidget = nullptr;
        CBatch::m_CurSelectedContent = nullptr;
    }

    // The pages of the files, in the album's order.
    QList<IContent*> pagesOf(const QStringList& names) const
    {
        QList<IContent*> pages;
        for (const QString& name : names)
            pages << PageOf(pathOf(name));
        return pages;
    }

    // Aims the receiver at a face page as the Edit menu does.
    void aimAt(const QString& name)
    {
        IContent* content = PageOf(pathOf(name));
        QVERIFY(content != nullptr);
        view()->ResetToContent(QString(), content, 0);
        SettleFacePages();
        CPageWidget* face = nullptr;
        for (CPageWidget* candidate : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            if (candidate != nullptr && candidate->Content() == content)
                face = candidate;
        }
        QVERIFY(face != nullptr);
        receiver()->m_pFlipview = view();
        receiver()->m_pTargetPageWidget = face->m_OnScreen.data();
        CBatch::m_CurSelectedContent = content;
    }

    // Edit > Batch: no aimed page, the batch-selected pages.
    void runOnBatch(const QStringList& names, void (CProcMenu::*command)())
    {
        CBatch::m_BatchSelected = pagesOf(names);
        CBatch::m_CurSelectedContent = nullptr;
        receiver()->m_pTargetPageWidget = nullptr;
        (receiver()->*command)();
    }

    // The rotate dialog answers through its fields; asked counts its
    // questions. 0 cancels.
    void answerRotation(int* asked, int angle, int result = 1)
    {
        CImageRotate::SetRunner([asked, angle, result](CImageRotate& dialog) {
            ++*asked;
            if (result == 0)
                return 0;
            dialog.RotateAngle->setText(QString::number(angle));
            dialog.Resize->setChecked(true);
            dialog.OK->click();
            return dialog.result();
        });
    }

    // The size dialog answers through its fields, with a percentage (size
    // empty) or a size.
    void answerSize(int* asked, int percent, QSize size, bool backup, int result = 1)
    {
        CImageResize::SetRunner([=](CImageResize& dialog) {
            ++*asked;
            if (result == 0)
                return 0;
            dialog.CheckBox1->setChecked(false);
            if (size.isValid()) {
                dialog.LineEdit1->setText(QString::number(size.width()));
                dialog.LineEdit1_2->setText(QString::number(size.height()));
            } else {
                dialog.RadioButton2->click();
                dialog.ScrollBar1->setValue(percent);
            }
            dialog.CheckBox2->setChecked(backup);
            dialog.PushButtonOK->click();
            return dialog.result();
        });
    }

    // The overview's page object that lists the file, with the overview
    // page's widget made (entries of its pictures loaded) when load is set.
    CP* overviewPageOf(const QString& name)
    {
        IContent* overview = m_Frame->m_pOpf->GetThumbnailContent();
        auto* list = overview != nullptr ? dynamic_cast<CMultiPageContent*>(overview->AsObject()) : nullptr;
        if (list == nullptr)
            return nullptr;
        for (CP* page : list->Pages()) {
            if (overviewEntry(page, name) != nullptr)
                return page;
        }
        return nullptr;
    }

    CThumbnail* overviewEntry(CP* page, const QString& name)
    {
        auto* widget = page != nullptr ? qobject_cast<CwOverview*>(page->m_Widget) : nullptr;
        COverViewWidget* list = widget != nullptr ? widget->OverviewWidget() : nullptr;
        for (CIdxObject* entry : list != nullptr ? list->m_ChildList : QList<CIdxObject*>()) {
            if (entry->getUrl() == pathOf(name))
                return static_cast<CThumbnail*>(entry);
        }
        return nullptr;
    }

    // Runs the overview page's load passes as its page object does, until
    // one finds nothing left to load.
    static void loadOverview(CP* page)
    {
        auto* widget = qobject_cast<CwOverview*>(page->m_Widget);
        QVERIFY(widget != nullptr);
        for (int pass = 0; pass < 100; ++pass) {
            widget->BeforeLoading();
            const _ELoadStatus status = widget->ThreadedLoad(nullptr);
            widget->AfterLoaded();
            if (status != ePartlyLoaded)
                return;
        }
        QFAIL("the overview's passes never ended");
    }

    // Where a thumbnail shows its picture: the pixels of the picture's two
    // colours, red left and blue right.
    static QSize shownSize(const QImage& thumbnail)
    {
        QRect found;
        for (int y = 0; y < thumbnail.height(); ++y) {
            for (int x = 0; x < thumbnail.width(); ++x) {
                const QRgb pixel = thumbnail.pixel(x, y);
                const bool red = qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
                const bool blue = qBlue(pixel) > 200 && qGreen(pixel) < 60 && qRed(pixel) < 60;
                if (red || blue)
                    found |= QRect(x, y, 1, 1);
            }
        }
        return found.size();
    }

    // A picture red on its left half and blue on its right half.
    static QImage halvesPicture(QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QPainter(&picture).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
        return picture;
    }

    // How far a picture red on its left half and blue on its right half is
    // turned clockwise where it is shown (0, 90, 180 or 270): where its red
    // lies from its blue. -1 when it shows neither.
    static int shownTurn(const QImage& shown)
    {
        QPointF red;
        QPointF blue;
        qint64 reds = 0;
        qint64 blues = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60) {
                    red += QPointF(x, y);
                    ++reds;
                } else if (qBlue(pixel) > 200 && qGreen(pixel) < 60 && qRed(pixel) < 60) {
                    blue += QPointF(x, y);
                    ++blues;
                }
            }
        }
        if (reds == 0 || blues == 0)
            return -1;
        const QPointF away = blue / double(blues) - red / double(reds);
        if (qAbs(away.x()) > qAbs(away.y()))
            return away.x() > 0 ? 0 : 180;
        return away.y() > 0 ? 90 : 270;
    }

    // Lets the loads queued for the pages run: on the load thread while one
    // is left, else here, as that thread runs them (an earlier window's
    // close ended the threads). A page not queued is not read.
    static void runQueuedLoads(const QList<CP*>& pages)
    {
        CLoadScheduler* scheduler = CApplication::m_app->m_LoadScheduler;
        const bool threads = scheduler->m_FirstThread != nullptr || scheduler->m_SecondThread != nullptr;
        for (CP* page : pages) {
            if (threads) {
                QTRY_VERIFY(!scheduler->IsQueued(page));
                continue;
            }
            if (!scheduler->IsQueued(page))
                continue;
            scheduler->DefinetlyDequeue(page);
            page->SynBeforeThreadedLoad();
            const _ELoadStatus status = page->ThreadedLoad(nullptr);
            page->SynAfterThreadedLoad();
            page->NotifyLoadEnded(true, status);
        }
        QCoreApplication::processEvents();
    }

    static QSize sizeOf(const QString& path) { return QImageReader(path).size(); }
    static QRgb pixelOf(const QString& path, QPoint point) { return QImage(path).pixel(point) & 0xFFFFFF; }

    ConversionLog m_Log;

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    void init()
    {
        SetUp();
        CBatch::Clear();
        m_Log = ConversionLog();
        CThumbnailCache::Init(20);
        CProcMenu::SetConversionWindowFactory(
            [this]() -> std::unique_ptr<IConversionWindow> { return std::make_unique<RecordingConversion>(m_Log); });
    }

    void cleanup()
    {
        CProcMenu::SetConversionWindowFactory(nullptr);
        CImageRotate::SetRunner(nullptr);
        CImageResize::SetRunner(nullptr);
        CBatch::Clear();
        TearDown();
        CThumbnailCache::clear();
        CThumbnailCache::Init(0);
    }

    void theReceiverServesTheCommands()
    {
        for (const char* command : {"Left90", "Right90", "By180", "OtherAngle", "SizeChange"})
            QVERIFY2(receiver()->Serves(QString::fromLatin1(command)), command);
    }

    void aQuarterTurnRewritesThePictureInItsFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QSize>("size");
        // Where the red top-left corner went.
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("right by 90") << QStringLiteral("photo.png") << QStringLiteral("Right90") << QSize(300, 400)
                                     << QPoint(295, 5);
        QTest::newRow("left by 90") << QStringLiteral("photo.png") << QStringLiteral("Left90") << QSize(300, 400)
                                    << QPoint(5, 395);
        QTest::newRow("by 180") << QStringLiteral("photo.png") << QStringLiteral("By180") << QSize(400, 300)
                                << QPoint(395, 295);
        QTest::newRow("odd sides") << QStringLiteral("odd.png") << QStringLiteral("Right90") << QSize(301, 401)
                                   << QPoint(296, 5);
    }

    void aQuarterTurnRewritesThePictureInItsFormat()
    {
        QFETCH(QString, name);
        QFETCH(QString, command);
        QFETCH(QSize, size);
        QFETCH(QPoint, corner);
        const QSize original = name.startsWith(QLatin1String("odd")) ? QSize(401, 301) : QSize(400, 300);
        openAlbum({{name, original}});
        const QString path = pathOf(name);
        const QByteArray format = QImageReader::imageFormat(path);
        QVERIFY(!format.isEmpty());
        const QByteArray before = TestSupport::readFile(path);
        auto* cached = new QImage(8, 8, QImage::Format_RGB32);
        CThumbnailCache::setImage(path, cached);
        aimAt(name);

        QVERIFY(QMetaObject::invokeMethod(receiver(), command.toLatin1().constData()));

        QCOMPARE(QImageReader::imageFormat(path), format);
        QCOMPARE(sizeOf(path), size);
        QCOMPARE(pixelOf(path, corner), QRgb(0xFF0000));
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), before);
        // One page: the window is made but never shown.
        QCOMPARE(m_Log.shows, 0);
        QVERIFY(!m_Frame->isModified());
        QVERIFY(CBatch::m_CurSelectedContent == nullptr);
        // The turned picture is another one: no cached thumbnail of it.
        const std::unique_ptr<QImage> left(CThumbnailCache::getImage(path));
        QVERIFY(left == nullptr);
    }

    void aSecondTurnKeepsTheFirstBackup()
    {
        openAlbum({{QStringLiteral("photo.png"), QSize(400, 300)}});
        const QString path = pathOf(QStringLiteral("photo.png"));
        const QByteArray original = TestSupport::readFile(path);
        aimAt(QStringLiteral("photo.png"));
        receiver()->Right90();
        const QByteArray once = TestSupport::readFile(path);
        aimAt(QStringLiteral("photo.png"));
        receiver()->Right90();
        QCOMPARE(sizeOf(path), QSize(400, 300));
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), original);
        QCOMPARE(TestSupport::readFile(pathOf(QStringLiteral("photo.png_2.bak"))), once);
    }

    void anotherAngleOnABatchAsksOnceAndShowsEachPicture()
    {
        openAlbum({{QStringLiteral("a.png"), QSize(400, 300)},
                   {QStringLiteral("b.png"), QSize(400, 300)},
                   {QStringLiteral("c.png"), QSize(400, 300)}});
        int asked = 0;
        answerRotation(&asked, 90);
        CBatch::m_BatchSelected = pagesOf({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
        m_Frame->slotEditBatchRotate();
        QCOMPARE(asked, 1);
        for (const char* name : {"a.png", "b.png", "c.png"})
            QCOMPARE(sizeOf(pathOf(QString::fromLatin1(name))), QSize(300, 400));
        QCOMPARE(m_Log.befores, 3);
        QCOMPARE(m_Log.afters, 3);
        QVERIFY(m_Log.shows > 0);
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        QVERIFY(!m_Frame->isModified());
    }

    void aFreeFormPageInABatchIsRefusedAndTheBatchGoesOn_data()
    {
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<QString>("message");
        QTest::newRow("rotate") << true << QStringLiteral("Ptk page can not be rotated.");
        QTest::newRow("size change") << false << QStringLiteral("The size of image in ptk page can not be changed.");
    }

    void aFreeFormPageInABatchIsRefusedAndTheBatchGoesOn()
    {
        QFETCH(bool, rotate);
        QFETCH(QString, message);
        openAlbum({{QStringLiteral("a.ptk"), QSize()},
                   {QStringLiteral("b.png"), QSize(400, 300)},
                   {QStringLiteral("c.png"), QSize(400, 300)}});
        int asked = 0;
        answerRotation(&asked, 90);
        answerSize(&asked, 50, QSize(), true);
        runOnBatch({QStringLiteral("a.ptk"), QStringLiteral("b.png"), QStringLiteral("c.png")},
                   rotate ? &CProcMenu::OtherAngle : &CProcMenu::SizeChange);
        QCOMPARE(asked, 1);
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QCOMPARE(TestSupport::prompter().lastCall().title, g_sCaption);
        QCOMPARE(TestSupport::prompter().lastCall().text, message);
        const QSize done = rotate ? QSize(300, 400) : QSize(200, 150);
        QCOMPARE(sizeOf(pathOf(QStringLiteral("b.png"))), done);
        QCOMPARE(sizeOf(pathOf(QStringLiteral("c.png"))), done);
    }

    void aCancelledDialogEndsTheCommandAndKeepsTheRestSelected_data()
    {
        QTest::addColumn<bool>("rotate");
        QTest::newRow("rotate") << true;
        QTest::newRow("size change") << false;
    }

    void aCancelledDialogEndsTheCommandAndKeepsTheRestSelected()
    {
        QFETCH(bool, rotate);
        openAlbum({{QStringLiteral("a.png"), QSize(400, 300)},
                   {QStringLiteral("b.png"), QSize(400, 300)},
                   {QStringLiteral("c.png"), QSize(400, 300)}});
        int asked = 0;
        answerRotation(&asked, 90, 0);
        answerSize(&asked, 50, QSize(), true, 0);
        runOnBatch({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")},
                   rotate ? &CProcMenu::OtherAngle : &CProcMenu::SizeChange);
        QCOMPARE(asked, 1);
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            QCOMPARE(sizeOf(pathOf(QString::fromLatin1(name))), QSize(400, 300));
            // No copy for a picture left as it was.
            QVERIFY(!QFileInfo::exists(pathOf(QString::fromLatin1(name)) + QStringLiteral(".bak")));
        }
        QCOMPARE(CBatch::m_BatchSelected, pagesOf({QStringLiteral("b.png"), QStringLiteral("c.png")}));
    }

    // The program's own progress window of a batch opens centred over the
    // main window, not at the screen's corner over the window's menus.
    void theProgressWindowOpensOverTheMainWindow()
    {
        openAlbum({{QStringLiteral("a.png"), QSize(400, 300)}, {QStringLiteral("b.png"), QSize(400, 300)}});
        // The program's own progress window, over the main window as the
        // program opens it (and no other of the program's services, which
        // would stay for the tests after this one).
        CProcMenu::SetConversionWindowFactory(
            [this]() -> std::unique_ptr<IConversionWindow> { return std::make_unique<CConversionWindow>(m_Frame); });
        m_Frame->setGeometry(QRect(150, 120, 900, 640));
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame));
        // Looked for while the batch lets events through between pictures.
        QRect shownAt;
        QTimer look;
        look.setInterval(0);
        connect(&look, &QTimer::timeout, this, [&shownAt] {
            const QList<QWidget*> windows = QApplication::topLevelWidgets();
            for (QWidget* window : windows) {
                if (window->isVisible() && window->windowTitle() == QLatin1String("Image Converting"))
                    shownAt = window->geometry();
            }
        });
        look.start();
        runOnBatch({QStringLiteral("a.png"), QStringLiteral("b.png")}, &CProcMenu::Right90);
        look.stop();
        QCOMPARE(sizeOf(pathOf(QStringLiteral("b.png"))), QSize(300, 400));
        QVERIFY(shownAt.isValid());
        const QRect frame = m_Frame->geometry();
        QVERIFY2(qAbs(shownAt.center().x() - frame.center().x()) <= 4
                     && qAbs(shownAt.center().y() - frame.center().y()) <= 4,
                 qPrintable(QStringLiteral("at %1, %2 over a window at %3, %4")
                                .arg(shownAt.x())
                                .arg(shownAt.y())
                                .arg(frame.x())
                                .arg(frame.y())));
    }

    void cancelInTheProgressWindowFinishesThePictureInHand()
    {
        openAlbum({{QStringLiteral("a.png"), QSize(400, 300)},
                   {QStringLiteral("b.png"), QSize(400, 300)},
                   {QStringLiteral("c.png"), QSize(400, 300)},
                   {QStringLiteral("d.png"), QSize(400, 300)}});
        m_Log.onAfter = [](ConversionLog& log) { log.cancelled = log.afters == 2; };
        runOnBatch({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"), QStringLiteral("d.png")},
                   &CProcMenu::Right90);
        QCOMPARE(sizeOf(pathOf(QStringLiteral("a.png"))), QSize(300, 400));
        QCOMPARE(sizeOf(pathOf(QStringLiteral("b.png"))), QSize(300, 400));
        QCOMPARE(sizeOf(pathOf(QStringLiteral("c.png"))), QSize(400, 300));
        QCOMPARE(sizeOf(pathOf(QStringLiteral("d.png"))), QSize(400, 300));
        QCOMPARE(CBatch::m_BatchSelected, pagesOf({QStringLiteral("d.png")}));
        QCOMPARE(m_Log.windows, 1);
        // The user is told which pictures the stop left as they were.
        const CScriptedPrompter::Call told = TestSupport::prompter().lastCall();
        QCOMPARE(told.title, QStringLiteral("Rotate"));
        QCOMPARE(told.text, QStringLiteral("The batch was stopped. These pictures are left as they were:\n")
                                + pathOf(QStringLiteral("c.png")) + QLatin1Char('\n') + pathOf(QStringLiteral("d.png")));
    }

    void aSizeChangeScalesEachPicture_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::newRow("50 percent") << 50 << QSize() << true << QSize(200, 150) << QSize(100, 50);
        QTest::newRow("a size, no copy") << 0 << QSize(120, 90) << false << QSize(120, 90) << QSize(120, 90);
    }

    void aSizeChangeScalesEachPicture()
    {
        QFETCH(int, percent);
        QFETCH(QSize, size);
        QFETCH(bool, backup);
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        openAlbum({{QStringLiteral("a.png"), QSize(400, 300)}, {QStringLiteral("b.png"), QSize(200, 100)}});
        const QString path = pathOf(QStringLiteral("a.png"));
        int asked = 0;
        answerSize(&asked, percent, size, backup);
        CBatch::m_BatchSelected = pagesOf({QStringLiteral("a.png"), QStringLiteral("b.png")});
        m_Frame->slotEditBatchSizeChange();
        QCOMPARE(asked, 1);
        QCOMPARE(sizeOf(path), first);
        QCOMPARE(sizeOf(pathOf(QStringLiteral("b.png"))), second);
        QCOMPARE(QFileInfo::exists(path + QStringLiteral(".bak")), backup);
        QCOMPARE(m_Log.afters, 2);
        QVERIFY(!m_Frame->isModified());
    }

    // A page resized, then renamed through Folder > Rename: the book draws
    // the new name in the page's label at once, the label it draws once
    // turned away and back.
    void aRenameAfterASizeChangeShowsTheNewNameAtOnce()
    {
        openAlbum({{QStringLiteral("Apple.png"), QSize(400, 300)}, {QStringLiteral("Pear.png"), QSize(400, 300)},
                   {QStringLiteral("Quince.png"), QSize(400, 300)}});
        // File names shown on the pages, as Preferences > Display sets them.
        CFlipdoc* document = m_Frame->BookDocument();
        QVERIFY(document != nullptr && document->m_FileName != nullptr);
        document->m_FileName->m_Shown = true;
        ++document->m_FileNameVersion;
        aimAt(QStringLiteral("Pear.png"));
        IContent* content = PageOf(pathOf(QStringLiteral("Pear.png")));
        const bool left = view()->LeftFacePageWidget()->Content() == content;
        // The label the book pastes onto the page when it draws the spread.
        const auto label = [this, content] {
            view()->OnImageChange(nullptr);
            CP* page = dynamic_cast<CContent*>(content->AsObject())->ExistingPage();
            return page != nullptr && page->m_Image != nullptr ? page->m_Image->m_NameLabel : QImage();
        };
        const QImage before = label();
        QVERIFY(!before.isNull());

        int asked = 0;
        answerSize(&asked, 50, QSize(), false);
        if (left)
            m_Frame->slotEditLeftPageSizeChange();
        else
            m_Frame->slotEditRightPageSizeChange();
        QCOMPARE(asked, 1);
        QCOMPARE(sizeOf(pathOf(QStringLiteral("Pear.png"))), QSize(200, 150));
        SettleFacePages();
        bool seen = false;
        TestSupport::prompter().answerShownForm<frmRename>([&seen](frmRename& dialog) {
            seen = true;
            dialog.txtNewFile->setText(QStringLiteral("Renamed"));
            dialog.btnRename->click();
        });
        if (left)
            m_Frame->slotLeftPageRename();
        else
            m_Frame->slotRightPageRename();
        QVERIFY(seen);
        QVERIFY(QFileInfo::exists(pathOf(QStringLiteral("Renamed.png"))));
        SettleFacePages();
        const QImage renamed = label();
        QVERIFY(renamed != before);

        // Turned away and back: the same label.
        view()->ResetToContent(QString(), PageOf(pathOf(QStringLiteral("Apple.png"))), 0);
        SettleFacePages();
        view()->ResetToContent(QString(), content, 0);
        SettleFacePages();
        QVERIFY(label() == renamed);
    }

    void aPercentageThatLeavesNoPixelsSkipsThePicture()
    {
        openAlbum({{QStringLiteral("a.png"), QSize(400, 300)}, {QStringLiteral("b.png"), QSize(1, 1)}});
        const QByteArray tiny = TestSupport::readFile(pathOf(QStringLiteral("b.png")));
        int asked = 0;
        answerSize(&asked, 50, QSize(), true);
        runOnBatch({QStringLiteral("a.png"), QStringLiteral("b.png")}, &CProcMenu::SizeChange);
        QCOMPARE(sizeOf(pathOf(QStringLiteral("a.png"))), QSize(200, 150));
        QCOMPARE(TestSupport::readFile(pathOf(QStringLiteral("b.png"))), tiny);
        QVERIFY(!QFileInfo::exists(pathOf(QStringLiteral("b.png.bak"))));
        QVERIFY2(TestSupport::prompter().lastCall().text.contains(pathOf(QStringLiteral("b.png"))),
                 qPrintable(TestSupport::prompter().lastCall().text));
    }

    // Edit > Rotate of a photograph: its own data turned, so its EXIF block,
    // ICC profile, tables and size stay; the copy holds the old bytes, and
    // four turns give back the very pixels.
    void aJpegIsTurnedWithoutLoss()
    {
        const QString path = pathOf(QStringLiteral("photo.jpg"));
        const QByteArray before = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(QSize(320, 240)), 92);
        QVERIFY(TestSupport::writeFile(path, before));
        openAlbum({});
        aimAt(QStringLiteral("photo.jpg"));
        receiver()->Right90();
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), before);
        QCOMPARE(sizeOf(path), QSize(240, 320));
        const QByteArray after = TestSupport::readFile(path);
        QCOMPARE(TestSupport::jpegSegments(after, 0xE1), TestSupport::jpegSegments(before, 0xE1));
        QCOMPARE(TestSupport::jpegSegments(after, 0xE2), TestSupport::jpegSegments(before, 0xE2));
        QCOMPARE(TestSupport::jpegQuantTables(after), TestSupport::jpegQuantTables(before, true));
        QVERIFY2(qAbs(after.size() - before.size()) * 20 <= before.size(),
                 qPrintable(QStringLiteral("%1 bytes from %2").arg(after.size()).arg(before.size())));
        for (int turn = 1; turn < 4; ++turn) {
            aimAt(QStringLiteral("photo.jpg"));
            receiver()->Right90();
        }
        QCOMPARE(TestSupport::decodedJpeg(TestSupport::readFile(path)), TestSupport::decodedJpeg(before));
    }

    // A photograph whose data ends early is neither turned nor written
    // anew: the user is told and the file stays as it was.
    void aDamagedJpegIsReportedAndKept()
    {
        const QString path = pathOf(QStringLiteral("photo.jpg"));
        const QByteArray whole = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(QSize(320, 240)), 92);
        const QByteArray cut = whole.left(whole.size() * 2 / 3);
        QVERIFY(TestSupport::writeFile(path, cut));
        openAlbum({});
        aimAt(QStringLiteral("photo.jpg"));
        receiver()->Right90();
        QCOMPARE(TestSupport::readFile(path), cut);
        QCOMPARE(TestSupport::prompter().lastCall().title, QStringLiteral("Rotate"));
        QVERIFY2(TestSupport::prompter().lastCall().text.contains(path),
                 qPrintable(TestSupport::prompter().lastCall().text));
    }

    // A photograph larger than the toolkit decodes for an album's pages is
    // still changed by the commands, which decode up to twice that; past it
    // the picture is told as too large, with its size, and left as it was.
    // The readers' limit is lowered to 1 MiB, the commands' to 2 MiB, for
    // pictures of a few hundred thousand pixels; the full-size row keeps the
    // toolkit's own 128 MiB for a 61-megapixel photograph.
    void aPictureLargerThanTheReadersLimitIsChangedOrTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("limit");
        // 90: a quarter turn; 180: a half turn in a batch, whose progress
        // window shows the pixels; -1: another angle (30 degrees); 0: a
        // size change to half.
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("changed");
        const QSize within(800, 600);
        // 16 pixels a side: the JPEG's blocks turn whole.
        const QSize past(1280, 960);
        QTest::newRow("a quarter turn of a JPEG, on its blocks")
            << QStringLiteral("photo.jpg") << false << past << 1 << 90 << true;
        QTest::newRow("a quarter turn of a PNG") << QStringLiteral("photo.png") << false << within << 1 << 90 << true;
        QTest::newRow("a half turn of a JPEG in a batch")
            << QStringLiteral("photo.jpg") << false << within << 1 << 180 << true;
        QTest::newRow("a size change of a baseline JPEG")
            << QStringLiteral("photo.jpg") << false << within << 1 << 0 << true;
        QTest::newRow("a size change of a progressive JPEG")
            << QStringLiteral("photo.jpg") << true << within << 1 << 0 << true;
        QTest::newRow("a size change of a PNG") << QStringLiteral("photo.png") << false << within << 1 << 0 << true;
        QTest::newRow("a size change of a BMP") << QStringLiteral("photo.bmp") << false << within << 1 << 0 << true;
        QTest::newRow("another angle of a baseline JPEG")
            << QStringLiteral("photo.jpg") << false << within << 1 << -1 << true;
        QTest::newRow("another angle of a progressive JPEG")
            << QStringLiteral("photo.jpg") << true << within << 1 << -1 << true;
        QTest::newRow("another angle of a PNG") << QStringLiteral("photo.png") << false << within << 1 << -1 << true;
        QTest::newRow("a size change of a JPEG past the bound")
            << QStringLiteral("photo.jpg") << false << past << 1 << 0 << false;
        QTest::newRow("a size change of a progressive JPEG past the bound")
            << QStringLiteral("photo.jpg") << true << past << 1 << 0 << false;
        QTest::newRow("another angle of a PNG past the bound")
            << QStringLiteral("photo.png") << false << past << 1 << -1 << false;
        QTest::newRow("a size change of a 61-megapixel JPEG")
            << QStringLiteral("photo.jpg") << false << QSize(9504, 6336) << 0 << 0 << true;
    }

    void aPictureLargerThanTheReadersLimitIsChangedOrTold()
    {
        QFETCH(QString, name);
        QFETCH(bool, progressive);
        QFETCH(QSize, size);
        QFETCH(int, limit);
        QFETCH(int, angle);
        QFETCH(bool, changed);
        const QString path = pathOf(name);
        QVERIFY(QDir().mkpath(folder()));
        if (name.endsWith(QLatin1String(".jpg"))) {
            QVERIFY(TestSupport::writeFile(path, TestSupport::jpegWithMarkers(markedPicture(size), 90, progressive)));
            QCOMPARE(TestSupport::jpegSegments(TestSupport::readFile(path), 0xC2).isEmpty(), !progressive);
        } else {
            QVERIFY(markedPicture(size).save(path));
        }
        openAlbum({});
        const QByteArray before = TestSupport::readFile(path);
        const QByteArray format = QImageReader(path).format();
        const int readersLimit = QImageReader::allocationLimit();
        if (limit > 0)
            QImageReader::setAllocationLimit(limit);
        const auto restore = qScopeGuard([readersLimit] { QImageReader::setAllocationLimit(readersLimit); });
        // Past the readers' limit: an album's page of this picture is not
        // decoded.
        QVERIFY(ReadNamedPicture(path).isNull());
        int asked = 0;
        answerRotation(&asked, 30);
        answerSize(&asked, 50, QSize(), true);
        const int prompts = TestSupport::prompter().calls().size();
        aimAt(name);
        if (angle == 0)
            receiver()->SizeChange();
        else if (angle == 180)
            runOnBatch({name}, &CProcMenu::By180);
        else if (angle == 90)
            receiver()->Right90();
        else
            receiver()->OtherAngle();
        QImageReader::setAllocationLimit(readersLimit);

        if (!changed) {
            QCOMPARE(TestSupport::readFile(path), before);
            QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
            QCOMPARE(TestSupport::prompter().calls().size(), prompts + 1);
            QCOMPARE(TestSupport::prompter().lastCall().title,
                     angle == 0 ? QStringLiteral("Size Change") : QStringLiteral("Rotate"));
            const QString text = TestSupport::prompter().lastCall().text;
            QCOMPARE(text, QStringLiteral("The picture file\n '") + path
                               + QStringLiteral("'\nis too large to be changed: %1 x %2 pixels.\n"
                                                "The file is left as it was.")
                                     .arg(size.width())
                                     .arg(size.height()));
            return;
        }
        QCOMPARE(TestSupport::prompter().calls().size(), prompts);
        QCOMPARE(asked, angle > 0 ? 0 : 1);
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), before);
        QCOMPARE(QImageReader(path).format(), format);
        QSize expected = size / 2;
        if (angle == 90) {
            expected = size.transposed();
        } else if (angle == 180) {
            expected = size;
        } else if (angle == -1) {
            const double cosine = std::cos(qDegreesToRadians(30.0));
            const double sine = std::sin(qDegreesToRadians(30.0));
            expected = QSize(int(std::ceil(size.width() * cosine + size.height() * sine - 1e-6)),
                             int(std::ceil(size.width() * sine + size.height() * cosine - 1e-6)));
        }
        QCOMPARE(sizeOf(path), expected);
        const QImage after = QImage(path).convertToFormat(QImage::Format_RGB32);
        if (angle == 0) {
            // The red corner, halved, is still red; the far corner white.
            QVERIFY(qRed(after.pixel(4, 4)) > 200 && qGreen(after.pixel(4, 4)) < 60);
            QVERIFY(qGreen(after.pixel(expected.width() - 4, expected.height() - 4)) > 200);
        } else if (angle == 180) {
            // The red corner went to the far one.
            const QRgb far = after.pixel(expected.width() - 6, expected.height() - 6);
            QVERIFY(qRed(far) > 200 && qGreen(far) < 60);
            QVERIFY(qGreen(after.pixel(6, 6)) > 200);
        }
    }

    void aPictureThatCannotBeWrittenIsReportedAndKept()
    {
        openAlbum({{QStringLiteral("a.png"), QSize(400, 300)}, {QStringLiteral("b.png"), QSize(400, 300)}});
        const QString path = pathOf(QStringLiteral("a.png"));
        const QByteArray before = TestSupport::readFile(path);
        const QString away = m_Dir->filePath(QStringLiteral("Away"));
        // The folder goes between the turn and the save: nothing can be
        // written into it.
        m_Log.onAfter = [this, away](ConversionLog& log) {
            if (log.afters == 1)
                QVERIFY(QDir().rename(folder(), away));
        };
        runOnBatch({QStringLiteral("a.png"), QStringLiteral("b.png")}, &CProcMenu::Right90);
        QVERIFY(QDir().rename(away, folder()));
        QCOMPARE(TestSupport::readFile(path), before);
        // Both are told once, at the end: the save of the first, and the
        // second, gone with the folder.
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        const QString told = TestSupport::prompter().lastCall().text;
        QVERIFY2(told.contains(QStringLiteral(" '") + path + QStringLiteral("': cannot be saved."))
                     && told.contains(QStringLiteral(" '") + pathOf(QStringLiteral("b.png"))
                                      + QStringLiteral("': no longer there.")),
                 qPrintable(told));
    }

    // A batch does every picture it can and names those it could not, each
    // with its reason, once at its end; it never stops at one to ask.
    void aBatchNamesThePicturesItCouldNotDoAtItsEnd_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("Right by 90") << QStringLiteral("Right90") << QStringLiteral("Rotate");
        QTest::newRow("By other angles") << QStringLiteral("OtherAngle") << QStringLiteral("Rotate");
        QTest::newRow("Size Change") << QStringLiteral("SizeChange") << QStringLiteral("Size Change");
    }

    void aBatchNamesThePicturesItCouldNotDoAtItsEnd()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        const QStringList names{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"),
                                QStringLiteral("d.png"), QStringLiteral("e.png")};
        QList<QPair<QString, QSize>> files;
        for (const QString& name : names)
            files.append({name, QSize(400, 300)});
        openAlbum(files);
        // b.png has gone since the album was opened; d.png is damaged.
        QVERIFY(QFile::remove(pathOf(QStringLiteral("b.png"))));
        QVERIFY(TestSupport::writeFile(pathOf(QStringLiteral("d.png")), QByteArray("not a picture any more")));
        QMap<QString, QByteArray> before;
        for (const QString& name : names)
            before.insert(name, TestSupport::readFile(pathOf(name)));
        int asked = 0;
        answerRotation(&asked, 90);
        answerSize(&asked, 50, QSize(), true);
        CBatch::m_BatchSelected = pagesOf(names);
        CBatch::m_CurSelectedContent = nullptr;
        receiver()->m_pTargetPageWidget = nullptr;
        QVERIFY(QMetaObject::invokeMethod(receiver(), command.toLatin1().constData()));

        QCOMPARE(asked, command == QLatin1String("Right90") ? 0 : 1);
        for (const char* done : {"a.png", "c.png", "e.png"}) {
            const QString name = QString::fromLatin1(done);
            QVERIFY2(TestSupport::readFile(pathOf(name)) != before.value(name), done);
            QCOMPARE(sizeOf(pathOf(name)), command == QLatin1String("SizeChange") ? QSize(200, 150) : QSize(300, 400));
        }
        QVERIFY(!QFileInfo::exists(pathOf(QStringLiteral("b.png"))));
        QCOMPARE(TestSupport::readFile(pathOf(QStringLiteral("d.png"))), before.value(QStringLiteral("d.png")));
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        // Asked once, after the last picture.
        const QList<CScriptedPrompter::Call> calls = TestSupport::prompter().calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().title, title);
        QCOMPARE(calls.first().text,
                 QStringLiteral("These pictures could not be changed and are left as they were:\n '")
                     + pathOf(QStringLiteral("b.png")) + QStringLiteral("': no longer there.\n '")
                     + pathOf(QStringLiteral("d.png"))
                     + QStringLiteral("': damaged, not a picture, or too large to be read whole."));
    }

    // A picture command on one page still tells its failure at once, as
    // before, a file that has gone as no longer there; once the file is back,
    // its page shows the picture again when it is shown again.
    void aGonePictureIsToldAndShownAgainOnceBack_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("sizeChange");
        QTest::newRow("Edit > Rotate") << false << false;
        QTest::newRow("Edit > Size Change") << false << true;
        QTest::newRow("Edit > Batch > Rotate") << true << false;
    }

    void aGonePictureIsToldAndShownAgainOnceBack()
    {
        QFETCH(bool, batch);
        QFETCH(bool, sizeChange);
        QVERIFY(QDir().mkpath(folder()));
        for (const char* name : {"a.png", "b.png", "c.png"})
            QVERIFY(halvesPicture(QSize(400, 300)).save(pathOf(QString::fromLatin1(name))));
        openAlbum({});
        const QString path = pathOf(QStringLiteral("b.png"));
        const QByteArray bytes = TestSupport::readFile(path);
        QVERIFY(QFile::remove(path));
        // The page is shown while its file is away: there is nothing to read.
        aimAt(QStringLiteral("b.png"));
        const auto facesShown = [this] {
            QList<CP*> faces;
            for (CPageWidget* face : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
                if (face != nullptr)
                    faces << face->m_Page;
            }
            return faces;
        };
        runQueuedLoads(facesShown());
        int asked = 0;
        answerSize(&asked, 50, QSize(), true);
        if (batch)
            runOnBatch({QStringLiteral("a.png"), QStringLiteral("b.png")}, &CProcMenu::Right90);
        else if (sizeChange)
            receiver()->SizeChange();
        else
            receiver()->Right90();
        QCOMPARE(asked, 0);
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        const CScriptedPrompter::Call told = TestSupport::prompter().lastCall();
        QCOMPARE(told.title, sizeChange ? QStringLiteral("Size Change") : QStringLiteral("Rotate"));
        if (batch)
            QCOMPARE(told.text, QStringLiteral("These pictures could not be changed and are left as they were:\n '")
                                    + path + QStringLiteral("': no longer there."));
        else
            QCOMPARE(told.text, QStringLiteral("Cannot read the picture file\n '") + path
                                    + QStringLiteral("'.\nIt is no longer there.\nThe file is left as it was."));

        // The file is back; the page is shown again after another spread.
        QVERIFY(TestSupport::writeFile(path, bytes));
        view()->ResetToContent(QString(), PageOf(pathOf(QStringLiteral("a.png"))), 0);
        SettleFacePages();
        runQueuedLoads(facesShown());
        view()->ResetToContent(QString(), PageOf(path), 0);
        SettleFacePages();
        runQueuedLoads(facesShown());
        CP* page = dynamic_cast<CContent*>(PageOf(path)->AsObject())->ExistingPage();
        QVERIFY(page != nullptr);
        QTRY_VERIFY(page->m_Image != nullptr && page->m_Image->GetImage() != nullptr
                    && shownTurn(*page->m_Image->GetImage()) == 0);
    }

    // Size Change of a photograph writes it anew at the quality it was
    // written at, keeping its EXIF block (the new size recorded, the
    // orientation as it was) and its ICC profile byte for byte.
    void aSizeChangeKeepsAPhotosQualityAndMarkers_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<QSize>("scaled");
        QTest::newRow("50 percent, big-endian EXIF") << 50 << QSize() << true << QSize(160, 120);
        QTest::newRow("a size, little-endian EXIF") << 0 << QSize(200, 90) << false << QSize(200, 90);
    }

    void aSizeChangeKeepsAPhotosQualityAndMarkers()
    {
        QFETCH(int, percent);
        QFETCH(QSize, size);
        QFETCH(bool, bigEndian);
        QFETCH(QSize, scaled);
        const QSize original(320, 240);
        const QString path = pathOf(QStringLiteral("photo.jpg"));
        // The fixture's EXIF block gives way to one that records the size and
        // an orientation a camera turned sideways writes.
        QByteArray before = TestSupport::jpegWithMarkers(TestSupport::detailedPicture(original), 92);
        before = before.left(2) + TestSupport::exifWithSize(original, bigEndian, 6)
                 + before.mid(2 + TestSupport::exifSegment().size());
        QVERIFY(TestSupport::writeFile(path, before));
        QCOMPARE(EstimatedJpegQuality(before), 92);
        QCOMPARE(TestSupport::jpegSegments(before, 0xE2).size(), 1);
        openAlbum({});
        aimAt(QStringLiteral("photo.jpg"));
        int asked = 0;
        answerSize(&asked, percent, size, true);
        receiver()->SizeChange();
        QCOMPARE(asked, 1);

        const QByteArray after = TestSupport::readFile(path);
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), before);
        QCOMPARE(sizeOf(path), scaled);
        QCOMPARE(EstimatedJpegQuality(after), 92);
        QCOMPARE(TestSupport::jpegSegments(after, 0xE2), TestSupport::jpegSegments(before, 0xE2));
        QCOMPARE(TestSupport::exifSizeOf(after), (QList<QPair<int, quint32>>{{4, quint32(scaled.width())},
                                                                            {4, quint32(scaled.height())}}));
        QCOMPARE(TestSupport::exifOrientationOf(after), 6);
        // The pixels keep their own orientation: the red corner stays at
        // the top left of the stored picture.
        const QRgb corner = TestSupport::decodedJpeg(after).pixel(2, 2);
        QVERIFY2(qRed(corner) > 180 && qGreen(corner) < 80, qPrintable(QString::number(corner, 16)));
        QCOMPARE(TestSupport::prompter().calls().size(), 0);
    }

    void pageCommandsWaitWhileABatchRuns()
    {
        openAlbum({{QStringLiteral("a.png"), QSize(400, 300)},
                   {QStringLiteral("b.png"), QSize(400, 300)},
                   {QStringLiteral("c.png"), QSize(400, 300)}});
        bool served = true;
        int count = -1;
        m_Log.onAfter = [this, &served, &count](ConversionLog& log) {
            if (log.afters != 1)
                return;
            served = receiver()->Serves(QStringLiteral("DeletePage"));
            // Neither a second command nor a change of the batch.
            receiver()->Right90();
            receiver()->DeselectAll();
            receiver()->SelectAll();
            count = CBatch::m_BatchSelected.size();
        };
        runOnBatch({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}, &CProcMenu::By180);
        QVERIFY(!served);
        QCOMPARE(count, 2);
        QCOMPARE(m_Log.windows, 1);
        QCOMPARE(m_Log.afters, 3);
        QVERIFY(receiver()->Serves(QStringLiteral("DeletePage")));
    }

    // The window's file commands reach the files a batch rewrites: the
    // menus and the toolbar offer them again only once it has ended, and one
    // run meanwhile (as a shortcut would) asks nothing and changes no file.
    void fileCommandsWaitWhileABatchRuns()
    {
        const QStringList names{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"),
                                QStringLiteral("d.png")};
        QList<QPair<QString, QSize>> files;
        for (const QString& name : names)
            files.append({name, QSize(400, 300)});
        openAlbum(files);
        aimAt(QStringLiteral("b.png"));
        const QStringList keys{
            QStringLiteral("File-Save As"),         QStringLiteral("Folder-Copy From"),
            QStringLiteral("Folder-Save As-Left"),  QStringLiteral("Folder-Save As-Right"),
            QStringLiteral("Folder-Move To-Left"),  QStringLiteral("Folder-Move To-Right"),
            QStringLiteral("Folder-Rename-Left"),   QStringLiteral("Folder-Rename-Right"),
            QStringLiteral("Folder-Delete-Left"),   QStringLiteral("Folder-Delete-Right"),
            QStringLiteral("Edit-Batch-Copy"),      QStringLiteral("Edit-Batch-Move"),
            QStringLiteral("Edit-Batch-Delete")};
        const QList<void (CMainFrame::*)()> commands{
            &CMainFrame::slotFileSaveAs,           &CMainFrame::slotFolderCopyFrom,
            &CMainFrame::slotLeftPageSaveAs,       &CMainFrame::slotRightPageSaveAs,
            &CMainFrame::slotLeftPageMoveTo,       &CMainFrame::slotRightPageMoveTo,
            &CMainFrame::slotLeftPageRename,       &CMainFrame::slotRightPageRename,
            &CMainFrame::slotLeftPageDelete,       &CMainFrame::slotRightPageDelete,
            &CMainFrame::slotEditBatchCopyFilesTo, &CMainFrame::slotEditBatchMoveFilesTo,
            &CMainFrame::slotEditBatchDeleteFiles};
        CMacToolButton* copyFrom = m_Frame->m_ToolButtonList.value(4);
        QVERIFY(copyFrom != nullptr);
        // The items enabled, as opening their menus finds them.
        const auto enabledItems = [this, &keys]() {
            m_Frame->InitializeMenuState();
            for (const char* submenu : {"Edit-Batch", "Folder-Save As", "Folder-Move To", "Folder-Rename",
                                        "Folder-Delete"})
                m_Frame->SetMenuState(m_Frame->MenuId(QString::fromLatin1(submenu)));
            QStringList enabled;
            for (const QString& key : keys) {
                const QAction* item = m_Frame->MenuAction(m_Frame->MenuId(key));
                if (item != nullptr && item->isEnabled())
                    enabled << key;
            }
            return enabled;
        };
        // The album folder's files and their bytes.
        const auto folderState = [this]() {
            QStringList state;
            const QDir dir(folder());
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                state << name + QLatin1Char(' ') + QString::fromLatin1(TestSupport::readFile(dir.filePath(name)).toHex());
            return state;
        };

        CBatch::m_BatchSelected = pagesOf(names);
        QCOMPARE(enabledItems(), keys);
        QVERIFY(copyFrom->isEnabled());

        QStringList whileRunning{QStringLiteral("not asked")};
        QStringList offeredWhileRunning;
        bool buttonWhileRunning = true;
        QStringList filesBefore;
        QStringList filesAfter;
        int prompts = -1;
        m_Log.onAfter = [&](ConversionLog& log) {
            if (log.afters != 1)
                return;
            // The start of the batch turned them off: a shortcut finds them
            // off before any menu opens.
            for (const QString& key : keys) {
                const QAction* item = m_Frame->MenuAction(m_Frame->MenuId(key));
                if (item == nullptr || item->isEnabled() || m_Frame->EntryOffered(item))
                    offeredWhileRunning << key;
            }
            buttonWhileRunning = copyFrom->isEnabled();
            whileRunning = enabledItems();
            filesBefore = folderState();
            const qsizetype asked = TestSupport::prompter().calls().size();
            for (const auto command : commands)
                (m_Frame->*command)();
            prompts = int(TestSupport::prompter().calls().size() - asked);
            filesAfter = folderState();
        };
        runOnBatch(names, &CProcMenu::By180);
        QCOMPARE(m_Log.afters, 4);
        QCOMPARE(offeredWhileRunning, QStringList());
        QVERIFY(!buttonWhileRunning);
        QCOMPARE(whileRunning, QStringList());
        QCOMPARE(prompts, 0);
        QCOMPARE(filesAfter, filesBefore);

        // Once it has ended they are offered again; the batch commands by
        // their own rule as well, with pages selected.
        QVERIFY(copyFrom->isEnabled());
        for (const QString& key : keys)
            QVERIFY2(m_Frame->EntryOffered(m_Frame->MenuAction(m_Frame->MenuId(key))), qPrintable(key));
        CBatch::m_BatchSelected = pagesOf(names);
        QCOMPARE(enabledItems(), keys);
    }

    // The overview shows each changed picture once the command has ended:
    // an overview page kept meanwhile (its widget alive, as the book view's
    // cache keeps it) at once, one made again later from the thumbnail
    // cache after its first load; the cache keeps a picture of each file.
    // What would close, replace or save the album, or start a second batch,
    // waits for a batch: its menu items and buttons are off, and run all the
    // same (as a shortcut would) they do nothing. An album asked for by a
    // second start and a close of the window wait too: the album opens, and
    // the window is closed, once every picture has been turned.
    void albumCommandsWaitForTheBatch()
    {
        const QStringList names{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")};
        QList<QPair<QString, QSize>> files;
        for (const QString& name : names)
            files.append({name, QSize(400, 300)});
        openAlbum(files);
        const QString other = m_Dir->filePath(QStringLiteral("Other"));
        QVERIFY(QDir().mkpath(other) && markedPicture(QSize(40, 30)).save(other + QStringLiteral("/x.png")));
        m_Frame->AddFileToMenuFileList(other + QLatin1Char('/'));
        m_Frame->AddFileToMenuFileList(folder() + QLatin1Char('/'));
        QAction* recent = m_Frame->MenuAction(m_Frame->m_MenuFileList.value(1, -1));
        QVERIFY(recent != nullptr);
        QCOMPARE(m_Frame->m_pImp->m_UrlList.value(1), other + QLatin1Char('/'));

        SystemEventTargets targets;
        targets.mainWindow = [this]() -> QObject* { return m_Frame; };
        SetSystemEventTargets(targets);
        const auto untarget = qScopeGuard([] { SetSystemEventTargets(SystemEventTargets()); });
        CloseCatcher catcher;
        m_Frame->installEventFilter(&catcher);

        const QStringList entries{QStringLiteral("FileNew"),         QStringLiteral("FileOpen"),
                                  QStringLiteral("FileSave"),        QStringLiteral("FolderNew"),
                                  QStringLiteral("FolderOpen"),      QStringLiteral("FolderDelete"),
                                  QStringLiteral("EditBatchRotate"), QStringLiteral("EditBatchSizeChange")};
        const QList<void (CMainFrame::*)()> commands{
            &CMainFrame::slotFileNew,         &CMainFrame::slotFileOpen,        &CMainFrame::slotFileSave,
            &CMainFrame::slotFolderNew,       &CMainFrame::slotFolderOpen,      &CMainFrame::slotFolderDelete,
            &CMainFrame::slotEditBatchRotate, &CMainFrame::slotEditBatchSizeChange};
        // The entries enabled, and the toolbar's New, Open and Folder.
        const auto enabled = [this, &entries, recent]() {
            m_Frame->InitializeMenuState();
            m_Frame->SetMenuState(m_Frame->MenuId(QStringLiteral("Edit-Batch")));
            QStringList on;
            for (const QString& name : entries) {
                const auto* entry = m_Frame->findChild<QAction*>(name);
                if (entry != nullptr && entry->isEnabled() && m_Frame->EntryOffered(entry))
                    on << name;
            }
            if (recent->isEnabled() && m_Frame->EntryOffered(recent))
                on << QStringLiteral("recent");
            for (const int number : {1, 2, 3}) {
                const CMacToolButton* button = m_Frame->m_ToolButtonList.value(number);
                if (button != nullptr && button->isEnabled())
                    on << QStringLiteral("button %1").arg(number);
            }
            return on;
        };
        const QStringList all = entries
                                + QStringList{QStringLiteral("recent"), QStringLiteral("button 1"),
                                              QStringLiteral("button 2"), QStringLiteral("button 3")};
        CBatch::m_BatchSelected = pagesOf(names);
        QCOMPARE(enabled(), all);

        QStringList whileRunning{QStringLiteral("not reached")};
        QString albumWhileRunning;
        QList<IContent*> batchWhileRunning;
        bool closed = true;
        int prompts = -1;
        // A command's own dialog (New Book's) would show up here.
        ModalDialogDriver<QDialog> dialogs([](QDialog* dialog) { dialog->reject(); });
        m_Log.onAfter = [&](ConversionLog& log) {
            if (log.afters != 1)
                return;
            whileRunning = enabled();
            const qsizetype asked = TestSupport::prompter().calls().size();
            for (const auto command : commands)
                (m_Frame->*command)();
            recent->trigger();
            // A second start asks for the other album; the window is closed.
            openDocEventHandler({CSystemEventChannel::EventId::OpenDocuments, {other}, true});
            closed = m_Frame->close();
            // The batch's own pauses let all that through.
            QCoreApplication::processEvents();
            prompts = int(TestSupport::prompter().calls().size() - asked);
            albumWhileRunning = m_Frame->AlbumPath();
            batchWhileRunning = CBatch::m_BatchSelected;
        };
        runOnBatch(names, &CProcMenu::Right90);

        QCOMPARE(whileRunning, QStringList());
        QVERIFY(!dialogs.seen());
        QCOMPARE(prompts, 0);
        QVERIFY(!closed);
        QCOMPARE(QDir::cleanPath(albumWhileRunning), folder());
        QCOMPARE(batchWhileRunning, pagesOf({QStringLiteral("b.png"), QStringLiteral("c.png")}));
        QCOMPARE(m_Log.afters, 3);
        for (const QString& name : names)
            QCOMPARE(sizeOf(pathOf(name)), QSize(300, 400));
        // Then the album asked for opens, and the close comes.
        QTRY_COMPARE_WITH_TIMEOUT(QDir::cleanPath(m_Frame->AlbumPath()), other, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(catcher.m_Closes, 1, 10000);
        // The batch commands wait for a new selection now.
        QStringList offeredAfter = all;
        offeredAfter.removeAll(QStringLiteral("EditBatchRotate"));
        offeredAfter.removeAll(QStringLiteral("EditBatchSizeChange"));
        QCOMPARE(enabled(), offeredAfter);
    }

    void theOverviewShowsTheChangedPicture_data()
    {
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QSize>("fit");
        for (const bool kept : {true, false}) {
            const char* overview = kept ? "overview kept" : "overview made again";
            QTest::addRow("rotate one, %s", overview) << true << false << kept << QSize(54, 73);
            QTest::addRow("rotate a batch, %s", overview) << true << true << kept << QSize(54, 73);
            QTest::addRow("resize one, %s", overview) << false << false << kept << QSize(24, 73);
            QTest::addRow("resize a batch, %s", overview) << false << true << kept << QSize(24, 73);
        }
    }

    void theOverviewShowsTheChangedPicture()
    {
        QFETCH(bool, rotate);
        QFETCH(bool, batch);
        QFETCH(bool, kept);
        QFETCH(QSize, fit);
        const QStringList names = {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")};
        QVERIFY(QDir().mkpath(folder()));
        for (const QString& name : names) {
            QVERIFY(halvesPicture(QSize(400, 300)).save(pathOf(name)));
        }
        openAlbum({});
        IContent* overview = m_Frame->m_pOpf->GetThumbnailContent();
        QVERIFY(overview != nullptr);
        // The overview on view, its thumbnails loaded, then left for the
        // last page.
        view()->ResetToContent(QString(), overview, 0);
        SettleFacePages();
        CP* page = overviewPageOf(QStringLiteral("a.png"));
        QVERIFY(page != nullptr);
        page->HoldWidget();
        bool held = true;
        const auto release = qScopeGuard([&page, &held] {
            if (held)
                page->ReleaseWidget();
        });
        loadOverview(page);
        for (const QString& name : names)
            QCOMPARE(shownSize(*overviewEntry(page, name)->m_Thumbnail), QSize(70, 53));
        aimAt(QStringLiteral("c.png"));
        if (!kept) {
            // Nothing keeps the overview page's widget: its entries go and
            // leave their thumbnails in the cache.
            page->ReleaseWidget();
            held = false;
            view()->m_pObserver->m_pWidgetCache->ReleaseItems();
            view()->m_pPrestreamer->ClearAllCache();
        }
        QCOMPARE(page->m_Widget != nullptr, kept);

        int asked = 0;
        answerSize(&asked, 0, QSize(100, 300), false);
        const QStringList changed = batch ? QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}
                                          : QStringList{QStringLiteral("a.png")};
        if (batch) {
            runOnBatch(changed, rotate ? &CProcMenu::Right90 : &CProcMenu::SizeChange);
        } else {
            aimAt(QStringLiteral("a.png"));
            if (rotate)
                receiver()->Right90();
            else
                receiver()->SizeChange();
        }
        for (const QString& name : changed)
            QVERIFY(sizeOf(pathOf(name)) != QSize(400, 300));

        if (!kept) {
            view()->ResetToContent(QString(), overview, 0);
            SettleFacePages();
            page = overviewPageOf(QStringLiteral("a.png"));
            QVERIFY(page != nullptr);
            page->HoldWidget();
            held = true;
            loadOverview(page);
        }
        for (const QString& name : names) {
            CThumbnail* entry = overviewEntry(page, name);
            QVERIFY(entry != nullptr && entry->m_Thumbnail != nullptr);
            QCOMPARE(shownSize(*entry->m_Thumbnail), changed.contains(name) ? fit : QSize(70, 53));
        }
        // The overview goes: every file's thumbnail waits in the cache.
        page->ReleaseWidget();
        held = false;
        view()->ResetToContent(QString(), PageOf(pathOf(QStringLiteral("c.png"))), 0);
        SettleFacePages();
        view()->m_pObserver->m_pWidgetCache->ReleaseItems();
        view()->m_pPrestreamer->ClearAllCache();
        QVERIFY(page->m_Widget == nullptr);
        for (const QString& name : names) {
            const std::unique_ptr<QImage> parked(CThumbnailCache::getImage(pathOf(name)));
            QVERIFY2(parked != nullptr, qPrintable(name));
            QCOMPARE(shownSize(*parked), changed.contains(name) ? fit : QSize(70, 53));
        }
    }

    // One file shown by three pages, all batch-selected and turned by 90
    // (or one of them turned through Edit > Rotate): the file is turned
    // once, and every page, the open spread and each overview thumbnail show
    // it turned once, at once.
    void aFileShownByManyPagesIsTurnedOnce_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("Edit > Batch > Rotate of all") << true;
        QTest::newRow("Edit > Rotate of the left page") << false;
    }

    void aFileShownByManyPagesIsTurnedOnce()
    {
        QFETCH(bool, batch);
        const QImage halves = halvesPicture(QSize(320, 240));
        const QString path = pathOf(QStringLiteral("Aqua.jpg"));
        QVERIFY(QDir().mkpath(folder()));
        const QByteArray original = TestSupport::jpegWithMarkers(halves, 92);
        QVERIFY(TestSupport::writeFile(path, original));
        CLargeBytes turned;
        QString reason;
        QCOMPARE(TurnJpegLosslessly(original, 90, &turned, &reason), JpegTurn::Turned);
        const QByteArray once(turned.data(), turned.size());
        openAlbum({});
        // A page load still under way when the pages are added may bring
        // the overview back as it was before them (a race of its own, apart
        // from what is tested here): the album's loads end first.
        QTRY_COMPARE_WITH_TIMEOUT(CApplication::m_app->m_LoadScheduler->QueuedCount(), 0, 10000);
        // Two more pages of the file, as pasting a copied page makes them.
        IContent* first = PageOf(path);
        QVERIFY(first != nullptr);
        const QString mediaType = dynamic_cast<CContentUrl*>(first->AsObject())->getMediaType();
        for (int copy = 0; copy < 2; ++copy)
            m_Frame->m_pOpf->Guarded_AddContent(0, mainContent(), 0, path, mediaType, QString(), QString());
        QList<IContent*> pages;
        for (int i = 0; i < mainContent()->GetContentCount(); ++i)
            pages << mainContent()->GetContent(i);
        QCOMPARE(pages.size(), 3);

        // The overview kept with its thumbnails read.
        IContent* overview = m_Frame->m_pOpf->GetThumbnailContent();
        QVERIFY(overview != nullptr);
        view()->ResetToContent(QString(), overview, 0);
        SettleFacePages();
        const auto entriesOfFile = [this](CP* page) {
            QList<CThumbnail*> entries;
            auto* widget = page != nullptr ? qobject_cast<CwOverview*>(page->m_Widget) : nullptr;
            if (widget == nullptr)
                return entries;
            for (CIdxObject* entry : widget->OverviewWidget()->m_ChildList) {
                if (entry->getUrl() == pathOf(QStringLiteral("Aqua.jpg")))
                    entries << static_cast<CThumbnail*>(entry);
            }
            return entries;
        };
        // The two pages added before reach the overview at the album's next
        // posted layout, which makes its page objects anew and which a
        // loaded machine may deliver late: the page is looked for until it
        // lists all three.
        CP* list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(entriesOfFile(list = overviewPageOf(QStringLiteral("Aqua.jpg"))).size() == 3, 10000);
        list->HoldWidget();
        const auto release = qScopeGuard([list] { list->ReleaseWidget(); });
        const auto thumbnailTurns = [&entriesOfFile, list]() {
            QList<int> turns;
            for (CThumbnail* entry : entriesOfFile(list)) {
                const QImage* shown = entry->m_Thumbnail.get();
                turns << (shown != nullptr ? shownTurn(*shown) : -1);
            }
            return turns;
        };
        loadOverview(list);
        QCOMPARE(thumbnailTurns(), QList<int>({0, 0, 0}));

        // The spread of two of its pages open, each showing the picture.
        view()->ResetToContent(QString(), pages.at(1), 0);
        QList<CP*> faces;
        for (CPageWidget* face : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            QVERIFY(face != nullptr && UrlOf(face->Content()) == path);
            faces << face->m_Page;
        }
        runQueuedLoads(faces);
        const auto faceTurns = [&faces]() {
            QList<int> turns;
            for (CP* face : faces)
                turns << (face->m_Image != nullptr ? shownTurn(*face->m_Image->GetImage()) : -1);
            return turns;
        };
        QTRY_COMPARE(faceTurns(), QList<int>({0, 0}));

        if (batch) {
            receiver()->m_pFlipview = view();
            receiver()->SelectAll();
            QCOMPARE(CBatch::m_BatchSelected, pages);
            int asked = 0;
            answerRotation(&asked, 90);
            m_Frame->slotEditBatchRotate();
            QCOMPARE(asked, 1);
        } else {
            m_Frame->slotEditLeftPageRotate90();
        }

        QCOMPARE(TestSupport::readFile(path), once);
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), original);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("_2.bak")));
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
        // Shown turned without a turn of the book.
        QCOMPARE(thumbnailTurns(), QList<int>({90, 90, 90}));
        runQueuedLoads(faces);
        QTRY_COMPARE(faceTurns(), QList<int>({90, 90}));
        for (IContent* page : pages) {
            CP* object = dynamic_cast<CContent*>(page->AsObject())->ExistingPage();
            // A page kept aside is made again before it is shown.
            if (object != nullptr && object->m_Image != nullptr && !faces.contains(object))
                QVERIFY(object->m_Image->m_CopiedStatus == eNotLoadable
                        || shownTurn(*object->m_Image->GetImage()) == 90);
        }
    }

    // A picture shown by a page of its own and by two items of a free-form
    // page, the two pages facing each other: whether an item's Rotate or a
    // batch rotation turns it, the file is turned once, and the page and
    // both items show it turned at once; with the book turned away from
    // them, the picture kept of the free-form page shows it turned.
    void everyPageAndItemShowingAPictureFollowsItsTurn_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("away");
        QTest::newRow("the item's Rotate > Right by 90") << false << false;
        QTest::newRow("Edit > Batch > Rotate of the picture's page") << true << false;
        QTest::newRow("Edit > Batch > Rotate, the pages turned away") << true << true;
    }

    void everyPageAndItemShowingAPictureFollowsItsTurn()
    {
        QFETCH(bool, batch);
        QFETCH(bool, away);
        const QString path = pathOf(QStringLiteral("a.png"));
        const QString pagePath = pathOf(QStringLiteral("b.ptk"));
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(halvesPicture(QSize(400, 300)).save(path));
        QVERIFY(markedPicture(QSize(40, 30)).save(pathOf(QStringLiteral("c.png"))));
        const auto element = [](const QRect& r) {
            return QStringLiteral("<IMG STYLE=\"top:%1;left:%2;width:%3;height:%4\" SRC=\"a.png\">\r\n")
                .arg(r.top())
                .arg(r.left())
                .arg(r.width())
                .arg(r.height())
                .toUtf8();
        };
        QVERIFY(TestSupport::writeFile(pagePath, "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}"
                                                 "\r\n</HEAD>\r\n<BODY>\r\n"
                                                     + element(QRect(20, 20, 200, 150))
                                                     + element(QRect(300, 300, 200, 150)) + "</BODY>\r\n</PTK>\r\n"));
        const QByteArray original = TestSupport::readFile(path);
        const QByteArray page = TestSupport::readFile(pagePath);
        openAlbum({});
        IContent* picturePage = PageOf(path);
        IContent* freeForm = PageOf(pagePath);
        QVERIFY(picturePage != nullptr && freeForm != nullptr);
        view()->ResetToContent(QString(), freeForm, 0);
        SettleFacePages();
        CpwPtk* items = nullptr;
        CP* shown = nullptr;
        QList<CP*> faces;
        for (CPageWidget* face : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            QVERIFY(face != nullptr);
            faces << face->m_Page;
            if (face->Content() == freeForm)
                items = qobject_cast<CpwPtk*>(face);
            else if (face->Content() == picturePage)
                shown = face->m_Page;
        }
        QVERIFY(items != nullptr && shown != nullptr);
        runQueuedLoads(faces);
        QTRY_VERIFY(items->m_LoadStatus == eLoaded && items->ItemCount() == 2);
        QTRY_VERIFY(shown->m_Image != nullptr && shownTurn(*shown->m_Image->GetImage()) == 0);
        const auto itemTurns = [items]() {
            QList<int> turns;
            for (int i = 0; i < items->ItemCount(); ++i)
                turns << shownTurn(static_cast<CImageItem*>(items->Item(i))->m_Display);
            return turns;
        };
        QCOMPARE(itemTurns(), QList<int>({0, 0}));
        if (away) {
            view()->ResetToContent(QString(), PageOf(pathOf(QStringLiteral("c.png"))), 0);
            SettleFacePages();
        }

        if (batch) {
            runOnBatch({QStringLiteral("a.png")}, &CProcMenu::Right90);
        } else {
            CPtkPgWidget* editor = items->Editor();
            QVERIFY(editor != nullptr);
            editor->m_Selected = items->Item(0);
            editor->slotRotateRightBy90();
        }

        QCOMPARE(sizeOf(path), QSize(300, 400));
        QCOMPARE(TestSupport::readFile(path + QStringLiteral(".bak")), original);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("_2.bak")));
        // Nothing else was written: the free-form page keeps its file.
        QCOMPARE(TestSupport::readFile(pagePath), page);
        if (away) {
            CP* kept = dynamic_cast<CContent*>(freeForm->AsObject())->ExistingPage();
            QVERIFY(kept != nullptr && kept->m_Image != nullptr);
            QCOMPARE(shownTurn(*kept->m_Image->GetImage()), 90);
            return;
        }
        runQueuedLoads(faces);
        QTRY_COMPARE(shownTurn(*shown->m_Image->GetImage()), 90);
        QCOMPARE(itemTurns(), QList<int>({90, 90}));
        // The book's picture of the free-form page shows its items turned.
        QCOMPARE(shownTurn(*faces.at(faces.indexOf(items->m_Page))->m_Image->GetImage()), 90);
    }

    void aPageThatLeavesTheAlbumDuringABatchIsPassedOver()
    {
        openAlbum({{QStringLiteral("a.png"), QSize(400, 300)},
                   {QStringLiteral("b.png"), QSize(400, 300)},
                   {QStringLiteral("c.png"), QSize(400, 300)}});
        IContent* second = PageOf(pathOf(QStringLiteral("b.png")));
        m_Log.onAfter = [this, second](ConversionLog& log) {
            if (log.afters == 1)
                m_Frame->m_pOpf->Guarded_RemoveContent(0, mainContent(), second);
        };
        runOnBatch({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}, &CProcMenu::Right90);
        QCOMPARE(sizeOf(pathOf(QStringLiteral("a.png"))), QSize(300, 400));
        QCOMPARE(sizeOf(pathOf(QStringLiteral("b.png"))), QSize(400, 300));
        QCOMPARE(sizeOf(pathOf(QStringLiteral("c.png"))), QSize(300, 400));
        QVERIFY(CBatch::m_BatchSelected.isEmpty());
    }
};

BREVADO_TEST_CLASS(TestPictureCommands)

#include "tst_picturecommands.moc"
