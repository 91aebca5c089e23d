#include "MainWindowFixture.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/PdfPages.h"
#include "testsupport/TestSupport.h"

#include <QAction>
#include <QColor>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QRectF>
#include <QTest>

#include "Kernel/CApplication.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "mainwindow/CMainFrame.h"
#include "model/CBatch.h"
#include "ptkpage/CpwPtk.h"

namespace {

// The pictures of the album: a colour no page background has, found again
// in the printed page.
const QColor pictureColour(0, 128, 128);

bool isPictureColour(QRgb pixel)
{
    return qAbs(qRed(pixel) - pictureColour.red()) < 40 && qAbs(qGreen(pixel) - pictureColour.green()) < 40
           && qAbs(qBlue(pixel) - pictureColour.blue()) < 40;
}

// The largest rectangle of the aspect ratio width : height inside box, centred.
QRectF FittedInto(const QRectF& box, qreal width, qreal height)
{
    const qreal scale = qMin(box.width() / width, box.height() / height);
    QRectF fitted(0, 0, width * scale, height * scale);
    fitted.moveCenter(box.center());
    return fitted;
}

} // namespace

// Printing one album page from the page menu of the main window's book: the
// print dialog first, then the page on one printer page; a printer that
// cannot print is reported.
class TestMainPrint : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // A folder album of two pictures of 1600 x 1200, opened at the spread of
    // the two (after the cover and the list pages).
    void openSpread()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("Album"));
        QVERIFY(QDir().mkpath(folder));
        QImage picture(1600, 1200, QImage::Format_RGB32);
        picture.fill(pictureColour);
        for (const char* name : {"a.jpg", "b.jpg"})
            QVERIFY(picture.save(folder + QLatin1Char('/') + QLatin1String(name), "JPG"));
        QVERIFY(m_Frame->OpenAlbum(folder));
        QCoreApplication::processEvents();
        // No turn of the after-open step: the book stays at the spread shown.
        m_Frame->m_JustOpened = 0;
        CCustomFlipview* view = m_Frame->m_pFlipView;
        view->ResetToPage(3);
        for (CPageWidget* face : {view->LeftFacePageWidget(), view->RightFacePageWidget()})
            QVERIFY(qobject_cast<CpwPtk*>(face) != nullptr);
        SettleFacePages();
    }

    // Opens the book's context menu on the left page and chooses its item.
    void chooseOnLeftPage(const QString& text)
    {
        CCustomFlipview* view = m_Frame->m_pFlipView;
        const QPoint at = view->m_LeftPageRect.center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QCoreApplication::sendEvent(view, &event);
        QMenu* menu = view->m_pPopupMenu;
        menu->hide();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                chosen = action;
        }
        QVERIFY(chosen != nullptr && chosen->isEnabled());
        chosen->trigger();
    }

    CScriptedPrompter& prompter() { return TestSupport::prompter(); }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    void init() { SetUp(); }
    void cleanup()
    {
        CBatch::Clear();
        TearDown();
    }

    // "Print Page" prints the page the menu was opened on, scaled into the
    // printable area and centred there, its picture fitted into the page's
    // content area.
    void printPagePrintsThePageOfTheMenu()
    {
        openSpread();
        if (QTest::currentTestFailed())
            return;
        const QString pdf = m_Dir->filePath(QStringLiteral("page.pdf"));
        prompter().answerPrinter(pdf);
        chooseOnLeftPage(QStringLiteral("Print Page"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(prompter().calls().size(), 1);
        QCOMPARE(prompter().lastCall().kind, CScriptedPrompter::Kind::Print);
        QCOMPARE(TestSupport::PdfPageCount(pdf), 1);

        // Where the page and its picture lie, in points from the paper's
        // corner.
        const QRectF printable = TestSupport::PdfPrintableArea();
        const CCustomFlipview* view = m_Frame->m_pFlipView;
        const QRectF pageRect = view->m_LeftPageRect;
        const QRectF content = view->m_LeftWidgetRect;
        const QRectF page = FittedInto(printable, pageRect.width(), pageRect.height());
        const qreal toPaper = page.width() / pageRect.width();
        const QRectF contentOnPaper(page.left() + (content.left() - pageRect.left()) * toPaper,
                                    page.top() + (content.top() - pageRect.top()) * toPaper,
                                    content.width() * toPaper, content.height() * toPaper);
        const QRectF expected = FittedInto(contentOnPaper, 1600, 1200);

        const QString mismatch = TestSupport::PdfPictureMismatch(pdf, expected, isPictureColour);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("the picture: ") + mismatch));
    }

    // Nothing is printed without the print dialog's consent; a printer that
    // cannot begin is reported; without a page to print nothing is asked.
    void printPageAsksFirstAndReportsFailure_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("aimed");
        QTest::addColumn<QStringList>("asked");
        const QString print = QStringLiteral("print dialog");
        QTest::newRow("cancelled") << QString() << true << QStringList{print};
        QTest::newRow("a file that cannot be written")
            << QStringLiteral("missing/page.pdf") << true << QStringList{print, QStringLiteral("Print")};
        QTest::newRow("no page") << QStringLiteral("page.pdf") << false << QStringList();
    }

    void printPageAsksFirstAndReportsFailure()
    {
        QFETCH(QString, answer);
        QFETCH(bool, aimed);
        QFETCH(QStringList, asked);
        openSpread();
        if (QTest::currentTestFailed())
            return;
        const QString pdf = answer.isEmpty() ? QString() : m_Dir->filePath(answer);
        prompter().answerPrinter(pdf);
        if (aimed) {
            chooseOnLeftPage(QStringLiteral("Print Page"));
        } else {
            // Neither a page of the book nor a content is aimed at.
            m_Frame->m_pFlipView->m_pCommandPageWidget = nullptr;
            CBatch::m_CurSelectedContent = nullptr;
            CApplication::m_RepMenu->PrintPage();
        }
        QStringList seen;
        for (const CScriptedPrompter::Call& call : prompter().calls())
            seen << (call.kind == CScriptedPrompter::Kind::Print ? QStringLiteral("print dialog") : call.title);
        QCOMPARE(seen, asked);
        if (asked.size() > 1)
            QVERIFY2(prompter().lastCall().text.contains(QDir::toNativeSeparators(pdf)),
                     qPrintable(prompter().lastCall().text));
        QVERIFY(pdf.isEmpty() || !QFile::exists(pdf));
    }
};

BREVADO_TEST_CLASS(TestMainPrint)

#include "tst_mainprint.moc"
