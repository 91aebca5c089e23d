#include "testsupport/PdfPages.h"
#include "testsupport/TestSupport.h"

#include <QFile>
#include <QMetaMethod>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CRepMenu.h"
#include "flipview/CPageWidget.h"
#include "model/IContent.h"
#include "pagekinds/CIdxWidget.h"

#include "viewfixtures.h"

using namespace ViewFixtures;

using TestSupport::PdfPageCount;

class TstPrinting : public QObject
{
    Q_OBJECT

private slots:
    void receiverKeepsItsSlots()
    {
        const QStringList expected{
            "PreviewPlay()", "Information()", "FlipToFrontCover()", "FlipToBackCover()", "FlipToOverview()",
            "FlipToContent()", "FlipToFirstPage()", "FlipToIndex()", "CopyPage()", "CopyPaste()", "CutPage()",
            "CutPaste()", "DeletePage()", "MovePage()", "EditRename()", "Left90()", "Right90()", "By180()",
            "OtherAngle()", "SizeChange()", "PrintPage()", "PrintAllPages()", "BatchSelect()", "BatchDeselect()",
            "SelectAll()", "DeselectAll()", "CutSelection()", "InsertPage()", "Paste()", "Annotate()",
            "MultiMediaObject()", "PageProperties()", "Centerfold()", "AutoFlipping()", "WindowFrame()", "Exit()"};
        const QMetaObject& meta = CRepMenu::staticMetaObject;
        QStringList found;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            if (meta.method(i).methodType() == QMetaMethod::Slot)
                found << QString::fromLatin1(meta.method(i).methodSignature());
        }
        QCOMPARE(found, expected);
    }

    void receiverHelpers()
    {
        BookRig rig(4);
        CRepMenu receiver;
        QCOMPARE(receiver.getUrl(rig.Main()->getContent(2)), PageName(2));
        QCOMPARE(receiver.getUrl(rig.Main()), QStringLiteral(""));
        QCOMPARE(receiver.getUrl(nullptr), QStringLiteral(""));
        QVERIFY(receiver.getIdxWidget() == nullptr);
        QObject plain;
        receiver.m_pTargetPageWidget = &plain;
        QVERIFY(receiver.getIdxWidget() == nullptr);
        // An index page's on-screen widget is told by its class.
        CPageWidget pageWidget(nullptr, 0);
        auto* index = new CIdxWidget(&pageWidget);
        receiver.m_pTargetPageWidget = index;
        QCOMPARE(receiver.getIdxWidget(), index);
    }

    void printImageHandsThePictureToTheDialog()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("photo.png"));
        QImage photo(30, 20, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(path));
        QSize handed(-1, -1);
        int resolution = 0;
        CRepMenu::SetPhotoPrintRunner([&handed, &resolution](QPrinter& printer, QImage& picture) {
            resolution = printer.resolution();
            handed = picture.size();
        });
        CRepMenu receiver;
        receiver.PrintImage(path);
        QCOMPARE(handed, QSize(30, 20));
        QCOMPARE(resolution, 1200);
        // A file that cannot be read comes as an empty picture all the same.
        receiver.PrintImage(folder.filePath(QStringLiteral("missing.png")));
        QCOMPARE(handed, QSize(0, 0));
        CRepMenu::SetPhotoPrintRunner(nullptr);
        handed = QSize(-1, -1);
        receiver.PrintImage(path);
        QCOMPARE(handed, QSize(-1, -1));
    }

    void pagesPrintOnePerPrinterPage_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("printerPages");
        QTest::newRow("one page") << 3 << 3 << 1;
        QTest::newRow("a range") << 1 << 4 << 4;
        // Page 6 is the second half of the centerfold on 5: it prints with 5
        // and leaves no empty printer page, also at the end of a range.
        QTest::newRow("ending on a centerfold's second half") << 1 << 6 << 5;
        QTest::newRow("starting on it") << 6 << 7 << 1;
        QTest::newRow("outside the album") << 40 << 41 << 0;
    }

    void pagesPrintOnePerPrinterPage()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, printerPages);
        BookRig rig(10);
        IContent* fold = rig.Main()->getContent(5);
        rig.m_Document->Guard();
        fold->setCenterfold(true);
        rig.Main()->ContentChange();
        rig.m_Document->UnGuard(0);
        QCOMPARE(rig.Doc()->GetPageNoOfContent(fold), 5);

        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        CRepMenu receiver;
        receiver.m_pFlipview = &rig.m_View;
        QPoint origin(0, 0);
        receiver.PriPrintPage(first, last, printer, 500, 700, origin);
        QCOMPARE(rig.Doc()->m_Printing, 0);
        if (printerPages == 0)
            QVERIFY(!QFile::exists(pdf));
        else
            QCOMPARE(PdfPageCount(pdf), printerPages);
    }

    void pageThatCannotPrintAnswersZero()
    {
        BookRig rig(10);
        IContent* fold = rig.Main()->getContent(5);
        rig.m_Document->Guard();
        fold->setCenterfold(true);
        rig.Main()->ContentChange();
        rig.m_Document->UnGuard(0);
        QImage target(500, 700, QImage::Format_RGB32);
        QPainter painter(&target);
        QCOMPARE(rig.m_View.PrintPage(&painter, 6, QRect(0, 0, 500, 700)), 0);
        QCOMPARE(rig.m_View.PrintPage(&painter, 5, QRect(0, 0, 500, 700)), 1);
        QCOMPARE(rig.m_View.PrintPage(&painter, 3, QRect(0, 0, 0, 700)), 0); // no area: no scale
        QCOMPARE(rig.m_View.PrintPage(&painter, -1, QRect(0, 0, 500, 700)), 0);
        QCOMPARE(rig.Doc()->m_Printing, 0);
    }
};

BREVADO_TEST_CLASS(TstPrinting)

#include "tst_printing.moc"
