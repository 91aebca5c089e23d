#include "testsupport/FileSizeLimit.h"
#include "testsupport/Files.h"
#include "testsupport/PdfPages.h"
#include "testsupport/TestSupport.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <QCursor>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QList>
#include <QMap>
#include <QMetaMethod>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include "Kernel/PrintJob.h"
#include "document/CFlipdoc.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CRepMenu.h"
#include "flipview/CPageWidget.h"
#include "model/IContent.h"
#include "pagekinds/CIdxWidget.h"

#include "viewfixtures.h"

using namespace ViewFixtures;

using TestSupport::PdfPageCount;

namespace {

// Every file and folder under folder, hidden ones included, with the files'
// bytes: what a print left behind.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found.insert(QDir(folder).relativeFilePath(path),
                     it.fileInfo().isFile() ? TestSupport::readFile(path) : QByteArray("<folder>"));
    }
    return found;
}

// Ways a print into a PDF file fails.
enum class PrintTrouble { FullDisk, ReadOnlyFolder, FolderIsAFile, MissingFolder };

// The progress of the prints, as the print job shows it.
struct PrintProgressLog
{
    QList<int> done;
    QList<int> totals;
    // Whether the pointer was busy at every step.
    bool busy = true;
};

class RecordingPrintProgress : public IPrintProgress
{
public:
    explicit RecordingPrintProgress(PrintProgressLog& log) : m_Log(log) {}
    void ShowPages(int done, int total) override
    {
        m_Log.done << done;
        m_Log.totals << total;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        m_Log.busy = m_Log.busy && cursor != nullptr && cursor->shape() == Qt::BusyCursor;
    }

private:
    PrintProgressLog& m_Log;
};

// The print command's receiver on a book view, with a printer that writes
// PDF files at high resolution; Print prints as the command does, on a page
// of 500 x 700 pixels.
struct PdfPrint
{
    explicit PdfPrint(CCustomFlipview* view)
    {
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Receiver.m_pFlipview = view;
    }

    bool Print(const QString& pdf, int first, int last, QString* reason = nullptr)
    {
        m_Printer.setOutputFileName(pdf);
        return m_Receiver.PriPrintPage(first, last, m_Printer, 500, 700, m_Origin, reason);
    }

