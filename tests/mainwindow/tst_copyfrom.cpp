#include "MainWindowFixture.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "document/CIndexOpf.h"
#include "document/IFileOperationProgress.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/frmNewBook.h"
#include "mainwindow/CMacToolButton.h"
#include "model/CBatch.h"
#include "model/IContent.h"

namespace {

constexpr int copyFromTurnTimeoutMs = 10000;

// A progress window that writes what it is told into a log ("open <count>",
// "step <n>", "close") and asks to stop at step stopAt.
class CopyFromProgress : public IFileOperationProgress
{
public:
    CopyFromProgress(QStringList* log, int stopAt) : m_Log(log), m_StopAt(stopAt) {}
    ~CopyFromProgress() override { *m_Log << QStringLiteral("close"); }
    CopyFromProgress(const CopyFromProgress&) = delete;
    CopyFromProgress& operator=(const CopyFromProgress&) = delete;

    void setOperation(int done, qint64 /*bytesDone*/) override
    {
        *m_Log << QStringLiteral("step %1").arg(done);
        m_Stop = m_Stop || done == m_StopAt;
    }
    void setItemName(const QString& /*name*/) override {}
    bool stopRequested() const override { return m_Stop; }

private:
    QStringList* m_Log;
    int m_StopAt;
    bool m_Stop = false;
};

} // namespace

