#include "document/CopfFileCP.h"

#include <array>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include "Kernel/CApplication.h"
#include "Kernel/ConfigFile.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/platform/IPrompter.h"
#include "document/CContentProviderHelper.h"
#include "document/CFlipdoc.h"
#include "document/IFileOperationProgress.h"
#include "document/IPageFileCopier.h"
#include "model/CBook.h"
#include "model/CopfBook.h"
#include "model/CopfFile.h"
#include "model/IAlbumDefaults.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"
#include "model/IPluginPageFactory.h"
#include "model/OpfPackageFile.h"
#include "model/PageMediaTypes.h"

namespace {

const QString kFolderPackage = QStringLiteral("brvdo.opf");
const QString kCompanionSuffix = QStringLiteral("_opf_files");
const QString kCoverPage = QStringLiteral("_fdname.ptk");

// The folder the built-in pictures lie under.
QString ResourceFolder()
{
    return WithTrailingSeparator(QDir::currentPath());
}

// The view document's four backgrounds in the order every save and every
// resolution handles them, each with its built-in picture.
struct BackgroundSlot
{
    CBackground* CFlipdoc::*setting;
    const char* builtIn;
};

constexpr std::array<BackgroundSlot, 4> kBackgrounds = {{
    {&CFlipdoc::m_PageBackgnd, "System/LeftPage.jpg"},
    {&CFlipdoc::m_BookBackgnd, "System/AlbumBackground.jpg"},
    {&CFlipdoc::m_CenterfoldPageBackgnd, "System/CenterfoldPage.jpg"},
    {&CFlipdoc::m_RightPageBackgnd, "System/RightPage.jpg"},
}};

// The file references of the view document's settings that a copying save
// rewrites, kept so that the open album goes on referring to its own files.
struct SettingFiles
{
    QStringList music;
    std::array<QString, kBackgrounds.size()> pictures;

    static SettingFiles Of(const CFlipdoc* flipdoc)
    {
        SettingFiles files;
        if (flipdoc == nullptr)
            return files;
        if (flipdoc->m_Miscellaneous != nullptr)
            files.music = flipdoc->m_Miscellaneous->m_MusicFiles;
        for (std::size_t i = 0; i < kBackgrounds.size(); ++i) {
            if (const CBackground* background = flipdoc->*kBackgrounds[i].setting)
                files.pictures[i] = background->m_PicturePath;
        }
        return files;
    }

