/*
 * Drives the package content provider through real files in a temporary folder and checks what
 * lands on disk, what the open album holds afterwards and what the user is told. A test usually
 * writes its sources, opens or creates an album through the provider, attaches the provider to the
 * document, changes settings, saves, and then reopens the result in a second Album or parses it
 * raw. Attaching comes after opening, because the document takes its pages from the provider at
 * that point. Page factories, the prompter and the default attribute set are shared by the whole
 * process, so tests put them back or reset them.
 */
#include <memory>
#include <utility>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CopfFileCP.h"
#include "document/ICustomOpfListener.h"
#include "document/IFileOperationProgress.h"
#include "filecommands/frmFileOperation.h"
#include "model/CAttributeItem.h"
#include "model/CBook.h"
#include "model/CContent.h"
#include "model/CopfBook.h"
#include "model/CopfFile.h"
#include "model/IContentUrl.h"
#include "model/OpfPackageFile.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CMacBookCover.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/NullAlbumView.h"
#include "testsupport/PageKinds.h"
#include "testsupport/TestSupport.h"
#include "model/PageMediaTypes.h"

namespace {

using TestSupport::readFile;

// Resource type given to setResource for the background pictures that the tests put into packages
// by hand.
const QString kResource = QStringLiteral("application/x-resource");

// Records what a copying save reports and presses Stop at a chosen step.
class ScriptedProgress : public IFileOperationProgress
{
public:
    // Lives outside the progress object, because the factory hands that object over to the save
    // and the test reads the record after the save has returned.
    struct Log
    {
        // Stays at -1 until the factory runs, so a test can tell a save that asked for no progress
        // from one that announced zero files.
        int files = -1;
        qint64 bytes = -1;
        QString destination;
        // The done counts in the order they were reported, one entry per setOperation call.
        QList<int> steps;
        qint64 lastBytes = 0;
        QStringList names;
        // Step at which Stop counts as pressed; 0 means it is not pressed at all.
        int stopAt = 0;
    };

    // The log is borrowed, so it has to outlive the progress object.
    explicit ScriptedProgress(Log* log) : m_Log(log) {}

    // Keeps each step but only the latest byte count, which copyingSave compares with the
    // announced total.
    void setOperation(int done, qint64 bytesDone) override
    {
        m_Log->steps << done;
        m_Log->lastBytes = bytesDone;
    }
    void setItemName(const QString& name) override { m_Log->names << name; }
    bool stopRequested() const override
    {
        // With stopAt 3 the answer is false after steps 1 and 2 and true once 3 is reported, and
        // it stays true while the counts do not fall. The empty check guards last(), since the
        // save may ask before its first step.
        return m_Log->stopAt > 0 && !m_Log->steps.isEmpty() && m_Log->steps.last() >= m_Log->stopAt;
    }

private:
    Log* m_Log;
};

// One album window without a window: the album document with a listening
// view, and the package content provider of its view document.
struct Album
{
    // Declared first and so destroyed last: the document is built on this view and registers it.
    CNullAlbumView view;
    // Not owned through a smart pointer: the Hold in the constructor is matched by the Release in
    // the destructor.
    CIndexOpf* document = nullptr;
    // Built on the document's CFlipdoc, which is why the constructor makes it after the document.
    std::unique_ptr<CopfFileCP> provider;
    ScriptedProgress::Log progress;

    // Without a scripted progress the save shows the real progress dialog.
    explicit Album(bool scriptedProgress = true)
    {
        document = new CIndexOpf(&view);
        // Taken before anything else uses the document, so that this struct has its own reference
        // for the whole test.
        document->Hold();
        document->GetFlipdoc()->AddView(&view);
        provider = std::make_unique<CopfFileCP>(document->GetFlipdoc());
        if (!scriptedProgress)
            return;
        // The lambda keeps this, so the Album must stay where it was built. Its members allow no
        // copy and its destructor suppresses the implicit move, so that holds. The announced
        // totals are stored before the save reports its first step.
        provider->SetProgressFactory([this](int files, qint64 bytes, const QString& destination) {
            progress.files = files;
            progress.bytes = bytes;
            progress.destination = destination;
            return std::make_unique<ScriptedProgress>(&progress);
        });
    }
    // The body runs before the members are destroyed, so the document lets go of the provider and
    // the view while both still exist, and only then gives up its reference.
    ~Album()
    {
        document->SetContentProvider(nullptr);
        document->GetFlipdoc()->RemoveView(&view);
        document->Release();
    }

    // Called once an album is open; from then on pageFiles and GetMainContent see the album's
    // pages. Tests that look only at package items leave it out.
    void attach() { document->SetContentProvider(provider.get()); }
    void detach() { document->SetContentProvider(nullptr); }
    CFlipdoc* flipdoc() const { return document->GetFlipdoc(); }
    // Needs an open or created album: before that getOpfFile returns null, as beforeAnyAlbum
    // checks.
    bool modified() const { return provider->getOpfFile()->IsModified(); }
    void setModified() { provider->getOpfFile()->SetModified(true); }

    // Lists the package items as the provider holds them, covers and blank entries included, so an
    // album with two pictures gives seven entries in folderAlbum where pageFiles gives two.
    QStringList itemHrefs() const
    {
        QStringList hrefs;
        for (int i = 0; i < provider->Count(); ++i) {
            // GetItem wants somewhere to put a proxy; only the returned page is used here.
            IContentProxy* proxy = nullptr;
            hrefs << provider->GetItem(i, proxy)->getHref();
        }
        return hrefs;
    }

    // The file of every ordinary page, in book order.
    QStringList pageFiles() const
    {
        QStringList files;
        // Works on the attached document rather than on the package, so it shows the full paths
        // the provider resolved.
        IContent* main = document->GetMainContent();
        for (int i = 0; i < main->GetContentCount(); ++i) {
            auto* url = dynamic_cast<IContentUrl*>(main->GetContent(i)->AsObject());
            // A page that has no URL still gets an empty entry, which keeps the list positions
            // equal to the page positions and makes a comparison fail visibly.
            files << (url != nullptr ? url->getUrl() : QString());
        }
        return files;
    }
};

// Returns the full path, or an empty string when writing failed, so callers can check the result
// with isEmpty. The name may hold subfolders, such as "sub/b.jpg", and many callers name folders
// that do not exist yet, so writeFile has to create them.
QString fileIn(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    return TestSupport::writeFile(path, bytes) ? path : QString();
}

// For checks on the package text; comparisons of exact bytes use readFile instead.
QString readText(const QString& path)
{
    return QString::fromUtf8(readFile(path));
}

// A picture page that writeAlbum puts in a package: the file it shows and,
// when not empty, its own background picture.
struct PackagePage
{
    // Stored as given: a relative name, or a full path when the test wants to see how a save
    // rewrites it.
    QString href;
    QString background;
};

// Writes a package of picture pages between a front and a back cover with
// the package writer, as a saved album looks on disk.
bool writeAlbum(const QString& path, const QList<PackagePage>& pages)
{
    // Declared before the writer, which only points to it, so the book outlives the writer.
    CopfBook book;
    CopfFile writer;
    writer.m_Book = &book;
    // Pages come out in the order of the calls. Tests rely on this when they address the covers as
    // page 0 and as the last page, for example 0 and 3 in a package with two pictures.
    const auto add = [&book](const QString& href, const QString& type, const QString& background) {
        CopfPage* page = book.newOpfPage(-1);
        page->m_Attributes[QStringLiteral("href")].m_Value = href;
        page->m_Attributes[QStringLiteral("media-type")].m_Value = type;
        if (!background.isEmpty()) {
            // The picture goes into the book's resources and the page keeps what setResource
            // returns, while the attribute gets just the "texture:" prefix. openResolvesReferences
            // shows that the picture comes back from this pair after a save.
            page->m_ResourceFile = book.setResource(QStringLiteral(""), background, kResource);
            page->m_Attributes[QStringLiteral("page_background")].m_Value = QStringLiteral("texture:");
        }
    };
    // The covers show no file of their own, so a raw reader can tell them from picture pages by
    // their href, as ownFilesStoredRelative does.
    add(QStringLiteral(""), kPtkMediaType, QString());
    for (const PackagePage& page : pages)
        add(page.href, kPtkMediaType, page.background);
    add(QStringLiteral(""), kPtkMediaType, QString());
    // The result is the writer's own success flag, which callers check before they open the
    // package.
    return writer.SaveToOpf(path);
}

// The built-in pictures are expected below the working directory, so the tests have to be started
// where "System" and "Template" can be found. The trailing slash lets callers append names
// directly.
QString resourceFolder()
{
    return QDir::currentPath() + QLatin1Char('/');
}

} // namespace