// Folder > Copy From: picked files that are not pages yet are copied into
// the album's page folder and become pages after the last one, the book
// turned to the first of them.
class TestCopyFrom : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    void init()
    {
        SetUp();
        m_Log.clear();
        m_StopAt = 0;
    }
    void cleanup()
    {
        // A window deleted in the middle of a turn is not what is tested.
        QVERIFY(rests());
        CBatch::m_CurSelectedContent = nullptr;
        TearDown();
    }

    void withoutAnAlbumNothingIsAsked()
    {
        TestSupport::prompter().answerFiles({source(QStringLiteral("a.jpg"))});
        m_Frame->slotFolderCopyFrom();
        QVERIFY(TestSupport::prompter().calls().isEmpty());
    }

    // Toolbar button 4 runs the command once an album is open.
    void theToolbarButtonAsksForFiles()
    {
        openAlbum(PictureFolder(QStringLiteral("Album")));
        CMacToolButton* copyFrom = m_Frame->m_ToolButtonList.value(4);
        QVERIFY(copyFrom->isEnabled());
        QTest::mouseClick(copyFrom, Qt::LeftButton);
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QCOMPARE(TestSupport::prompter().calls().at(0).kind, CScriptedPrompter::Kind::OpenFiles);
    }

    // Files taken for pages are the page files themselves, however the path
    // is spelt; a file whose name differs in letter case only is another
    // file and is copied in.
    void filesAlreadyPagesAreDropped()
    {
        const QString album = PictureFolder(QStringLiteral("Album"));
        openAlbum(album);
        const int before = pageCount();
        WritePicture(album + QStringLiteral("/A.jpg"));
        TestSupport::prompter().answerFiles({album + QStringLiteral("/a.jpg"), album + QStringLiteral("/./b.jpg"),
                                             album + QStringLiteral("/A.jpg")});
        m_Frame->slotFolderCopyFrom();

        const CScriptedPrompter::Call ask = TestSupport::prompter().calls().value(0);
        QCOMPARE(ask.kind, CScriptedPrompter::Kind::OpenFiles);
        QCOMPARE(ask.title, QStringLiteral("Select files to copy to folder:"));
        QCOMPARE(ask.dir, album);
        QCOMPARE(ask.filter, QStringLiteral("All Acceptable Formats "
                                            "(*.bmp;*.BMP;*.jpg;*.JPG;*.jpeg;*.JPEG;*.png;*.PNG;*.ptk;*.PTK)"));
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QCOMPARE(pageCount(), before + 1);
        QCOMPARE(pageFile(before), album + QStringLiteral("/A.jpg"));
        QCOMPARE(m_Log, QStringList({QStringLiteral("open 1"), QStringLiteral("step 1"), QStringLiteral("close")}));
    }

    // The duplicate test on its own: the file on disk decides, not how its
    // path is spelt.
    void aPageFileIsFoundHoweverItIsNamed()
    {
        const QString album = PictureFolder(QStringLiteral("Album"));
        openAlbum(album);
        WritePicture(album + QStringLiteral("/A.jpg"));
        QVERIFY(QFile::link(album + QStringLiteral("/a.jpg"), m_Dir->filePath(QStringLiteral("link.jpg"))));
        const CMainFrameImp* imp = m_Frame->m_pImp;
        QVERIFY(imp->isInContentList(album + QStringLiteral("/a.jpg")));
        QVERIFY(imp->isInContentList(album + QStringLiteral("/./b.jpg")));
        QVERIFY(imp->isInContentList(m_Dir->filePath(QStringLiteral("link.jpg"))));
        QVERIFY(!imp->isInContentList(album + QStringLiteral("/A.jpg")));
        QVERIFY(!imp->isInContentList(album + QStringLiteral("/missing.jpg")));
        QVERIFY(!imp->isInContentList(QString()));
    }

    // With nothing left to copy the companion folder is still made, and the
    // album stays as it was.
    void onlyPagesChosenMakeTheFolderAlone()
    {
        const QString book = newBook(QStringLiteral("My.Trip"));
        const QString companion = m_Dir->filePath(QStringLiteral("a/My.Trip_opf_files"));
        QVERIFY(QDir(companion).removeRecursively());
        const QString page = source(QStringLiteral("x.jpg"));
        QVERIFY(m_Frame->m_pOpf->Guarded_AddContent(0, mainContent(), 0, page, QString(), QString(), QString()));
        m_Frame->setModified(false);
        const int before = pageCount();
        TestSupport::prompter().answerFiles({page});

        m_Frame->slotFolderCopyFrom();
        QCOMPARE(TestSupport::prompter().calls().value(0).dir, QFileInfo(book).absolutePath());
        QVERIFY(QFileInfo(companion).isDir());
        QCOMPARE(pageCount(), before);
        QVERIFY(!m_Frame->isModified());
        QCOMPARE(m_Log, QStringList({QStringLiteral("open 0"), QStringLiteral("close")}));
    }

    // The copies follow the last page in the chooser's order (the first page
    // of an empty album added directly), the book turns to the first of them
    // and the album is modified.
    void copiesBecomePagesAfterTheLast_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("three into an empty book") << 0 << QStringList{"x.jpg", "y.png", "z.jpg"};
        QTest::newRow("two into ten pages") << 10 << QStringList{"y.png", "x.jpg"};
    }

    void copiesBecomePagesAfterTheLast()
    {
        QFETCH(int, pages);
        QFETCH(QStringList, names);
        QString folder;
        if (pages == 0) {
            newBook(QStringLiteral("My.Trip"));
            folder = m_Dir->filePath(QStringLiteral("a/My.Trip_opf_files"));
        } else {
            folder = PictureFolder(QStringLiteral("Ten"), pages);
            openAlbum(folder);
        }
        QCOMPARE(pageCount(), pages);
        m_Frame->setModified(false);
        QStringList chosen;
        for (const QString& name : names)
            chosen << source(name);
        TestSupport::prompter().answerFiles(chosen);

        m_Frame->slotFolderCopyFrom();
        QCOMPARE(pageCount(), pages + int(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            const QString copy = folder + QLatin1Char('/') + names.at(i);
            QCOMPARE(pageFile(pages + i), copy);
            QCOMPARE(TestSupport::readFile(copy), TestSupport::readFile(chosen.at(i)));
        }
        QVERIFY(m_Frame->isModified());
        QVERIFY(CBatch::m_CurSelectedContent == nullptr);
        QVERIFY(rests());
        SettleFacePages();
        QVERIFY(faceContents().contains(mainContent()->GetContent(pages)));
    }

    // Stop in the progress window during the third of five files: the three
    // copied become pages. One open, a step per copy, one close.
    void stopKeepsTheCopiesMade()
    {
        const QString album = PictureFolder(QStringLiteral("Album"));
        openAlbum(album);
        m_StopAt = 3;
        const QStringList names{"c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg"};
        QStringList chosen;
        for (const QString& name : names)
            chosen << source(name);
        TestSupport::prompter().answerFiles(chosen);

        m_Frame->slotFolderCopyFrom();
        QCOMPARE(pageCount(), 5);
        QCOMPARE(pageFile(4), album + QStringLiteral("/e.jpg"));
        QVERIFY(!QFileInfo::exists(album + QStringLiteral("/f.jpg")));
        QCOMPARE(m_Log, QStringList({QStringLiteral("open 5"), QStringLiteral("step 1"), QStringLiteral("step 2"),
                                     QStringLiteral("step 3"), QStringLiteral("close")}));
    }

    // "Don't Replace" applied to all: the files of those names already in
    // the folder do not become pages; the files after it that meet no file
    // of their name are still copied and do.
    void keptFilesDoNotBecomePages()
    {
        newBook(QStringLiteral("My.Trip"));
        const QString folder = m_Dir->filePath(QStringLiteral("a/My.Trip_opf_files"));
        QVERIFY(TestSupport::writeFile(folder + QStringLiteral("/c.jpg"), "old c"));
        QVERIFY(TestSupport::writeFile(folder + QStringLiteral("/d.jpg"), "old d"));
        TestSupport::prompter().answerFiles({source(QStringLiteral("c.jpg")), source(QStringLiteral("e.jpg")),
                                             source(QStringLiteral("d.jpg")), source(QStringLiteral("f.jpg"))});
        TestSupport::prompter().answerButton(QStringLiteral("Don't Replace"), true);

        m_Frame->slotFolderCopyFrom();
        QCOMPARE(TestSupport::prompter().calls().size(), 2);
        QCOMPARE(pageCount(), 2);
        QCOMPARE(pageFile(0), folder + QStringLiteral("/e.jpg"));
        QCOMPARE(pageFile(1), folder + QStringLiteral("/f.jpg"));
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/e.jpg")),
                 TestSupport::readFile(source(QStringLiteral("e.jpg"))));
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/c.jpg")), QByteArray("old c"));
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/d.jpg")), QByteArray("old d"));
        // The steps of the copies made, the first after the file passed over.
        QCOMPARE(m_Log, QStringList({QStringLiteral("open 4"), QStringLiteral("step 2"), QStringLiteral("step 4"),
                                     QStringLiteral("close")}));
    }

    // A copy that cannot be made is reported once, naming the files, and
    // becomes no page.
    void failedCopiesAreReportedOnce()
    {
        const QString album = PictureFolder(QStringLiteral("Album"));
        openAlbum(album);
        const QString gone = m_Dir->filePath(QStringLiteral("Source/gone.jpg"));
        const QString lost = m_Dir->filePath(QStringLiteral("Source/lost.png"));
        TestSupport::prompter().answerFiles({gone, source(QStringLiteral("c.jpg")), lost});

        m_Frame->slotFolderCopyFrom();
        QCOMPARE(pageCount(), 3);
        QCOMPARE(pageFile(2), album + QStringLiteral("/c.jpg"));
        const QList<CScriptedPrompter::Call>& calls = TestSupport::prompter().calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(1).kind, CScriptedPrompter::Kind::Message);
        QVERIFY2(calls.at(1).text.contains(gone) && calls.at(1).text.contains(lost), qPrintable(calls.at(1).text));
        QVERIFY(!calls.at(1).text.contains(QStringLiteral("c.jpg")));
    }

    // The chooser opens on the book's folder with nothing picked. A package
    // (the album's own) is not copied into the album's folder, and the user
    // is told once why; a file already in that folder is not copied onto
    // itself.
    void aPackageIsNotCopiedIntoTheAlbum()
    {
        const QString book = newBook(QStringLiteral("Trip"));
        const QString companion = m_Dir->filePath(QStringLiteral("a/Trip_opf_files"));
        const QString inPlace = companion + QStringLiteral("/here.jpg");
        WritePicture(inPlace);
        const QByteArray inPlaceBytes = TestSupport::readFile(inPlace);
        const QByteArray package = TestSupport::readFile(book);
        QStringList files = QDir(companion).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const int before = pageCount();
        TestSupport::prompter().answerFiles({book, inPlace, source(QStringLiteral("c.jpg"))});

        m_Frame->slotFolderCopyFrom();
        const QList<CScriptedPrompter::Call>& calls = TestSupport::prompter().calls();
        QCOMPARE(calls.value(0).dir, m_Dir->filePath(QStringLiteral("a")));
        files << QStringLiteral("c.jpg");
        files.sort();
        QCOMPARE(QDir(companion).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
        QCOMPARE(TestSupport::readFile(inPlace), inPlaceBytes);
        QCOMPARE(TestSupport::readFile(book), package);
        QCOMPARE(pageCount(), before + 2);
        QCOMPARE(pageFile(before), inPlace);
        QCOMPARE(pageFile(before + 1), companion + QStringLiteral("/c.jpg"));
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(1).icon, IPrompter::Icon::Warning);
        QVERIFY2(calls.at(1).text.contains(book + QStringLiteral(": It is neither a picture nor a page file."))
                     && !calls.at(1).text.contains(QStringLiteral("here.jpg"))
                     && !calls.at(1).text.contains(QStringLiteral("c.jpg")),
                 qPrintable(calls.at(1).text));
    }

    // A page file copied without its pictures names them where they are.
    void aPageFileKeepsFindingItsPictures()
    {
        const QString album = PictureFolder(QStringLiteral("Album"));
        openAlbum(album);
        const QString pages = m_Dir->filePath(QStringLiteral("Pages"));
        WritePicture(pages + QStringLiteral("/sub/pic.jpg"));
        QVERIFY(TestSupport::writeFile(pages + QStringLiteral("/page.ptk"),
                                       "<!-- Version 1.0 -->\r\n<PTK>\r\n<HEAD>\r\n{width:800;height:600}\r\n"
                                       "</HEAD>\r\n<BODY>\r\n<IMG STYLE=\"top:1;left:2;width:30;height:40\" "
                                       "SRC=\"sub/pic.jpg\">\r\n</BODY>\r\n</PTK>\r\n"));
        TestSupport::prompter().answerFiles({pages + QStringLiteral("/page.ptk")});

        m_Frame->slotFolderCopyFrom();
        QCOMPARE(pageCount(), 3);
        QCOMPARE(pageFile(2), album + QStringLiteral("/page.ptk"));
        const QByteArray copy = TestSupport::readFile(album + QStringLiteral("/page.ptk"));
        QVERIFY2(copy.contains("SRC=\"" + QFile::encodeName(pages) + "/sub/pic.jpg\""), copy.constData());
        QVERIFY(!QFileInfo::exists(album + QStringLiteral("/pic.jpg")));
    }