    void PutBack(CFlipdoc* flipdoc) const
    {
        if (flipdoc == nullptr)
            return;
        if (flipdoc->m_Miscellaneous != nullptr)
            flipdoc->m_Miscellaneous->m_MusicFiles = music;
        for (std::size_t i = 0; i < kBackgrounds.size(); ++i) {
            if (CBackground* background = flipdoc->*kBackgrounds[i].setting)
                background->m_PicturePath = pictures[i];
        }
    }
};

// A missing file counts 0 bytes.
qint64 SizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

// Only the kinds of file an album is made of are gathered into its
// companion folder: a package can name any path, and a copying save must
// not pull other files of the user's into it. A link is judged by the file it
// leads to as well, since that file's content is what the copy carries.
bool IsAlbumFile(const QFileInfo& file)
{
    static const QSet<QString> kinds = {
        QStringLiteral("ptk"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("gif"),
        QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("mid"),
    };
    const auto passes = [](const QFileInfo& info) { return info.isFile() && kinds.contains(info.suffix().toLower()); };
    return passes(file) && passes(QFileInfo(file.canonicalFilePath()));
}

// Whether name in the companion folder already holds the file's copy: the
// same bytes, or for a free-form page what the page copier would write.
bool HoldsCopyOf(const QString& file, const QString& folder, const QString& name, bool pageFile)
{
    if (!pageFile)
        return SameFileContents(file, folder + name);
    IPageFileCopier* copier = PageFileCopier();
    return copier != nullptr && copier->IsPageFileCopy(file, folder, name);
}

// The page file a new album's front cover shows: the one in the companion
// folder of the album folder + baseName when it is there, else the one in the
// user's documents folder.
QString CoverPageFile(const QString& folder, const QString& baseName)
{
    const QString own = folder + baseName + kCompanionSuffix + QLatin1Char('/') + kCoverPage;
    return QFileInfo::exists(own) ? own : MyDocumentsLocation() + QLatin1Char('/') + kCoverPage;
}

CopfPage* AppendPage(CopfBook* book, const QString& href, const QString& mediaType)
{
    CopfPage* page = book->newOpfPage(-1);
    page->m_Attributes[QStringLiteral("href")].m_Value = href;
    page->m_Attributes[QStringLiteral("media-type")].m_Value = mediaType;
    return page;
}

void AppendSpecialPages(CopfBook* book, bool overview, bool contents, bool index)
{
    if (overview)
        AppendPage(book, QStringLiteral(""), kOverviewMediaType);
    if (contents)
        AppendPage(book, QStringLiteral(""), kTocMediaType);
    if (index)
        AppendPage(book, QStringLiteral(""), kIndexMediaType);
}

} // namespace

// The state of one save: what the walk does, its running totals and, for a
// copying save, where the files go and which names it has taken there.
struct CopfFileCP::SaveRun
{
    QString albumPath;
    // Store references made by CopyFile instead of the files' own paths.
    bool rewrite = false;
    // Make no records; only count the files a copying save handles.
    bool countOnly = false;
    // Rewrite references to files already in the companion folder, copy
    // nothing.
    bool referenceOnly = false;
    IFileOperationProgress* progress = nullptr;

    int count = 0;
    qint64 bytes = 0;
    bool stopped = false;

    // The companion folder: its name followed by "/", and its absolute path
    // with a trailing "/"; both empty when the album file has no base name.
    QString companionName;
    QString companionPath;
    bool folderTried = false;
    bool folderMade = false;
    // The reference given to each source file (by canonical path), and the
    // names taken in the companion folder by this save.
    QHash<QString, QString> gathered;
    QSet<QString> takenNames;
    // The resource record made for each resource file in this save.
    QHash<QString, CResourceItem*> records;
    // Files that could not be gathered; they keep their own paths.
    QStringList failed;
    // Files whose references the package cannot carry (they would read back
    // as another path); the saved package leaves them out.
    QStringList leftOut;
    // The album's own folder, clean, absolute and with a trailing "/": the
    // companion folder, or the whole folder of a folder album's package; and
    // the reference that stands for it. Empty when the album file has no
    // base name.
    QString ownFolder;
    QString ownName;

    // Whether the reference stored for file reads back unchanged; otherwise
    // the file is listed as left out.
    bool Carries(const QString& file, const QString& reference)
    {
        if (CopfFile::CarriesUnchanged(reference))
            return true;
        leftOut << file;
        return false;
    }

