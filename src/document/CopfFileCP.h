#ifndef BREVADO_DOCUMENT_COPFFILECP_H
#define BREVADO_DOCUMENT_COPFFILECP_H

#include <functional>
#include <memory>

#include <QString>

#include "document/IContentProvider.h"

class CContentProviderHelper;
class CResourceItem;
class CopfBook;
class CopfPage;
class IFileOperationProgress;
class QObject;

// The package content provider: the one source of pages of the open album.
// It holds the open package object and answers its pages, in book order, to
// the album document. It opens album package files and folders of pictures,
// builds new albums and writes the album back, optionally gathering its
// files into the companion folder "<name>_opf_files" beside the package.
// The main window makes one, with the album's view document as its owner;
// it is not reference counted.
class CopfFileCP : public IContentProvider
{
public:
    // Makes the progress shown while a save copies the album's files, for
    // the number of files, their bytes and the destination folder's name.
    using ProgressFactory = std::function<std::unique_ptr<IFileOperationProgress>(
        int files, qint64 bytes, const QString& destination)>;

    // The owner is the view document (a CFlipdoc); not owned.
    explicit CopfFileCP(QObject* owner);
    // Deletes the package object with its pages, then the helper.
    ~CopfFileCP() override;

    CopfFileCP(const CopfFileCP&) = delete;
    CopfFileCP& operator=(const CopfFileCP&) = delete;

    // The provider keeps no listeners and tells nobody: the album document
    // takes the items itself when it attaches.
    int AddListener(IContentProviderListener*) override { return 1; }
    void RemoveListener(IContentProviderListener*) override {}
    void BroadcastContentsReady() override {}
    void BroadcastReleasingContents() override {}
    QList<IPluginPageFactory*>* PageFactories() override;
    void InitFactory() override;
    IContent* GetContentSource() override { return nullptr; }
    void SetContentSource(IContent*) override {}

    bool ContentsAreReady() override { return true; }
    int Count() override;
    int GetItem(int index, QString& url, IContentProxy*& proxy) override;
    IOpfPage* GetItem(int index, IContentProxy*& proxy) override;
    QString getBasePath() override { return m_BasePath; }
    bool BeingDestroyed() override { return false; }
    COpfFile* getOpfFile() override { return m_OpfFile.get(); }
    void setRootContent(IContent* root) override { m_RootContent = root; }
    IContent* getRootContent() override { return m_RootContent; }
    QString Item(int) override { return QStringLiteral(""); }
    IContentProviderHelper* Helper() override;

    // Opens an album package file. A file that is missing, unreadable or
    // malformed answers false and changes nothing: the package is read into
    // a scratch model first and replaces the open one only when it was read
    // (the reader has told the user what went wrong).
    bool OpenOpfFile(const QString& path);
    // Reads the package at path as OpenOpfFile does, telling progress (bytes
    // read, file size) as it goes, into a model that the OpenOpfFile of the
    // same path that follows takes: the open album stays attached and whole
    // while a large package is read with events let through.
    bool ReadOpfFile(const QString& path, const std::function<void(qint64, qint64)>& progress);
    // Resolves the references of the album's settings and pages against the
    // base path, and puts the built-in pictures in place of missing
    // backgrounds and cover pictures.
    void RestoreFullPath();

    // Builds a new, empty album for the package file at path (which need not
    // exist): front cover, overview, contents, index and back cover.
    void CreateOpfFile(const QString& path);
    // Opens the folder's "brvdo.opf" when there is one (answering 0 when it
    // cannot be read), else builds an album of the folder's pictures and page
    // files; answers 1 when the album is ready.
    int OpenFolder(const QString& folder);

    // Writes the album as the package file at path; with copy, the album's
    // files are first gathered into the companion folder beside it and the
    // package refers to them there, while the open album keeps referring to
    // its own files. Without copy, the files inside the album's own folder
    // (its companion folder, or the whole folder of a folder album's
    // "brvdo.opf") are stored relative to the album, the rest by full path.
    // Answers whether the package was written, and marks the album saved
    // only then. Stop in the progress writes no package. Files
    // that could not be gathered keep their own paths in the package and are
    // listed to the user. Files whose references the package cannot carry
    // (they would read back as another path) are left out of it and listed,
    // and the album is marked modified.
    bool SaveOpfFile(const QString& path, bool copy);
    // Writes a folder album's package ("brvdo.opf" in the picture folder),
    // or a book's in place at the save prompt: files inside the album's own
    // folder are stored relative to the album, the rest by full path;
    // nothing is copied and the modified flag is left alone.
    // Files the package cannot name are left out of it and listed. Answers
    // whether the package was written.
    bool Save(const QString& path);
    // Adds the number of files a copying save handles, and their bytes.
    void GetCopiedFilesTotalSize(int& files, qint64& bytes);

    // Replaces the progress shown by this provider's copying saves (tests).
    void SetProgressFactory(ProgressFactory factory);
    // The progress every provider made from now on shows: the entry code
    // hands in the file-operation dialog. Without one, saves show none.
    static void SetDefaultProgressFactory(ProgressFactory factory);

private:
    struct SaveRun;

    // Replaces the package object by a new one for the owner, with an empty
    // model; answers the new one.
    COpfFile* NewOpfFile();
    // The cover rule for a new or folder album: the default "book_cover"
    // picture or colour, else the built-in picture under the resource folder.
    void SetCoverBackground(CopfPage* page, bool front, const QString& resourceId);
    // Walks the children of node into page and resource records, or only
    // counts their files. Answers 0 for a null node or without a package.
    int TranContent(IContent* node, SaveRun& run);
    // The reference a save stores for file: a copying save copies it into
    // the companion folder; every other save stores a file of the album's own
    // folder relative to the album and any other file by its own path.
    QString CopyFile(SaveRun& run, const QString& file);
    // Copies one file into the companion folder under a free name; answers
    // the reference, or an empty text when it could not be copied.
    QString GatherFile(SaveRun& run, const QString& file);
    // One file handled by a copying save: counts it, shows the progress and
    // answers false when the user has asked to stop.
    bool Step(SaveRun& run, const QString& file);
    // The settings' files (music, backgrounds) rewritten to the references
    // the run stores, without those the package cannot name; answers false
    // when the run was stopped.
    bool RewriteSettingFiles(SaveRun& run);
    // Tells the user of the files a save could not gather and of those it
    // left out of the package at path.
    void ReportFilesNotSaved(SaveRun& run, const QString& path);

    QObject* m_Owner = nullptr;
    QString m_BasePath;
    std::unique_ptr<COpfFile> m_OpfFile;
    // The package ReadOpfFile read, and its path.
    std::unique_ptr<CopfBook> m_ReadBook;
    QString m_ReadPath;
    IContent* m_RootContent = nullptr;
    std::unique_ptr<CContentProviderHelper> m_Helper;
    ProgressFactory m_ProgressFactory;
};

#endif