    QPrinter m_Printer{QPrinter::HighResolution};
    CRepMenu m_Receiver;
    QPoint m_Origin{0, 0};
};

} // namespace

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
        // A photograph larger than the readers decode for an album's pages
        // (1.9 MB of pixels over a limit lowered to 1 MiB): the user chose
        // it, so it is read up to twice that.
        const QString large = folder.filePath(QStringLiteral("large.jpg"));
        QImage wide(800, 600, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        QVERIFY(wide.save(large));
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1);
        receiver.PrintImage(large);
        QImageReader::setAllocationLimit(limit);
        QCOMPARE(handed, QSize(800, 600));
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
        PdfPrint(&rig.m_View).Print(pdf, first, last);
        QCOMPARE(rig.Doc()->m_Printing, 0);
        if (printerPages == 0)
            QVERIFY(!QFile::exists(pdf));
        else
            QCOMPARE(PdfPageCount(pdf), printerPages);
    }

    // A print into a PDF file that cannot be written tells the system's
    // reason and leaves the folder as it was: no file cut short, no
    // temporary file, a file that was there before kept byte for byte.
    void printFailuresLeaveTheFolderAsItWas_data()
    {
        QTest::addColumn<PrintTrouble>("trouble");
        QTest::addColumn<bool>("fileBefore");
        QTest::addColumn<int>("error");
        QTest::newRow("full disk") << PrintTrouble::FullDisk << false << EFBIG;
        QTest::newRow("full disk, a print there before") << PrintTrouble::FullDisk << true << EFBIG;
        QTest::newRow("read-only folder") << PrintTrouble::ReadOnlyFolder << false << EACCES;
        QTest::newRow("folder is a file") << PrintTrouble::FolderIsAFile << false << ENOTDIR;
        QTest::newRow("missing folder") << PrintTrouble::MissingFolder << false << ENOENT;
    }

    void printFailuresLeaveTheFolderAsItWas()
    {
        QFETCH(PrintTrouble, trouble);
        QFETCH(bool, fileBefore);
        QFETCH(int, error);
        BookRig rig(10);
        QTemporaryDir folder;
        QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
        switch (trouble) {
        case PrintTrouble::FullDisk:
            break;
        case PrintTrouble::ReadOnlyFolder:
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("locked")));
            QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("locked")),
                                          QFile::ReadOwner | QFile::ExeOwner));
            pdf = folder.filePath(QStringLiteral("locked/pages.pdf"));
            if (QFile probe(pdf); probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("Here any folder can be written to (root with its override rights).");
            }
            break;
        case PrintTrouble::FolderIsAFile:
            QVERIFY(TestSupport::writeFile(folder.filePath(QStringLiteral("plain")), "plain"));
            pdf = folder.filePath(QStringLiteral("plain/pages.pdf"));
            break;
        case PrintTrouble::MissingFolder:
            pdf = folder.filePath(QStringLiteral("missing/pages.pdf"));
            break;
        }
        if (fileBefore)
            QVERIFY(TestSupport::writeFile(pdf, "%PDF-1.4 the print made before\n"));
        const QMap<QString, QByteArray> before = FolderSnapshot(folder.path());

        PdfPrint print(&rig.m_View);
        QString reason;
        bool printed = true;
        {
            // Far less than the pages need: the writer runs out of room
            // half-way, as on a full disk.
            std::unique_ptr<TestSupport::FileSizeLimit> limit;
            if (trouble == PrintTrouble::FullDisk) {
                limit = std::make_unique<TestSupport::FileSizeLimit>(1024);
                QVERIFY(limit->m_Set);
            }
            printed = print.Print(pdf, 1, 4, &reason);
        }
        QVERIFY(!printed);
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(error)));
        QCOMPARE(FolderSnapshot(folder.path()), before);
        // The printer still names the file chosen.
        QCOMPARE(print.m_Printer.outputFileName(), pdf);
        QCOMPARE(rig.Doc()->m_Printing, 0);
        QFile::setPermissions(folder.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A print in place of an earlier one replaces it whole, with the
    // permissions it had; a new file gets the permissions any new file gets.
    void printReplacesAFileWhole()
    {
        BookRig rig(10);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
        const QString fresh = folder.filePath(QStringLiteral("fresh.pdf"));
        QVERIFY(TestSupport::writeFile(pdf, "%PDF-1.4 the print made before\n"));
        QVERIFY(QFile::setPermissions(pdf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QFile::Permissions kept = QFile::permissions(pdf);
        const QString plain = folder.filePath(QStringLiteral("plain"));
        QVERIFY(TestSupport::writeFile(plain, "plain"));
        CRepMenu receiver;
        receiver.m_pFlipview = &rig.m_View;
        QPoint origin(0, 0);
        for (const QString& path : {pdf, fresh}) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            QString reason;
            QVERIFY(receiver.PriPrintPage(1, 4, printer, 500, 700, origin, &reason));
            QVERIFY(reason.isEmpty());
            QCOMPARE(printer.outputFileName(), path);
            QCOMPARE(PdfPageCount(path), 4);
            QVERIFY(CPrintJob::IsWholePdf(path));
            QVERIFY(!TestSupport::RenderPdfPage(path, 4, 18).isNull());
        }
        QCOMPARE(QFile::permissions(pdf), kept);
        QCOMPARE(QFile::permissions(fresh), QFile::permissions(plain));
        QCOMPARE(FolderSnapshot(folder.path()).keys(),
                 (QStringList{QStringLiteral("fresh.pdf"), QStringLiteral("pages.pdf"), QStringLiteral("plain")}));
        // A print through a link replaces what the link leads to.
        const QString link = folder.filePath(QStringLiteral("link.pdf"));
        QVERIFY(QFile::link(plain, link));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(link);
        QVERIFY(receiver.PriPrintPage(2, 3, printer, 500, 700, origin));
        QCOMPARE(printer.outputFileName(), link);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(PdfPageCount(plain), 2);
        // Cut short anywhere, the file is no longer whole.
        const QByteArray whole = TestSupport::readFile(pdf);
        const QString cut = folder.filePath(QStringLiteral("cut.pdf"));
        for (const qsizetype length : {whole.size() - 1, whole.size() - 40, whole.size() / 2, qsizetype(1024)}) {
            QVERIFY(TestSupport::writeFile(cut, whole.left(length)));
            QVERIFY2(!CPrintJob::IsWholePdf(cut), qPrintable(QString::number(length)));
        }
        // A piece missing in the middle shifts every object after it.
        QVERIFY(TestSupport::writeFile(cut, whole.left(1024) + whole.mid(2048)));
        QVERIFY(!CPrintJob::IsWholePdf(cut));
    }

    // A print that runs longer than a moment shows its progress page by
    // page, under a busy pointer; a short one shows none.
    void longPrintShowsItsProgress()
    {
        BookRig rig(10);
        QTemporaryDir folder;
        PrintProgressLog log;
        CPrintJob::SetProgressFactory([&log] { return std::make_unique<RecordingPrintProgress>(log); });
        // Page 6 is no page of its own: five printer pages.
        IContent* fold = rig.Main()->getContent(5);
        rig.m_Document->Guard();
        fold->setCenterfold(true);
        rig.Main()->ContentChange();
        rig.m_Document->UnGuard(0);
        CRepMenu receiver;
        receiver.m_pFlipview = &rig.m_View;
        QPoint origin(0, 0);
        for (const int delay : {0, 60000}) {
            CPrintJob::SetProgressDelay(delay);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(folder.filePath(QStringLiteral("pages.pdf")));
            QVERIFY(receiver.PriPrintPage(1, 6, printer, 500, 700, origin));
            QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        }
        CPrintJob::SetProgressDelay(500);
        CPrintJob::SetProgressFactory(nullptr);
        QCOMPARE(log.done, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(log.totals, (QList<int>{5, 5, 5, 5, 5}));
        QVERIFY(log.busy);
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