    explicit SaveRun(const QString& path) : albumPath(path)
    {
        const QFileInfo album(path);
        QString name = album.completeBaseName();
        while (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
            name.chop(1);
        if (name.isEmpty())
            return;
        companionName = name + kCompanionSuffix + QLatin1Char('/');
        companionPath = WithTrailingSeparator(album.absolutePath()) + companionName;
        const QString albumFolder = WithTrailingSeparator(QDir::cleanPath(album.absolutePath()));
        if (album.fileName() == kFolderPackage) {
            ownFolder = albumFolder;
        } else {
            ownFolder = albumFolder + companionName;
            ownName = companionName;
        }
    }

    // A file inside the album's own folder, at any depth, relative to the
    // album's folder; any other file by its own path. An album copied or
    // moved whole then refers to its own files, never to the ones it was
    // copied from.
    QString OwnReference(const QString& file) const
    {
        if (ownFolder.isEmpty() || !QDir::isAbsolutePath(file))
            return file;
        const QString clean = QDir::cleanPath(file);
        return clean.startsWith(ownFolder) ? ownName + clean.mid(ownFolder.size()) : file;
    }
};

namespace {

CopfFileCP::ProgressFactory& DefaultProgress()
{
    static CopfFileCP::ProgressFactory factory;
    return factory;
}

} // namespace

CopfFileCP::CopfFileCP(QObject* owner)
    : m_Owner(owner)
    , m_Helper(std::make_unique<CContentProviderHelper>(this))
    , m_ProgressFactory(DefaultProgress())
{
}

void CopfFileCP::SetDefaultProgressFactory(ProgressFactory factory)
{
    DefaultProgress() = std::move(factory);
}

CopfFileCP::~CopfFileCP()
{
    m_OpfFile.reset();
    m_Helper.reset();
}

QList<IPluginPageFactory*>* CopfFileCP::PageFactories()
{
    return m_Helper->PageFactories();
}

void CopfFileCP::InitFactory()
{
    m_Helper->InitFactory();
}

IContentProviderHelper* CopfFileCP::Helper()
{
    return m_Helper.get();
}

int CopfFileCP::Count()
{
    return m_OpfFile != nullptr ? static_cast<int>(m_OpfFile->m_Book->m_Pages.size()) : 0;
}

int CopfFileCP::GetItem(int index, QString& url, IContentProxy*& /*proxy*/)
{
    if (index < 0 || index >= Count())
        return 0;
    url = m_BasePath + m_OpfFile->m_Book->m_Pages.at(index)->getHref();
    return 1;
}

IOpfPage* CopfFileCP::GetItem(int index, IContentProxy*& /*proxy*/)
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_OpfFile->m_Book->m_Pages.at(index);
}

void CopfFileCP::SetProgressFactory(ProgressFactory factory)
{
    m_ProgressFactory = std::move(factory);
}

COpfFile* CopfFileCP::NewOpfFile()
{
    m_OpfFile.reset();
    m_OpfFile = std::make_unique<COpfFile>(m_Owner);
    return m_OpfFile.get();
}

bool CopfFileCP::ReadOpfFile(const QString& path, const std::function<void(qint64, qint64)>& progress)
{
    m_ReadBook.reset();
    m_ReadPath.clear();
    auto book = std::make_unique<CopfBook>();
    CopfFile reader;
    reader.m_Book = book.get();
    reader.m_ReadProgress = progress;
    if (!reader.Parse(path))
        return false;
    m_ReadBook = std::move(book);
    m_ReadPath = path;
    return true;
}

bool CopfFileCP::OpenOpfFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false;

    // Read into a scratch model, so that a package that cannot be read
    // leaves the open album, its settings and its base path untouched.
    if (!m_ReadBook || m_ReadPath != path) {
        if (!ReadOpfFile(path, {}))
            return false;
    }
    const std::unique_ptr<CopfBook> scratch = std::move(m_ReadBook);
    m_ReadPath.clear();

    m_BasePath = WithTrailingSeparator(file.absolutePath());
    COpfFile* package = NewOpfFile();
    package->m_Book->SwapModel(*scratch);
    package->m_Book->ReadAttributes();
    RestoreFullPath();
    return true;
}

void CopfFileCP::RestoreFullPath()
{
    const QString resources = ResourceFolder();
    if (auto* flipdoc = qobject_cast<CFlipdoc*>(m_Owner)) {
        if (CMiscellaneous* misc = flipdoc->m_Miscellaneous) {
            for (QString& music : misc->m_MusicFiles)
                music = MakeFullPath(music, m_BasePath);
        }
        for (const BackgroundSlot& slot : kBackgrounds) {
            CBackground* background = flipdoc->*slot.setting;
            if (background == nullptr || background->m_PicturePath.isEmpty())
                continue;
            const QString full = ResolveProgramFile(MakeFullPath(background->m_PicturePath, m_BasePath));
            background->m_PicturePath = QFileInfo::exists(full) ? full : resources + QLatin1String(slot.builtIn);
        }
    }

    const int count = Count();
    for (int i = 0; i < count; ++i) {
        CopfPage* page = m_OpfFile->m_Book->m_Pages.at(i);
        if (CResourceItem* background = page->m_ResourceFile) {
            const QString full = ResolveProgramFile(MakeFullPath(background->m_Href, m_BasePath));
            if (QFileInfo::exists(full))
                background->m_Href = full;
            else if (i == 0)
                background->m_Href = resources + QStringLiteral("System/FrontCover.jpg");
            else if (i == count - 1)
                background->m_Href = resources + QStringLiteral("System/BackCover.jpg");
        }
        if (CResourceItem* music = page->m_MusicFile)
            music->m_Href = MakeFullPath(music->m_Href, m_BasePath);
    }
}