private:
    // The main window's copies report to the test's progress.
    void recordProgress()
    {
        m_Frame->m_pImp->SetCopyProgressFactory([this](int count, qint64, const QString&) {
            m_Log << QStringLiteral("open %1").arg(count);
            return std::unique_ptr<IFileOperationProgress>(new CopyFromProgress(&m_Log, m_StopAt));
        });
    }

    void openAlbum(const QString& folder)
    {
        QVERIFY(m_Frame->OpenAlbum(folder));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        recordProgress();
    }

    // The book name, a new album in the folder "a" of the sandbox; its path.
    QString newBook(const QString& name)
    {
        const QString folder = m_Dir->filePath(QStringLiteral("a"));
        TestSupport::prompter().answerShownForm<frmNewBook>([folder, name](frmNewBook& dialog) {
            dialog.txtBookName->setText(name);
            dialog.SetLocation(folder);
            dialog.btnOk->click();
        });
        m_Frame->slotFileNew();
        const QString book = folder + QLatin1Char('/') + name + QStringLiteral(".opf");
        [&] { QVERIFY(!TestSupport::prompter().hasPendingAnswers() && QFileInfo::exists(book)); }();
        // The tests count the prompts of the commands after it.
        TestSupport::prompter().reset();
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        recordProgress();
        return book;
    }

    // A picture named name in the sandbox's folder "Source", made once.
    QString source(const QString& name)
    {
        const QString path = m_Dir->filePath(QStringLiteral("Source/") + name);
        if (!QFileInfo::exists(path))
            WritePicture(path);
        return path;
    }

    IContent* mainContent() const { return m_Frame->m_pOpf->GetMainContent(); }
    int pageCount() const { return mainContent()->GetContentCount(); }
    QString pageFile(int index) const { return CMainFrameImp::getUrl(mainContent()->GetContent(index)); }

    QList<IContent*> faceContents() const
    {
        QList<IContent*> faces;
        for (CPageWidget* face : {m_Frame->m_pFlipView->LeftFacePageWidget(),
                                  m_Frame->m_pFlipView->RightFacePageWidget()}) {
            if (face != nullptr)
                faces << face->Content();
        }
        return faces;
    }

    bool rests()
    {
        return QTest::qWaitFor(
            [this] {
                return m_Frame->m_pFlipView->m_AtRest && m_Frame->m_FlipAnimator.Suspended()
                       && !m_Frame->m_FlipAnimator.m_Navigating;
            },
            copyFromTurnTimeoutMs);
    }

    QStringList m_Log;
    int m_StopAt = 0;
};

BREVADO_TEST_CLASS(TestCopyFrom)

#include "tst_copyfrom.moc"