// The package content provider: opening album files and folders, new
// albums, and saving with and without the companion folder.
class TstContentProvider : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Empties the registry before the built-in kinds go in, so a test sees those kinds alone
        // and the earlier list stays untouched for cleanup.
        m_SavedRegistry = std::exchange(CContent::PageFactories, {});
        TestSupport::registerBuiltInPageKinds();
        // Qt Test calls init for each data row too, so rows of one test do not find each other's
        // files.
        m_Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Dir->isValid());
        // The prompter is shared by the tests, and several of them count its calls from zero.
        TestSupport::prompter().reset();
    }

    void cleanup()
    {
        // The test's own registrations are taken down first; the list saved by init comes back
        // only after that.
        UnRegisterPageFactory();
        CContent::PageFactories = m_SavedRegistry;
        // Destroying the QTemporaryDir deletes the folder with everything the test wrote.
        m_Dir.reset();
        // A new album without a companion cover names a page in this folder, so leftovers here
        // could reach the next test. The folder is deleted whole, so homeFolder must point to a
        // home made for the tests.
        QDir(TestSupport::homeFolder() + QStringLiteral("/Documents")).removeRecursively();
    }

    // Pins down what a provider answers when it has neither a package nor an attachment: counts
    // are zero and pointers null.
    void beforeAnyAlbum()
    {
        Album album;
        CopfFileCP& provider = *album.provider;
        IContentProxy* proxy = nullptr;
        QCOMPARE(provider.Count(), 0);
        // An index beyond the count gives null.
        QCOMPARE(provider.GetItem(0, proxy), nullptr);
        QCOMPARE(provider.getOpfFile(), nullptr);
        QCOMPARE(provider.getBasePath(), QString());
        QCOMPARE(provider.AddListener(album.document), 1);
        QVERIFY(provider.ContentsAreReady());
        QVERIFY(!provider.BeingDestroyed());
        // The provider's own list is separate from CContent::PageFactories: init has already
        // registered the built-in kinds there, yet this one is empty.
        QVERIFY(provider.PageFactories()->isEmpty());
        QVERIFY(provider.Supported(QStringLiteral("IContentProvider")));
    }

    // A new album saved links only: the five items with the built-in cover
    // pictures, written as the package of a new album, and saved.
    void newAlbumSavedLinksOnly()
    {
        Album album;
        const QString path = m_Dir->filePath(QStringLiteral("Trip.opf"));
        album.provider->CreateOpfFile(path);
        album.attach();
        // Set by hand so that the later check shows the save clearing the flag, not merely finding
        // it clear.
        album.setModified();

        QVERIFY(album.provider->SaveOpfFile(path, false));
        QVERIFY(!album.modified());
        // Still the initial -1, so the progress factory was not called: a save of links copies
        // nothing and announces nothing.
        QCOMPARE(album.progress.files, -1);
        QVERIFY(!QFileInfo::exists(m_Dir->filePath(QStringLiteral("Trip_opf_files"))));

        const QString text = readText(path);
        // The ids run from item0 to item4, with the covers at both ends; the check for item5 below
        // shows that no further item follows.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(text.contains(QStringLiteral("id = \"item%1\"").arg(i)), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("id = \"item5\"")));
        // The built-in pictures are written with their full path, as they lie outside the album's
        // folder.
        QVERIFY2(text.contains(QStringLiteral(R"(<item id = "resource0_0_0" href = "%1System/FrontCover.jpg")")
                                   .arg(resourceFolder())),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(R"(<item id = "resource4_0_0" href = "%1System/BackCover.jpg")")
                                   .arg(resourceFolder())),
                 qPrintable(text));
        // The cover's background refers to its resource by id, so the id here has to match the one
        // in the item element above. The front cover is a right-hand page and the back cover a
        // left-hand one.
        QVERIFY2(text.contains(QStringLiteral(R"(<itemref idref = "item0" index = "no" page_background = )"
                                              R"("texture:resource0_0_0" pageside = "right" />)")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(R"(<itemref idref = "item4" index = "no" page_background = )"
                                              R"("texture:resource4_0_0" pageside = "left" />)")),
                 qPrintable(text));
    }

    void newAlbumCoverPage_data()
    {
        QTest::addColumn<QString>("albumName");
        QTest::addColumn<bool>("coverInCompanion");
        QTest::newRow("companion cover") << "Trip.opf" << true;
        QTest::newRow("no companion cover") << "Trip.opf" << false;
        // Only the last suffix is dropped: "My.Trip.opf" belongs to "My.Trip_opf_files", not to
        // "My_opf_files".
        QTest::newRow("two dots") << "My.Trip.opf" << true;
    }

    void newAlbumCoverPage()
    {
        QFETCH(QString, albumName);
        QFETCH(bool, coverInCompanion);
        // completeBaseName cuts at the last dot, where baseName would cut at the first and fail
        // the row with two dots.
        const QString companion = m_Dir->filePath(QFileInfo(albumName).completeBaseName() + "_opf_files");
        // The cover page has to be on disk before CreateOpfFile runs, because that call picks
        // between the companion folder and the user's Documents.
        if (coverInCompanion)
            QVERIFY(!fileIn(companion, QStringLiteral("_fdname.ptk"), "<PTK>").isEmpty());

        Album album;
        album.provider->CreateOpfFile(m_Dir->filePath(albumName));
        const QString expected = coverInCompanion
                                     ? companion + QStringLiteral("/_fdname.ptk")
                                     : TestSupport::homeFolder() + QStringLiteral("/Documents/_fdname.ptk");
        // Only the front cover item names a page file; the other four items start without one.
        QCOMPARE(album.itemHrefs(), QStringList({expected, "", "", "", ""}));
    }

    // The default cover look decides between a picture and a colour.
    void defaultCoverLook()
    {
        // Holds a set only when the process has none yet. Otherwise the existing one is borrowed
        // and just the one value is taken out again.
        std::unique_ptr<CMacAttributeSet> ownSet;
        CMacAttributeSet* set = s_DefaultAttributeSet;
        if (set == nullptr) {
            ownSet = std::make_unique<CMacAttributeSet>();
            set = s_DefaultAttributeSet = ownSet.get();
        }
        const QString back = fileIn(m_Dir->path(), QStringLiteral("back.jpg"), "B");
        // The two covers get different looks in one value: the back names a picture that exists,
        // while the front is to come out as the colour number.
        set->setValue(QStringLiteral("book_cover"),
                    new CMacBookCover(QString(""), back, false, false, -16777216, 2));

        Album album;
        album.provider->CreateOpfFile(m_Dir->filePath(QStringLiteral("Trip.opf")));
        // Put back before the first check, because a failing QCOMPARE leaves the function at once.
        // The look has already been used by CreateOpfFile, so the checks below do not need it.
        set->Remove(QStringLiteral("book_cover"));
        // The local set dies with this function, so the global pointer must not keep its address.
        if (ownSet)
            s_DefaultAttributeSet = nullptr;

        IContentProxy* proxy = nullptr;
        IOpfPage* front = album.provider->GetItem(0, proxy);
        IOpfPage* backCover = album.provider->GetItem(4, proxy);
        QCOMPARE(front->getAttribute(QStringLiteral("page_background"))->m_Value, QStringLiteral("color:-16777216"));
        QCOMPARE(front->getResourceFile(), QString(""));
        // The attribute carries the resource id, while the path of the picture is kept separately
        // in the page's resource file.
        QCOMPARE(backCover->getAttribute(QStringLiteral("page_background"))->m_Value,
                 QStringLiteral("texture:resource4_0_0"));
        QCOMPARE(backCover->getResourceFile(), back);
    }

    // A folder opens as its pictures in name order; once its package has
    // been saved, the package is opened instead of the pictures.
    void folderAlbum()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("pictures"));
        // The spellings matter: "b.jpg" and "A.PNG" are taken as pictures, while "c.Jpg", "d.jpeg"
        // and "Notes.txt" are expected to be passed over.
        for (const char* name : {"b.jpg", "A.PNG", "c.Jpg", "d.jpeg", "Notes.txt"})
            QVERIFY(!fileIn(folder, QString::fromLatin1(name), "x").isEmpty());
        // A folder album uses the name "brvdo" for its package, so its companion folder is
        // "brvdo_opf_files".
        const QString cover = fileIn(folder + QStringLiteral("/brvdo_opf_files"), QStringLiteral("_fdname.ptk"), "p");

        Album album;
        // OpenFolder answers 1 on success. The folder is given with a trailing slash here and
        // without one further down; both must lead to the same album.
        QCOMPARE(album.provider->OpenFolder(folder + QLatin1Char('/')), 1);
        QCOMPARE(album.provider->getBasePath(), folder + QLatin1Char('/'));
        // The pictures are held by bare name and the cover page by full path. Two blank items
        // stand on each side of the pictures, so the back cover is item 6.
        QCOMPARE(album.itemHrefs(), QStringList({cover, "", "", "A.PNG", "b.jpg", "", ""}));
        IContentProxy* proxy = nullptr;
        // The number in the resource id is not the item's position: item 6 carries resource5_0_0.
        QCOMPARE(album.provider->GetItem(6, proxy)->getAttribute(QStringLiteral("page_background"))->m_Value,
                 QStringLiteral("texture:resource5_0_0"));

        album.attach();
        // Through the document the bare names have become full paths, and neither the covers nor
        // the blank items appear among the pages.
        QCOMPARE(album.pageFiles(), QStringList({folder + "/A.PNG", folder + "/b.jpg"}));
        const QString package = folder + QStringLiteral("/brvdo.opf");
        QVERIFY(album.provider->Save(package));
        const QString text = readText(package);
        // The cover page was held by its full path before the save; inside the album's own folder
        // it is stored relative to the package.
        QVERIFY2(text.contains(QStringLiteral(R"(href = "brvdo_opf_files/_fdname.ptk")")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(R"(href = "b.jpg")")), qPrintable(text));

        // Added after the save as a probe: if the folder were scanned again, "e.jpg" would turn up
        // as a third page in the reopened album.
        QVERIFY(!fileIn(folder, QStringLiteral("e.jpg"), "x").isEmpty());
        Album reopened;
        QCOMPARE(reopened.provider->OpenFolder(folder), 1);
        reopened.attach();
        QCOMPARE(reopened.pageFiles(), QStringList({folder + "/A.PNG", folder + "/b.jpg"}));
    }

    // Open, change, save, reopen: the saved album comes back as it was left.
    void endToEnd()
    {
        const QString pictures = m_Dir->filePath(QStringLiteral("pictures"));
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            QVERIFY(!fileIn(pictures, QString::fromLatin1(name), "x").isEmpty());
        const QString settings = m_Dir->filePath(QStringLiteral("settings"));
        const QString music = fileIn(settings, QStringLiteral("tune.mp3"), "m");
        const QString paper = fileIn(settings, QStringLiteral("paper.jpg"), "p");

        Album album;
        QCOMPARE(album.provider->OpenFolder(pictures), 1);
        album.attach();
        IContent* main = album.document->GetMainContent();
        // Takes out "b.jpg", the middle one of three, so "c.jpg" moves to position 1 and is the
        // page that becomes a centrefold on the next line.
        album.document->Guarded_RemoveContent(0, main, main->GetContent(1));
        CContent::FromInterface(main->GetContent(1))->setCenterfold(true);
        album.flipdoc()->m_BookBackgnd->m_PicturePath = paper;
        // The music list is filled together with this flag, so that the saved album has background
        // music to bring back.
        album.flipdoc()->m_Miscellaneous->m_BackgroundMusic = true;
        album.flipdoc()->m_Miscellaneous->m_MusicFiles = {music};
        album.flipdoc()->m_FlipSpeed = 33;
        // The settings above are plain field writes, so the flag is set explicitly and gives the
        // save something to clear.
        album.setModified();

        const QString path = m_Dir->filePath(QStringLiteral("Trip.opf"));
        QVERIFY(album.provider->SaveOpfFile(path, false));
        QVERIFY(!album.modified());

        Album reopened;
        QVERIFY(reopened.provider->OpenOpfFile(path));
        reopened.attach();
        // The base path now follows the new package and no longer the picture folder, yet the
        // pages below still resolve to the pictures.
        QCOMPARE(reopened.provider->getBasePath(), m_Dir->path() + QLatin1Char('/'));
        QCOMPARE(reopened.pageFiles(), QStringList({pictures + "/a.jpg", pictures + "/c.jpg"}));
        IContent* reopenedMain = reopened.document->GetMainContent();
        // Both pages are checked, so a flag written to the wrong page would show as well as a lost
        // one.
        QVERIFY(!reopenedMain->GetContent(0)->getCenterfold());
        QVERIFY(reopenedMain->GetContent(1)->getCenterfold());
        QCOMPARE(reopened.flipdoc()->m_BookBackgnd->m_PicturePath, paper);
        QCOMPARE(reopened.flipdoc()->m_Miscellaneous->m_MusicFiles, QStringList({music}));
        QCOMPARE(reopened.flipdoc()->m_FlipSpeed, 33);
        // Loading pages and settings from a package must not count as a change by the user.
        QVERIFY(!reopened.modified());
    }

    // Opening resolves the package's references against its folder and
    // puts the built-in pictures in place of missing backgrounds.
    void openResolvesReferences()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("album"));
        // "bg.jpg" and "p1.jpg" exist, while "p2.jpg", "gone.jpg" and "lost.jpg" are never
        // written, so both outcomes are met in one package.
        const QString shared = fileIn(folder, QStringLiteral("bg.jpg"), "b");
        QVERIFY(!fileIn(folder, QStringLiteral("p1.jpg"), "1").isEmpty());
        const QString path = folder + QStringLiteral("/Trip.opf");
        QVERIFY(writeAlbum(path, {{QStringLiteral("p1.jpg"), QStringLiteral("bg.jpg")},
                                  {QStringLiteral("p2.jpg"), QStringLiteral("gone.jpg")}}));
        // The covers' backgrounds name missing pictures.
        {
            // writeAlbum gives the covers no background, so the package is parsed, changed and
            // written again with the plain reader and writer. The block ends their life before the
            // provider opens the file.
            CopfBook book;
            CopfFile file;
            file.m_Book = &book;
            QVERIFY(file.Parse(path));
            // Two pictures between two covers make four pages, so the covers are 0 and 3.
            for (int i : {0, 3}) {
                CopfPage* cover = book.m_Pages.at(i);
                cover->m_ResourceFile = book.setResource(QStringLiteral(""), QStringLiteral("lost.jpg"), kResource);
                cover->m_Attributes[QStringLiteral("page_background")].m_Value = QStringLiteral("texture:");
            }
            QVERIFY(file.SaveToOpf(path));
        }

        Album album;
        QVERIFY(album.provider->OpenOpfFile(path));
        QCOMPARE(album.provider->getBasePath(), folder + QLatin1Char('/'));
        QStringList backgrounds;
        for (int i = 0; i < album.provider->Count(); ++i) {
            IContentProxy* proxy = nullptr;
            backgrounds << album.provider->GetItem(i, proxy)->getResourceFile();
        }
        // Only the covers fall back to the built-in pictures. The ordinary page keeps "gone.jpg"
        // exactly as stored, and the existing "bg.jpg" becomes a full path.
        QCOMPARE(backgrounds, QStringList({resourceFolder() + "System/FrontCover.jpg", shared, "gone.jpg",
                                           resourceFolder() + "System/BackCover.jpg"}));
    }

    // An album made with another copy of the program names that copy's
    // cover theme and textures: they are found in this program's folder by
    // their path below "System" or "Template", and a path that climbs out of
    // those folders is not followed (the cover it names gets the default).
    void openFindsTheProgramFilesOfAnotherCopy()
    {
        const QString old = QStringLiteral("/opt/old-prefix/share/brevado/");
        // If this folder existed, its files could be found directly and the search in the current
        // program folder would not be tested.
        QVERIFY(!QFileInfo::exists(old));
        const QString outside = fileIn(m_Dir->filePath(QStringLiteral("elsewhere")), QStringLiteral("cb.jpg"), "o");
        // Builds a path that starts below the old "System" and then steps up with ".." until it
        // reaches the picture in the temporary folder when it is applied to the current program
        // folder.
        const QString climbing = old + QStringLiteral("System/")
                                 + QDir(resourceFolder() + QStringLiteral("System")).relativeFilePath(outside);
        // The 7 is the length of "System/", so mid leaves just the climbing part. The check proves
        // that following the path would reach a real file, so the default cover below is due to
        // the climb and not to a picture that is absent.
        QVERIFY(QFileInfo::exists(resourceFolder() + QStringLiteral("System/") + climbing.mid(old.size() + 7)));

        const QString folder = m_Dir->filePath(QStringLiteral("album"));
        QVERIFY(!fileIn(folder, QStringLiteral("p1.jpg"), "1").isEmpty());
        const QString path = folder + QStringLiteral("/Trip.opf");
        QVERIFY(writeAlbum(path, {{QStringLiteral("p1.jpg"), old + QStringLiteral("Template/Theme/Linen.jpg")}}));
        {
            CopfBook book;
            CopfFile file;
            file.m_Book = &book;
            QVERIFY(file.Parse(path));
            // With one picture the covers are pages 0 and 2: the front names a texture that the
            // current program has too, the back the climbing path.
            const QList<QPair<int, QString>> covers{{0, old + QStringLiteral("Template/cfBeige.jpg")}, {2, climbing}};
            for (const auto& [page, picture] : covers) {
                CopfPage* cover = book.m_Pages.at(page);
                cover->m_ResourceFile = book.setResource(QStringLiteral(""), picture, kResource);
                cover->m_Attributes[QStringLiteral("page_background")].m_Value = QStringLiteral("texture:");
            }
            // This is the background of the whole book, not of one page. It holds the path itself
            // after "texture: " instead of going through a resource.
            book.setAttribute(QStringLiteral("page_background"),
                              QStringLiteral("texture: ") + old + QStringLiteral("Template/Theme/Slate.jpg"));
            QVERIFY(file.SaveToOpf(path));
        }

        Album album;
        QVERIFY(album.provider->OpenOpfFile(path));
        QStringList backgrounds;
        for (int i = 0; i < album.provider->Count(); ++i) {
            IContentProxy* proxy = nullptr;
            backgrounds << album.provider->GetItem(i, proxy)->getResourceFile();
        }
        // The old prefix is gone from both textures, with the part from "Template" onwards kept,
        // and the back cover has its built-in picture.
        QCOMPARE(backgrounds, QStringList({resourceFolder() + "Template/cfBeige.jpg",
                                           resourceFolder() + "Template/Theme/Linen.jpg",
                                           resourceFolder() + "System/BackCover.jpg"}));
        // The book-wide background goes through the same search, but it arrives in the document's
        // settings rather than in an item.
        QCOMPARE(album.flipdoc()->m_PageBackgnd->m_PicturePath, resourceFolder() + "Template/Theme/Slate.jpg");
    }

    // A package that cannot be read leaves the open album as it was.
    void failedOpenChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Whether the user hears about the failure: a file that does not exist fails quietly, one
        // that does not parse brings a message.
        QTest::addColumn<bool>("told");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("malformed") << QByteArray("<package><metadata>") << true;
    }

    void failedOpenChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, told);
        const QString folder = m_Dir->filePath(QStringLiteral("pictures"));
        QVERIFY(!fileIn(folder, QStringLiteral("a.jpg"), "x").isEmpty());
        Album album;
        QCOMPARE(album.provider->OpenFolder(folder), 1);
        // A value the test can recognise: if the failed open had already reset or loaded settings,
        // 42 would be gone.
        album.flipdoc()->m_FlipSpeed = 42;
        // Kept as a pointer, so the check below tells the same package object from an equal new
        // one.
        COpfFile* package = album.provider->getOpfFile();
        const QStringList items = album.itemHrefs();

        const QString bad = m_Dir->filePath(QStringLiteral("other/bad.opf"));
        // In the "missing" row the content is empty and nothing is written, so the open meets a
        // path without a file.
        if (!content.isEmpty())
            QVERIFY(!fileIn(m_Dir->filePath(QStringLiteral("other")), QStringLiteral("bad.opf"), content).isEmpty());
        QVERIFY(!album.provider->OpenOpfFile(bad));
        QCOMPARE(album.provider->getOpfFile(), package);
        QCOMPARE(album.itemHrefs(), items);
        QCOMPARE(album.provider->getBasePath(), folder + QLatin1Char('/'));
        QCOMPARE(album.flipdoc()->m_FlipSpeed, 42);
        QCOMPARE(TestSupport::prompter().calls().size(), told ? 1 : 0);
        if (told)
            QCOMPARE(TestSupport::prompter().lastCall().text, QStringLiteral("Parsing error for file %1").arg(bad));
    }

    // Every save without copying stores the files inside the album's own
    // folder (its companion folder, or the whole folder of a folder album's
    // package) relative to the album, at any depth, and any other file by
    // its full path: saved again, the package keeps its bytes, and a copy of
    // the album's folder opens on its own files.
    void ownFilesStoredRelative_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<bool>("folderSave");
        QTest::addColumn<QStringList>("pages");  // relative to the album's folder
        QTest::addColumn<QStringList>("stored"); // as the package stores them; "*": the full path
        // The first two lie in the companion folder, one of them deeper down; "beside.jpg" is next
        // to the package but not in that folder, so it counts as a file from elsewhere.
        const QStringList book = {"Trip_opf_files/page.ptk", "Trip_opf_files/sub/b.jpg", "beside.jpg",
                                  "../outside/o.jpg"};
        QTest::newRow("a book") << "Trip.opf" << false << book
                                << QStringList{book[0], book[1], "*", "*"};
        // For a package named "brvdo.opf" the whole folder belongs to the album, so "a.jpg" right
        // beside it is stored relative, unlike "beside.jpg" in the row above.
        const QStringList folder = {"a.jpg", "sub/b.jpg", "brvdo_opf_files/page.ptk", "../outside/o.jpg"};
        const QStringList folderStored = {folder[0], folder[1], folder[2], "*"};
        // The file name decides what belongs to the album, not the kind of save: SaveOpfFile here
        // and Save in the next row must store the same hrefs.
        QTest::newRow("a folder album's package saved as a book") << "brvdo.opf" << false << folder << folderStored;
        QTest::newRow("a folder album saved") << "brvdo.opf" << true << folder << folderStored;
    }

    void ownFilesStoredRelative()
    {
        QFETCH(QString, package);
        QFETCH(bool, folderSave);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, stored);
        const QString folder = m_Dir->filePath(QStringLiteral("album"));
        const QString own = package == QLatin1String("Trip.opf") ? QStringLiteral("Trip_opf_files")
                                                                 : QStringLiteral("brvdo_opf_files");
        QStringList files;
        // cleanPath folds the ".." of "../outside/o.jpg", so the list holds the plain full paths
        // that the album reports later. Each file contains its own name.
        for (const QString& page : pages)
            files << QDir::cleanPath(fileIn(folder, page, page.toUtf8()));
        const QString paper = fileIn(folder, own + QStringLiteral("/deep/paper.jpg"), "paper");
        const QString tune = fileIn(folder, own + QStringLiteral("/tune.mp3"), "tune");
        const QString path = folder + QLatin1Char('/') + package;
        // The package is first written with full paths throughout, so a relative href found after
        // the save was made by that save.
        QList<PackagePage> written;
        for (const QString& file : files)
            written << PackagePage{file, QString()};
        QVERIFY(writeAlbum(path, written));

        // Hides the two ways to open behind one answer: OpenFolder takes the folder of the package
        // and returns 1, OpenOpfFile takes the package itself. The provider is attached in either
        // case, so the settings can be changed right after it.
        const auto open = [folderSave](Album& album, const QString& at) {
            const bool opened = folderSave ? album.provider->OpenFolder(QFileInfo(at).path()) == 1
                                           : album.provider->OpenOpfFile(at);
            album.attach();
            return opened;
        };
        const auto save = [folderSave](Album& album, const QString& at) {
            return folderSave ? album.provider->Save(at) : album.provider->SaveOpfFile(at, false);
        };
        Album album;
        QVERIFY(open(album, path));
        album.flipdoc()->m_BookBackgnd->m_PicturePath = paper;
        album.flipdoc()->m_Miscellaneous->m_BackgroundMusic = true;
        album.flipdoc()->m_Miscellaneous->m_MusicFiles = {tune};
        QVERIFY(save(album, path));
        // The second save starts from an album that has just been saved. Equal bytes mean that the
        // first one left nothing in memory that alters how paths are written.
        const QByteArray first = readFile(path);
        QVERIFY(save(album, path));
        QCOMPARE(readFile(path), first);
        // The open album keeps its full paths.
        QCOMPARE(album.pageFiles(), files);
        QCOMPARE(album.flipdoc()->m_BookBackgnd->m_PicturePath, paper);

        // Parsed without the provider, because that would resolve the references to full paths and
        // hide how they are stored.
        CopfBook book;
        CopfFile reader;
        reader.m_Book = &book;
        QVERIFY(reader.Parse(path));
        QStringList hrefs;
        for (CopfPage* page : std::as_const(book.m_Pages)) {
            // Skips the covers, whose href is empty, so the list lines up with the pages of the
            // data row.
            if (!page->getHref().isEmpty())
                hrefs << page->getHref();
        }
        // The "*" could not be filled in by the data function, since the temporary folder is only
        // known once init has run for the row.
        for (qsizetype i = 0; i < stored.size(); ++i) {
            if (stored[i] == QLatin1String("*"))
                stored[i] = files[i];
        }
        QCOMPARE(hrefs, stored);
        const QString text = QString::fromUtf8(first);
        // A search for the relative name alone would also match inside a full path, so the full
        // form is ruled out as well.
        for (const QString& setting : {own + QStringLiteral("/deep/paper.jpg"), own + QStringLiteral("/tune.mp3")})
            QVERIFY2(text.contains(setting) && !text.contains(folder + QLatin1Char('/') + setting), qPrintable(text));

        // The copy of the folder is an album of its own files; the files
        // outside stay the ones it names.
        const QString copied = m_Dir->filePath(QStringLiteral("copy"));
        // Copies just the album's folder; the file in "../outside" stays where it was.
        QVERIFY(TestSupport::copyTree(folder, copied));
        Album copy;
        QVERIFY(open(copy, copied + QLatin1Char('/') + package));
        QStringList expected;
        // An entry equal to the full path marks a file from elsewhere, which the copy still takes
        // from its old place. The rest must now lie below "copy" and not in the first folder.
        for (qsizetype i = 0; i < files.size(); ++i)
            expected << (stored[i] == files[i] ? files[i] : copied + QLatin1Char('/') + stored[i]);
        QCOMPARE(copy.pageFiles(), expected);
        QCOMPARE(copy.flipdoc()->m_BookBackgnd->m_PicturePath,
                 copied + QStringLiteral("/%1/deep/paper.jpg").arg(own));
        QCOMPARE(copy.flipdoc()->m_Miscellaneous->m_MusicFiles,
                 QStringList{copied + QStringLiteral("/%1/tune.mp3").arg(own)});
    }

    // Saving with copying gathers the album's files into the companion
    // folder, keeps same-named files from different folders apart, and
    // leaves the open album on its own files.
    void copyingSave()
    {
        const QString x = m_Dir->filePath(QStringLiteral("x"));
        const QString y = m_Dir->filePath(QStringLiteral("y"));
        // The same name with different content in two folders, so one copy cannot serve for both.
        const QString beachX = fileIn(x, QStringLiteral("beach.jpg"), "beach in x");
        const QString beachY = fileIn(y, QStringLiteral("beach.jpg"), "beach in y");
        const QString texture = fileIn(y, QStringLiteral("tex.png"), "texture");
        const QString tune = fileIn(x, QStringLiteral("tune.mp3"), "music");
        const QString paper = fileIn(y, QStringLiteral("paper.jpg"), "paper");
        const QString source = m_Dir->filePath(QStringLiteral("source/album.opf"));
        QDir().mkpath(QFileInfo(source).path());
        // Both pages use one texture, which must be copied and listed once.
        QVERIFY(writeAlbum(source, {{beachX, texture}, {beachY, texture}}));

        Album album;
        QVERIFY(album.provider->OpenOpfFile(source));
        album.attach();
        album.flipdoc()->m_BookBackgnd->m_PicturePath = paper;
        album.flipdoc()->m_Miscellaneous->m_BackgroundMusic = true;
        album.flipdoc()->m_Miscellaneous->m_MusicFiles = {tune};
        album.setModified();

        const QString path = m_Dir->filePath(QStringLiteral("out/Summer.trip.opf"));
        // The save does not make the album's own folder, as failedSaveKeepsModified shows, so the
        // test does. The companion folder inside it is left to the save.
        QDir().mkpath(QFileInfo(path).path());
        QVERIFY(album.provider->SaveOpfFile(path, true));
        QVERIFY(!album.modified());
        QCOMPARE(TestSupport::prompter().calls().size(), 0);

        const QString companion = m_Dir->filePath(QStringLiteral("out/Summer.trip_opf_files/"));
        QCOMPARE(readFile(companion + "beach.jpg"), QByteArray("beach in x"));
        // The first "beach.jpg" keeps its name and the second takes the next free one,
        // "beach_2.jpg". The content tells which source went where.
        QCOMPARE(readFile(companion + "beach_2.jpg"), QByteArray("beach in y"));
        QCOMPARE(readFile(companion + "tune.mp3"), QByteArray("music"));
        QCOMPARE(readFile(companion + "paper.jpg"), QByteArray("paper"));
        QCOMPARE(readFile(companion + "tex.png"), QByteArray("texture"));
        const QString text = readText(path);
        // The closing quote in the pattern ties the match to the end of the reference, so a longer
        // name that begins alike does not pass.
        for (const char* reference : {"beach.jpg", "beach_2.jpg", "tune.mp3", "paper.jpg", "tex.png"})
            QVERIFY2(text.contains(QStringLiteral("Summer.trip_opf_files/%1\"").arg(QLatin1String(reference))),
                     qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Summer.trip_opf_files/tex.png")), 1);

        // The progress counted every file it handled and named the target.
        QCOMPARE(album.progress.destination, QStringLiteral("out"));
        // One step for each announced file, and in the end the bytes done equal the bytes
        // announced, so a bar driven by these numbers would end full.
        QCOMPARE(album.progress.steps.size(), album.progress.files);
        QCOMPARE(album.progress.lastBytes, album.progress.bytes);
        QVERIFY(album.progress.names.contains(QStringLiteral("tune.mp3")));

        // The open album still refers to its own files.
        QCOMPARE(album.flipdoc()->m_BookBackgnd->m_PicturePath, paper);
        QCOMPARE(album.flipdoc()->m_Miscellaneous->m_MusicFiles, QStringList({tune}));
        QCOMPARE(album.pageFiles(), QStringList({beachX, beachY}));

        // The saved album opens on the copies; saving it again in place adds
        // no copies.
        Album copy;
        QVERIFY(copy.provider->OpenOpfFile(path));
        copy.attach();
        QCOMPARE(copy.pageFiles(), QStringList({companion + "beach.jpg", companion + "beach_2.jpg"}));
        QCOMPARE(copy.flipdoc()->m_BookBackgnd->m_PicturePath, companion + "paper.jpg");
        // The list of names before the second save. That save finds its sources already in the
        // companion folder, so a "beach_3.jpg" or a second "tex.png" would show up here.
        const QStringList gathered = QDir(companion).entryList(QDir::Files);
        QVERIFY(copy.provider->SaveOpfFile(path, true));
        QCOMPARE(QDir(companion).entryList(QDir::Files), gathered);
        QCOMPARE(readText(path), text);
    }

    // Stop while files are copied: no package, the album stays modified and
    // keeps its own files.
    void stopDuringCopies_data()
    {
        QTest::addColumn<int>("stopAt");
        // The log counts files from 1. Music is handled first, so stopping at 1 falls there;
        // stopping at 3 falls among the pages.
        QTest::newRow("during the music") << 1;
        QTest::newRow("during the pages") << 3;
    }

    void stopDuringCopies()
    {
        QFETCH(int, stopAt);
        const QString x = m_Dir->filePath(QStringLiteral("x"));
        const QString tune = fileIn(x, QStringLiteral("tune.mp3"), "music");
        const QString paper = fileIn(x, QStringLiteral("paper.jpg"), "paper");
        const QString source = x + QStringLiteral("/album.opf");
        QVERIFY(writeAlbum(source, {{fileIn(x, QStringLiteral("a.jpg"), "a"), QString()},
                                    {fileIn(x, QStringLiteral("b.jpg"), "b"), QString()}}));
        Album album;
        QVERIFY(album.provider->OpenOpfFile(source));
        album.attach();
        album.flipdoc()->m_BookBackgnd->m_PicturePath = paper;
        album.flipdoc()->m_Miscellaneous->m_MusicFiles = {tune};
        album.setModified();
        // Set before the save, as the progress reads it through the log, and the factory leaves it
        // alone when it fills in the totals.
        album.progress.stopAt = stopAt;

        const QString path = m_Dir->filePath(QStringLiteral("Trip.opf"));
        QVERIFY(!album.provider->SaveOpfFile(path, true));
        // The package is absent after the stop, so no album is left that refers to copies which
        // were not made.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(album.modified());
        // The stop is noticed right after the step that triggers it: no further file is reported.
        QCOMPARE(album.progress.steps.size(), stopAt);
        // The settings hold their source paths after a save that broke off, not only after one
        // that finished.
        QCOMPARE(album.flipdoc()->m_BookBackgnd->m_PicturePath, paper);
        QCOMPARE(album.flipdoc()->m_Miscellaneous->m_MusicFiles, QStringList({tune}));
    }

    // Files that cannot be gathered keep their own paths in the package and
    // are listed to the user: missing files, files that are not pictures,
    // pages or music, and everything when the companion folder cannot be made.
    void filesNotGathered_data()
    {
        QTest::addColumn<QString>("musicName");
        QTest::addColumn<bool>("blockFolder");
        // Each row fails for its own reason: "gone.mp3" is not on disk, "secret.key" exists but is
        // of another kind, "folder.mp3" has a fitting name but is a directory, and in the last row
        // a good file has nowhere to go.
        QTest::newRow("missing file") << "gone.mp3" << false;
        QTest::newRow("not an album file") << "secret.key" << false;
        QTest::newRow("folder named like a picture") << "folder.mp3" << false;
        QTest::newRow("companion folder blocked") << "tune.mp3" << true;
    }

    void filesNotGathered()
    {
        QFETCH(QString, musicName);
        QFETCH(bool, blockFolder);
        const QString x = m_Dir->filePath(QStringLiteral("x"));
        QVERIFY(!fileIn(x, QStringLiteral("tune.mp3"), "m").isEmpty());
        QVERIFY(!fileIn(x, QStringLiteral("secret.key"), "k").isEmpty());
        QVERIFY(QDir().mkpath(x + QStringLiteral("/folder.mp3")));
        const QString music = x + QLatin1Char('/') + musicName;
        const QString source = x + QStringLiteral("/album.opf");
        QVERIFY(writeAlbum(source, {{fileIn(x, QStringLiteral("a.jpg"), "a"), QString()}}));
        // A plain file with the companion folder's name keeps the folder from being made.
        if (blockFolder)
            QVERIFY(!fileIn(m_Dir->path(), QStringLiteral("Trip_opf_files"), "in the way").isEmpty());

        Album album;
        QVERIFY(album.provider->OpenOpfFile(source));
        album.attach();
        album.flipdoc()->m_Miscellaneous->m_BackgroundMusic = true;
        album.flipdoc()->m_Miscellaneous->m_MusicFiles = {music};
        album.setModified();

        const QString path = m_Dir->filePath(QStringLiteral("Trip.opf"));
        // Not being able to gather a file does not fail the save; the package is written and the
        // user is told.
        QVERIFY(album.provider->SaveOpfFile(path, true));
        QVERIFY(!QFileInfo::exists(m_Dir->filePath(QStringLiteral("Trip_opf_files/")) + musicName));
        const QString text = readText(path);
        // With the quotes on both sides the match is the whole stored reference, so the full
        // source path was kept.
        QVERIFY2(text.contains(QStringLiteral("\"%1\"").arg(music)), qPrintable(text));
        // A single message covers the save, even when both the music and the page stay behind.
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QVERIFY(TestSupport::prompter().lastCall().text.contains(music));
        // The page beside the problem file is still gathered; only the blocked folder keeps it out
        // too.
        QCOMPARE(text.contains(QStringLiteral("\"Trip_opf_files/a.jpg\"")), !blockFolder);
    }

    // A page file of the same name already in the companion folder stands
    // for the page only when it holds this page's copy with its pictures in
    // place; any other page is copied under a free name and the package
    // refers to that.
    void samePageNameInCompanion_data()
    {
        QTest::addColumn<QByteArray>("firstPage");
        QTest::addColumn<QByteArray>("secondPage");
        QTest::addColumn<bool>("sameSource");
        QTest::addColumn<bool>("pictureRemoved");
        QTest::addColumn<QString>("expectedName");
        // The page shows a picture from its own folder, so gathering the page has to bring that
        // picture along.
        const QByteArray page("<IMG SRC=\"pic.jpg\">");
        QTest::newRow("another album's page") << page + "\nA" << page + "\nB" << false << false << "page_2.ptk";
        // From the same source file, but with other text, so the older copy no longer stands for
        // it.
        QTest::newRow("the page edited since") << page + "\nold" << page + "\nnew" << true << false << "page_2.ptk";
        QTest::newRow("the page unchanged") << page << page << true << false << "page.ptk";
        // The page itself is unchanged, yet the copy in the folder has lost its picture and is not
        // taken as complete.
        QTest::newRow("its picture gone from the folder") << page << page << true << true << "page_2.ptk";
    }

    void samePageNameInCompanion()
    {
        QFETCH(QByteArray, firstPage);
        QFETCH(QByteArray, secondPage);
        QFETCH(bool, sameSource);
        QFETCH(bool, pictureRemoved);
        QFETCH(QString, expectedName);
        const QString path = m_Dir->filePath(QStringLiteral("out/Trip.opf"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const QString companion = m_Dir->filePath(QStringLiteral("out/Trip_opf_files/"));
        // Each call builds an album in the page's own folder but saves to the same target, so the
        // second call meets the companion folder left by the first.
        const auto saveAlbumOf = [&path](const QString& page) {
            const QString source = QFileInfo(page).path() + QStringLiteral("/album.opf");
            QVERIFY(writeAlbum(source, {{page, QString()}}));
            Album album;
            QVERIFY(album.provider->OpenOpfFile(source));
            album.attach();
            album.setModified();
            QVERIFY(album.provider->SaveOpfFile(path, true));
            QVERIFY(!album.modified());
        };

        // Both folders hold a picture with equal name and content, so the second page can use the
        // copy already there and its reference stays "pic.jpg".
        for (const char* folder : {"a", "b"})
            QVERIFY(!fileIn(m_Dir->filePath(QLatin1String(folder)), QStringLiteral("pic.jpg"), "picture").isEmpty());
        saveAlbumOf(fileIn(m_Dir->filePath(QStringLiteral("a")), QStringLiteral("page.ptk"), firstPage));
        // Done between the two saves: the first has to make the picture before it can be taken
        // away.
        if (pictureRemoved)
            QVERIFY(QFile::remove(companion + QStringLiteral("pic.jpg")));
        // With sameSource the file in "a" is overwritten, which makes it an edited or repeated
        // page; otherwise "b" gets a page of the same name.
        saveAlbumOf(fileIn(m_Dir->filePath(QLatin1String(sameSource ? "a" : "b")), QStringLiteral("page.ptk"),
                           secondPage));

        // A page is copied as text, not byte for byte: line ends become CR LF and one is added at
        // the end, so "x\nA" turns into "x\r\nA\r\n". Comparing a copy with its source directly
        // would report a difference in unchanged pages.
        const auto copied = [](const QByteArray& page) { return QByteArray(page).replace("\n", "\r\n") + "\r\n"; };
        QCOMPARE(readFile(companion + expectedName), copied(secondPage));
        // The earlier copy is left alone even when the package now refers to "page_2.ptk".
        QCOMPARE(readFile(companion + QStringLiteral("page.ptk")), copied(firstPage));
        // In the row that removed it, the second save has to bring the picture back.
        QCOMPARE(readFile(companion + QStringLiteral("pic.jpg")), QByteArray("picture"));
        Album reopened;
        QVERIFY(reopened.provider->OpenOpfFile(path));
        reopened.attach();
        QCOMPARE(reopened.pageFiles(), QStringList{companion + expectedName});
    }

    // A link in the companion folder, even one that leads nowhere, is never
    // written through: the file it names goes to the next free name.
    void linksInCompanionNeverWrittenThrough_data()
    {
        QTest::addColumn<QString>("linkName");
        QTest::addColumn<QStringList>("expectedPages");
        QTest::addColumn<QString>("expectedPicture");
        // Each row blocks one name with a link: a picture used as a page, a page file, or a
        // picture shown inside a page. Only the blocked file moves on to "_2".
        QTest::newRow("picture") << "p.jpg" << QStringList{"p_2.jpg", "page.ptk"} << "pic.jpg";
        QTest::newRow("page file") << "page.ptk" << QStringList{"p.jpg", "page_2.ptk"} << "pic.jpg";
        QTest::newRow("picture of a page") << "pic.jpg" << QStringList{"p.jpg", "page.ptk"} << "pic_2.jpg";
    }

    void linksInCompanionNeverWrittenThrough()
    {
        QFETCH(QString, linkName);
        QFETCH(QStringList, expectedPages);
        QFETCH(QString, expectedPicture);
        const QString x = m_Dir->filePath(QStringLiteral("x"));
        const QString picture = fileIn(x, QStringLiteral("p.jpg"), "picture page");
        QVERIFY(!fileIn(x, QStringLiteral("pic.jpg"), "picture of the page").isEmpty());
        const QString page = fileIn(x, QStringLiteral("page.ptk"), "<IMG SRC=\"pic.jpg\">");
        QVERIFY(writeAlbum(x + QStringLiteral("/album.opf"), {{picture, QString()}, {page, QString()}}));

        const QString companion = m_Dir->filePath(QStringLiteral("Trip_opf_files/"));
        const QString outside = m_Dir->filePath(QStringLiteral("outside/")) + linkName;
        QVERIFY(QDir().mkpath(companion));
        // The folder of the link's target exists although the target does not, so a write through
        // the link would succeed and leave a file that the check can find.
        QVERIFY(QDir().mkpath(QFileInfo(outside).path()));
        // QFile::link takes the target first. QFileInfo::exists follows links and answers false
        // for this one, so a plain existence test would take the name as free.
        QVERIFY(QFile::link(outside, companion + linkName));

        Album album;
        QVERIFY(album.provider->OpenOpfFile(x + QStringLiteral("/album.opf")));
        album.attach();
        QVERIFY(album.provider->SaveOpfFile(m_Dir->filePath(QStringLiteral("Trip.opf")), true));

        QVERIFY(!QFileInfo::exists(outside));
        // The link was neither replaced nor removed; isSymLink looks at the link itself and not at
        // its target.
        QVERIFY(QFileInfo(companion + linkName).isSymLink());
        Album reopened;
        QVERIFY(reopened.provider->OpenOpfFile(m_Dir->filePath(QStringLiteral("Trip.opf"))));
        reopened.attach();
        QCOMPARE(reopened.pageFiles(), QStringList({companion + expectedPages[0], companion + expectedPages[1]}));
        QCOMPARE(readFile(companion + expectedPages[0]), QByteArray("picture page"));
        // The page's text is changed to name the picture's actual copy, for example "pic_2.jpg"
        // when "pic.jpg" is blocked.
        QCOMPARE(readFile(companion + expectedPages[1]), QStringLiteral("<IMG SRC=\"%1\">\r\n").arg(expectedPicture).toUtf8());
        QCOMPARE(readFile(companion + expectedPicture), QByteArray("picture of the page"));
    }

    // A link is gathered only when the file it leads to is an album file:
    // its content is what the copy carries.
    void linkedFilesJudgedByTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("gathered");
        // Both rows use a link called "innocent.jpg", so the link's own name cannot decide between
        // them.
        QTest::newRow("link to a private file") << "private/secret.key" << false;
        QTest::newRow("link to a picture") << "photos/photo.jpg" << true;
    }

    void linkedFilesJudgedByTarget()
    {
        QFETCH(QString, target);
        QFETCH(bool, gathered);
        QVERIFY(!fileIn(m_Dir->path(), target, "private or picture").isEmpty());
        const QString x = m_Dir->filePath(QStringLiteral("x"));
        QVERIFY(QDir().mkpath(x));
        const QString link = x + QStringLiteral("/innocent.jpg");
        QVERIFY(QFile::link(m_Dir->filePath(target), link));
        // The package names the link, not the file behind it.
        QVERIFY(writeAlbum(x + QStringLiteral("/album.opf"), {{link, QString()}}));

        Album album;
        QVERIFY(album.provider->OpenOpfFile(x + QStringLiteral("/album.opf")));
        album.attach();
        const QString path = m_Dir->filePath(QStringLiteral("Trip.opf"));
        QVERIFY(album.provider->SaveOpfFile(path, true));

        const QString copy = m_Dir->filePath(QStringLiteral("Trip_opf_files/innocent.jpg"));
        // The copy would take the link's name, so this one path answers for both rows.
        QCOMPARE(QFileInfo::exists(copy), gathered);
        if (gathered) {
            QCOMPARE(readFile(copy), QByteArray("private or picture"));
            QCOMPARE(TestSupport::prompter().calls().size(), 0);
        } else {
            QCOMPARE(TestSupport::prompter().calls().size(), 1);
            QVERIFY(TestSupport::prompter().lastCall().text.contains(link));
            // What was not gathered keeps the link's path in the package, just as the message to
            // the user names the link.
            QVERIFY(readText(path).contains(QStringLiteral("\"%1\"").arg(link)));
        }
    }

    // A file whose name the package cannot carry would read back as another
    // path; every kind of save leaves it out of the package and says so, and
    // the album keeps it and stays modified.
    void namesThePackageCannotCarry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("save");
        // The first literal is split because a hex escape takes every hex digit that follows:
        // "\x01ctl" would read the "c" as part of the number. "amp&amp;" is a real file name that
        // unescaping would turn into "amp&".
        const QStringList names = {QStringLiteral("\x01" "ctl"), QStringLiteral("amp&amp;"),
                                   QStringLiteral("back\\slash")};
        const QStringList labels = {QStringLiteral("control character"), QStringLiteral("escaped ampersand"),
                                    QStringLiteral("backslash")};
        // Three names with three kinds of save make nine rows.
        for (qsizetype i = 0; i < names.size(); ++i) {
            for (const char* save : {"folder", "links", "copies"}) {
                QTest::newRow(qPrintable(labels[i] + QStringLiteral(", ") + QLatin1String(save)))
                    << names[i] << QString::fromLatin1(save);
            }
        }
    }

    void namesThePackageCannotCarry()
    {
        QFETCH(QString, name);
        QFETCH(QString, save);
        const QString folder = m_Dir->filePath(QStringLiteral("pictures"));
        QVERIFY(!fileIn(folder, QStringLiteral("a.jpg"), "a").isEmpty());
        const QString odd = fileIn(folder, name + QStringLiteral(".jpg"), "odd");
        const QString settings = m_Dir->filePath(QStringLiteral("settings"));
        const QString tune = fileIn(settings, QStringLiteral("tune.mp3"), "m");
        const QString oddTune = fileIn(settings, name + QStringLiteral(".mp3"), "odd music");
        // Stops here if the file system refuses such a name, before the checks on the album can
        // mislead.
        QVERIFY(!odd.isEmpty() && !oddTune.isEmpty());

        Album album;
        QCOMPARE(album.provider->OpenFolder(folder), 1);
        album.attach();
        const QStringList pages = album.pageFiles();
        // Compared as sets, since the odd name sorts before or after "a.jpg" depending on the row.
        QCOMPARE(QSet<QString>(pages.cbegin(), pages.cend()), QSet<QString>({folder + "/a.jpg", odd}));
        album.flipdoc()->m_Miscellaneous->m_MusicFiles = {tune, oddTune};
        album.setModified();

        // The folder save writes the package among the pictures; the other two write one that lies
        // outside their folder.
        const QString path = save == QLatin1String("folder") ? folder + QStringLiteral("/brvdo.opf")
                                                             : m_Dir->filePath(QStringLiteral("Trip.opf"));
        const QString companion = m_Dir->filePath(QStringLiteral("Trip_opf_files/"));
        if (save == QLatin1String("folder"))
            QVERIFY(album.provider->Save(path));
        else
            QVERIFY(album.provider->SaveOpfFile(path, save == QLatin1String("copies")));

        // The save reports success, but something was left out of the package, so the album still
        // counts as unsaved.
        QVERIFY(album.modified());
        // (A copying save also reports the folder album's cover page, which
        // no folder command has made here.)
        QStringList told;
        // Keeps only the messages about files left out, so other reports do not disturb the count.
        for (const CScriptedPrompter::Call& call : TestSupport::prompter().calls()) {
            if (call.text.contains(QStringLiteral("left out")))
                told << call.text;
        }
        QCOMPARE(told.size(), 1);
        // The page and the music are named in one message, and the tune with the ordinary name is
        // not.
        QVERIFY2(told[0].contains(odd) && told[0].contains(oddTune) && !told[0].contains(tune), qPrintable(told[0]));
        QCOMPARE(album.pageFiles(), pages);
        QCOMPARE(album.flipdoc()->m_Miscellaneous->m_MusicFiles, QStringList({tune, oddTune}));
        // For the copying save this shows that the file was not copied under its odd name either;
        // the other two kinds copy nothing.
        QVERIFY(!QFileInfo::exists(companion + QFileInfo(odd).fileName()));

        Album reopened;
        if (save == QLatin1String("folder"))
            QCOMPARE(reopened.provider->OpenFolder(folder), 1);
        else
            QVERIFY(reopened.provider->OpenOpfFile(path));
        reopened.attach();
        const bool copies = save == QLatin1String("copies");
        // After a copying save the album lives on the copies, otherwise on the sources. The odd
        // file is gone from the reopened album in all three cases.
        QCOMPARE(reopened.pageFiles(), QStringList{copies ? companion + "a.jpg" : folder + "/a.jpg"});
        QCOMPARE(reopened.flipdoc()->m_Miscellaneous->m_MusicFiles,
                 QStringList{copies ? companion + "tune.mp3" : tune});
    }

    // The real progress dialog shows the copies and goes with the save.
    void progressDialogDuringCopies()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("pictures"));
        for (const char* name : {"a.jpg", "b.jpg"})
            QVERIFY(!fileIn(folder, QString::fromLatin1(name), "x").isEmpty());
        // Without the scripted factory the provider makes the real dialog.
        Album album(false);
        QCOMPARE(album.provider->OpenFolder(folder), 1);
        album.attach();

        int shown = 0;
        // A timer of 0 ms fires whenever events are processed, so it sees the dialog only if the
        // save lets events through between copies.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&shown] {
            // Adds one for each visible progress dialog at each tick; the total is not a number of
            // dialogs, only above zero when one was seen.
            for (QWidget* window : QApplication::topLevelWidgets())
                shown += qobject_cast<frmFileOperation*>(window) != nullptr && window->isVisible();
        });
        watch.start(0);
        QVERIFY(album.provider->SaveOpfFile(m_Dir->filePath(QStringLiteral("Trip.opf")), true));
        watch.stop();
        QVERIFY(shown > 0);
        // Looks for hidden dialogs too. No events are run in between, so the dialog must already
        // be destroyed when the save returns.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(qobject_cast<frmFileOperation*>(window) == nullptr);
        QVERIFY(QFileInfo::exists(m_Dir->filePath(QStringLiteral("Trip_opf_files/b.jpg"))));
    }

    void failedSaveKeepsModified()
    {
        Album album;
        album.provider->CreateOpfFile(m_Dir->filePath(QStringLiteral("Trip.opf")));
        album.attach();
        album.setModified();
        // The folder "missing" is not there, so the package cannot be written.
        const QString path = m_Dir->filePath(QStringLiteral("missing/Trip.opf"));
        QVERIFY(!album.provider->SaveOpfFile(path, false));
        QVERIFY(album.modified());
        // The failure is shown to the user as well as returned.
        QCOMPARE(TestSupport::prompter().lastCall().title, QStringLiteral("Critical Error"));
    }

    // A copying save of many files runs at the speed of the copies, with a
    // progress step for each.
    void manyFilesWithoutPauses()
    {
        const QString folder = m_Dir->filePath(QStringLiteral("many"));
        // Also sets the time limit below: 300 * 20 * 9 / 10 gives 5400 ms, against 6000 ms for
        // pauses alone.
        const int count = 300;
        // The number is padded to three digits, "p000.jpg" to "p299.jpg", so name order equals
        // number order.
        for (int i = 0; i < count; ++i)
            QVERIFY(!fileIn(folder, QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "x").isEmpty());
        Album album;
        QCOMPARE(album.provider->OpenFolder(folder), 1);
        album.attach();

        // Started after the pictures are written and the album is open, so only the save is
        // measured.
        QElapsedTimer timer;
        timer.start();
        QVERIFY(album.provider->SaveOpfFile(m_Dir->filePath(QStringLiteral("Many.opf")), true));
        // Pausing 20 ms per file would take at least 6 s whatever the
        // machine; the bound sits just under that, so that a loaded machine
        // copying without pauses still passes.
        QVERIFY2(timer.elapsed() < count * 20 * 9 / 10, qPrintable(QString::number(timer.elapsed())));
        // At least one step per picture; a folder album can bring further files, such as a cover
        // page, so the count is not exact.
        QVERIFY(album.progress.steps.size() >= count);
    }

private:
    // Holds pointers to the factories registered before the test, parked here between init and
    // cleanup.
    QList<IPluginPageFactory*> m_SavedRegistry;
    // Held by pointer so that init can make a new folder for each run and cleanup can delete it at
    // a chosen moment.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

// The class with Q_OBJECT is defined in this source file, so its moc output is included after the
// definition.
BREVADO_TEST_CLASS(TstContentProvider)
#include "tst_contentprovider.moc"