void CopfFileCP::SetCoverBackground(CopfPage* page, bool front, const QString& resourceId)
{
    QString picture = ResourceFolder() + (front ? QStringLiteral("System/FrontCover.jpg")
                                                : QStringLiteral("System/BackCover.jpg"));
    QString defaultPicture;
    int colour = 2;
    if (AlbumDefaults() != nullptr && AlbumDefaults()->CoverLook(front, &defaultPicture, &colour)) {
        picture = defaultPicture;
        if (picture.isEmpty()) {
            page->m_Attributes[QStringLiteral("page_background")].m_Value =
                QStringLiteral("color:") + QString::number(colour);
            return;
        }
    }
    if (picture.isEmpty())
        return;
    page->m_ResourceFile = m_OpfFile->m_Book->setResource(resourceId, picture, QStringLiteral(""));
    page->m_Attributes[QStringLiteral("page_background")].m_Value = QStringLiteral("texture:") + resourceId;
}

void CopfFileCP::CreateOpfFile(const QString& path)
{
    CopfBook* book = NewOpfFile()->m_Book;
    const QFileInfo album(path);
    const QString cover = CoverPageFile(album.path() + QLatin1Char('/'), album.completeBaseName());

    SetCoverBackground(AppendPage(book, cover, kPtkMediaType), true, QStringLiteral("resource0_0_0"));
    AppendSpecialPages(book, true, true, true);
    SetCoverBackground(AppendPage(book, QStringLiteral(""), kPtkMediaType), false, QStringLiteral("resource4_0_0"));
    RestoreFullPath();
}

int CopfFileCP::OpenFolder(const QString& folder)
{
    const QString package = WithTrailingSeparator(folder) + kFolderPackage;
    if (QFileInfo::exists(package))
        return OpenOpfFile(package) ? 1 : 0;

    // Extensions all in lower case or all in capitals, as the album has
    // always taken them; ".jpeg" is not among them.
    const QStringList patterns = {
        QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.ptk"),
        QStringLiteral("*.BMP"), QStringLiteral("*.JPG"), QStringLiteral("*.PNG"), QStringLiteral("*.PTK"),
    };
    const QStringList files = QDir(folder).entryList(patterns, QDir::Files | QDir::Readable | QDir::CaseSensitive,
                                                     QDir::Name | QDir::IgnoreCase);

    m_BasePath = WithTrailingSeparator(QDir(folder).absolutePath());
    CopfBook* book = NewOpfFile()->m_Book;
    const QString cover = CoverPageFile(m_BasePath, QStringLiteral("brvdo"));

    SetCoverBackground(AppendPage(book, cover, kPtkMediaType), true, QStringLiteral("resource0_0_0"));
    AppendSpecialPages(book, true, true, false);
    for (const QString& file : files)
        AppendPage(book, file, kPtkMediaType);
    AppendSpecialPages(book, false, false, true);
    const QString backId = QStringLiteral("resource") + QString::number(files.size() + 3) + QStringLiteral("_0_0");
    SetCoverBackground(AppendPage(book, QStringLiteral(""), kPtkMediaType), false, backId);
    RestoreFullPath();
    return 1;
}

bool CopfFileCP::Step(SaveRun& run, const QString& file)
{
    run.count += 1;
    run.bytes += SizeOf(file);
    if (run.progress != nullptr) {
        run.progress->setOperation(run.count, run.bytes);
        run.progress->setItemName(QFileInfo(file).fileName());
        if (run.progress->stopRequested())
            run.stopped = true;
    }
    return !run.stopped;
}

QString CopfFileCP::GatherFile(SaveRun& run, const QString& file)
{
    const QFileInfo source(file);
    if (!IsAlbumFile(source))
        return QString();
    const QString key = source.canonicalFilePath();
    if (const auto known = run.gathered.constFind(key); known != run.gathered.constEnd())
        return known.value();

    if (!run.folderTried) {
        run.folderTried = true;
        run.folderMade = QDir(run.companionPath).exists() || QDir().mkdir(run.companionPath);
    }
    if (!run.folderMade)
        return QString();

    // A name already there from an earlier save is taken to be this file's
    // copy when it is the file itself or holds what the copy would write:
    // the same bytes, or for a page file the same page with its pictures.
    // Any other file of that name, any link (which a copy would write
    // through, wherever it points) and a name another file took in this save
    // send this one to the next free numbered name, and its reference
    // follows it.
    const bool pageFile = source.suffix().compare(QLatin1String("ptk"), Qt::CaseInsensitive) == 0;
    QString name = source.fileName();
    for (int n = 2;; ++n) {
        const QString target = run.companionPath + name;
        const QFileInfo existing(target);
        if (!run.takenNames.contains(name) && !existing.isSymLink()) {
            if (!existing.exists()) {
                // Pictures and page files through the page copy, which also
                // gathers the pictures a page names; music byte for byte.
                IPageFileCopier* copier = PageFileCopier();
                const bool copied = copier != nullptr && copier->IsPageFile(file)
                                        ? copier->CopyPageFileAs(file, run.companionPath, name)
                                        : CopyFileBytes(file, target);
                if (!copied)
                    return QString();
                break;
            }
            if (existing.canonicalFilePath() == key)
                break;
            if (existing.isFile() && HoldsCopyOf(file, run.companionPath, name, pageFile))
                break;
        }
        name = NumberedFileName(source.fileName(), n);
    }
    run.takenNames.insert(name);
    const QString reference = run.companionName + name;
    run.gathered.insert(key, reference);
    return reference;
}

QString CopfFileCP::CopyFile(SaveRun& run, const QString& file)
{
    if (run.companionName.isEmpty())
        return file;
    if (!run.rewrite || run.referenceOnly)
        return run.OwnReference(file);
    // A name the package cannot carry is not worth a copy: the caller
    // leaves the file out of the package.
    const QString ownReference = run.companionName + QFileInfo(file).fileName();
    if (!CopfFile::CarriesUnchanged(ownReference))
        return ownReference;
    const QString reference = GatherFile(run, file);
    if (!reference.isEmpty())
        return reference;
    run.failed << file;
    return file;
}

int CopfFileCP::TranContent(IContent* node, SaveRun& run)
{
    if (node == nullptr || m_OpfFile == nullptr)
        return 0;
    CopfBook* book = m_OpfFile->m_Book;
    // The count is read again for every child: nothing may change the tree
    // during a save, but a page kind that did must not make the walk read
    // past the end.
    for (int i = 0; i < node->getContentCount() && !run.stopped; ++i) {
        IContent* child = node->getContent(i);
        if (child == nullptr)
            continue;
        std::unique_ptr<CopfPage> record;
        const auto set = [&record](const char* name, const QString& value) {
            record->m_Attributes[QLatin1String(name)].m_Value = value;
        };
        if (!run.countOnly) {
            record = std::make_unique<CopfPage>();
            if (IPluginPageFactory* factory = child->GetPageFactory())
                set("media-type", factory->GetSupportedMime());
        }

        // A page whose file the package cannot name is left out, so that
        // the saved album never shows another file in its place.
        bool leftOut = false;
        if (child->Supported(QStringLiteral("IContentUrl"))) {
            const QString url = UrlOf(child);
            if (!run.rewrite) {
                if (record) {
                    const QString href = CopyFile(run, url);
                    set("href", href);
                    leftOut = !run.Carries(url, href);
                }
            } else if (!url.isEmpty()) {
                if (record) {
                    const QString href = CopyFile(run, url);
                    set("href", href);
                    leftOut = !run.Carries(url, href);
                }
                if (!Step(run, url))
                    return 1;
            }
        }

        if (record) {
            const int side = child->getPreferredSide();
            if (side == -1)
                set("pageside", QStringLiteral("left"));
            else if (side == 1)
                set("pageside", QStringLiteral("right"));
            const QString background = child->getPageBackground();
            if (!background.isEmpty())
                set("page_background", background);
            if (!child->getIndex())
                set("index", QStringLiteral("no"));
            const QString music = child->getMusic();
            if (!music.isEmpty() && run.Carries(music, music))
                set("music", music);
            if (child->getCenterfold())
                set("centerfold", QStringLiteral("yes"));
        }

        // Pages with the same background picture share one record, and a
        // copying save handles the picture once.
        const QString resource = child->getResourceFile();
        if (!resource.isEmpty()) {
            const bool known = run.records.contains(resource);
            if (!known) {
                CResourceItem* made = nullptr;
                if (!run.countOnly) {
                    const QString href = CopyFile(run, resource);
                    if (run.Carries(resource, href))
                        made = book->setResource(QStringLiteral(""), href, kResourceMediaType);
                }
                run.records.insert(resource, made);
            }
            if (record) {
                record->m_ResourceFile = run.records.value(resource);
                // Without its picture the page falls back on the album's
                // default background.
                if (record->m_ResourceFile == nullptr)
                    record->m_Attributes.remove(QStringLiteral("page_background"));
            }
            // A stopped save writes nothing, so the record can go unlisted.
            if (!known && run.rewrite && !Step(run, resource))
                return 1;
        }
        if (record && !leftOut)
            book->m_Pages.append(record.release());

        TranContent(child, run);
    }
    return 1;
}

void CopfFileCP::GetCopiedFilesTotalSize(int& files, qint64& bytes)
{
    SaveRun run{QString()};
    run.rewrite = true;
    run.countOnly = true;
    if (const auto* flipdoc = qobject_cast<const CFlipdoc*>(m_Owner)) {
        const SettingFiles settings = SettingFiles::Of(flipdoc);
        for (const QString& music : settings.music)
            Step(run, music);
        for (const QString& picture : settings.pictures) {
            if (!picture.isEmpty())
                Step(run, picture);
        }
    }
    TranContent(m_RootContent, run);
    files += run.count;
    bytes += run.bytes;
}

bool CopfFileCP::RewriteSettingFiles(SaveRun& run)
{
    auto* flipdoc = qobject_cast<CFlipdoc*>(m_Owner);
    if (flipdoc == nullptr)
        return true;
    const bool copying = run.rewrite && !run.referenceOnly;
    // The reference each file is stored under, or a null text for a file the
    // package cannot name; a copying save counts the file and may be stopped.
    const auto referenceOf = [this, &run, copying](const QString& file) {
        const QString reference = CopyFile(run, file);
        if (copying)
            Step(run, file);
        return run.Carries(file, reference) ? reference : QString();
    };
    if (CMiscellaneous* misc = flipdoc->m_Miscellaneous) {
        QStringList kept;
        for (const QString& file : std::as_const(misc->m_MusicFiles)) {
            const QString reference = referenceOf(file);
            if (run.stopped)
                return false;
            if (!reference.isNull())
                kept << reference;
        }
        misc->m_MusicFiles = kept;
    }
    for (const BackgroundSlot& slot : kBackgrounds) {
        CBackground* background = flipdoc->*slot.setting;
        if (background == nullptr || background->m_PicturePath.isEmpty())
            continue;
        background->m_PicturePath = referenceOf(background->m_PicturePath);
        if (run.stopped)
            return false;
    }
    return true;
}

void CopfFileCP::ReportFilesNotSaved(SaveRun& run, const QString& path)
{
    if (!run.failed.isEmpty()) {
        run.failed.removeDuplicates();
        Prompter().warning(nullptr, g_sCaption,
                           QCoreApplication::translate("CopfFileCP", "These files could not be copied into %1 "
                                                                     "and are referred to where they are:\n%2")
                               .arg(QDir::toNativeSeparators(run.companionPath),
                                    run.failed.join(QLatin1Char('\n'))));
    }
    if (!run.leftOut.isEmpty()) {
        run.leftOut.removeDuplicates();
        Prompter().warning(nullptr, g_sCaption,
                           QCoreApplication::translate("CopfFileCP", "These files were left out of the album file "
                                                                     "%1 because their names cannot be written "
                                                                     "into it:\n%2")
                               .arg(QDir::toNativeSeparators(path), run.leftOut.join(QLatin1Char('\n'))));
    }
}

bool CopfFileCP::SaveOpfFile(const QString& path, bool copy)
{
    if (m_OpfFile == nullptr)
        NewOpfFile();
    auto* flipdoc = qobject_cast<CFlipdoc*>(m_Owner);
    const SettingFiles ownFiles = SettingFiles::Of(flipdoc);

    SaveRun run(path);
    run.rewrite = copy;
    std::unique_ptr<IFileOperationProgress> progress;
    if (copy) {
        int files = 0;
        qint64 bytes = 0;
        GetCopiedFilesTotalSize(files, bytes);
        const QString destination = QFileInfo(QFileInfo(path).absolutePath()).fileName();
        if (m_ProgressFactory)
            progress = m_ProgressFactory(files, bytes, destination);
        run.progress = progress.get();
    }

    m_OpfFile->m_OpfFile->init();
    if (!RewriteSettingFiles(run)) {
        ownFiles.PutBack(flipdoc);
        return false;
    }
    m_OpfFile->m_Book->WriteAttributes();
    TranContent(m_RootContent, run);
    // The open album keeps its own files, also those the package left out.
    ownFiles.PutBack(flipdoc);
    if (run.stopped)
        return false;

    const bool written = m_OpfFile->m_OpfFile->SaveToOpf(path);
    progress.reset();
    // The model now describes the written package, whose references are
    // resolved against its folder.
    const QString savedFolder = WithTrailingSeparator(QFileInfo(path).absolutePath());
    for (CopfPage* page : std::as_const(m_OpfFile->m_Book->m_Pages)) {
        const auto href = page->m_Attributes.find(QStringLiteral("href"));
        if (href != page->m_Attributes.end() && !href->m_Value.isEmpty())
            href->m_Value = MakeFullPath(href->m_Value, savedFolder);
    }
    for (CResourceItem* record : std::as_const(m_OpfFile->m_Book->m_Resources))
        record->m_Href = MakeFullPath(record->m_Href, savedFolder);
    // A package that was not written refers to no file at all: its failure,
    // already told, is all there is to tell.
    if (!written)
        return false;
    ReportFilesNotSaved(run, path);
    // An album saved without some of its files is not saved in full.
    m_OpfFile->SetModified(!run.leftOut.isEmpty());
    return true;
}

bool CopfFileCP::Save(const QString& path)
{
    if (m_OpfFile == nullptr)
        NewOpfFile();
    m_OpfFile->m_OpfFile->init();
    auto* flipdoc = qobject_cast<CFlipdoc*>(m_Owner);
    const SettingFiles ownFiles = SettingFiles::Of(flipdoc);

    SaveRun run(path);
    run.rewrite = true;
    run.referenceOnly = true;
    RewriteSettingFiles(run);
    m_OpfFile->m_Book->WriteAttributes();
    TranContent(m_RootContent, run);
    const bool written = m_OpfFile->m_OpfFile->SaveToOpf(path);
    ownFiles.PutBack(flipdoc);
    RestoreFullPath();
    if (written)
        ReportFilesNotSaved(run, path);
    return written;
}
