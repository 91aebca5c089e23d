#ifndef BREVADO_MODEL_COPFFILE_H
#define BREVADO_MODEL_COPFFILE_H

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class CItemAttr;
class QXmlStreamReader;

// The media type of the package's resource records: the background pictures
// and music files its pages refer to.
inline const QString kResourceMediaType = QStringLiteral("application/x-resource");

class CResourceItem;
class CopfBook;
class CopfPage;

// The album package file on disk: Parse reads an OPF package into an empty
// package model, SaveToOpf writes the model back line for line (CR LF,
// UTF-8). The package object COpfFile makes one and sets m_Book; file errors
// are told to the user here, through the prompter.
class CopfFile : public QObject
{
    Q_OBJECT

public:
    CopfFile();
    ~CopfFile() override;

    // Resets the model (m_Book's Init) before it is filled for a write.
    void init();
    // Reads the file into m_Book, which must have been reset. A file that is
    // not there answers false quietly; an unreadable or malformed one answers
    // false after a message box, leaving the model untouched.
    bool Parse(const QString& path);
    // Reads a package's text into m_Book as Parse does; path only names the
    // package in the message about a malformed text.
    bool ParseText(const QByteArray& text, const QString& path);
    // Writes m_Book to path in one step: the old file stays as it was unless
    // the whole new text was written. Numbers the pages and records in the
    // model as it goes. Answers false after a message box when it failed.
    bool SaveToOpf(const QString& path);
    // The text SaveToOpf writes, numbering the model's pages and records.
    QByteArray PackageText();

    // Whether a file reference written into a package reads back exactly as
    // it was: the reader turns backslashes into "/" and "&amp;" into "&",
    // and XML cannot carry control characters at all.
    static bool CarriesUnchanged(const QString& reference);

    // The model read into and written from; not owned.
    CopfBook* m_Book = nullptr;
    // Told now and then while Parse reads, with the bytes read so far and
    // the file's size; a reader on the GUI thread lets events through here.
    std::function<void(qint64 done, qint64 total)> m_ReadProgress;

private:
    // A manifest item as the reader keeps it: each text null when the item
    // has no such attribute; the href with "/" for every backslash.
    struct ManifestItem
    {
        QString id;
        QString href;
        QString mediaType;
    };
    struct PackageRead;

    // Reads the whole text into read, checking it to its end; false when the
    // text is not well-formed, with the reason left in reader.
    // more, when given, gives the reader its next slice of the text (see
    // ElementWalk).
    static bool ReadText(QXmlStreamReader& reader, PackageRead& read, const std::function<bool()>& more);
    bool ParseWith(QXmlStreamReader& reader, const QString& path, const std::function<bool()>& more);
    void ParseMetadata(const PackageRead& read);
    // Indexes the manifest's items by id for the read in progress.
    void ParseManifest(const PackageRead& read);
    void ParseSpine(const PackageRead& read);
    // The record made from the manifest item with that id, shared by every
    // reference to it in one read; null when there is no such item.
    CResourceItem* recordForItem(const QString& id);

    void WriteHeader(const QString& identifier);
    void WriteDCMetaData(const QString& line);
    void WriteBody();
    void WriteXMetaData();
    void WriteXMetaData(const QString& name, CItemAttr* value);
    void WriteManifest();
    void WriteManifest(const QString& id, const QString& href, const QString& type);
    void WriteSpine();
    void WriteSpine(CopfPage* page);
    // Gives the written pages and their records their ids for this write.
    void NumberPages();
    // The record that carries a page's music file through the file.
    void AttachMusicRecord(CopfPage* page, QHash<QString, CResourceItem*>& madeForPath);
    void WriteLine(int indent, const QString& text);

    // One page of the write in progress with the records whose manifest
    // lines follow its own (null when it has none or the record was listed
    // before).
    struct WrittenPage
    {
        CopfPage* page = nullptr;
        CResourceItem* background = nullptr;
        CResourceItem* music = nullptr;
    };

    // The text of the package being written.
    QByteArray m_Out;
    // The pages of the write in progress, in order.
    QList<WrittenPage> m_WrittenPages;
    // The manifest items of the read in progress, by id (an item without
    // one under the empty id), and the records made from them.
    QHash<QString, ManifestItem> m_ManifestItems;
    QHash<QString, CResourceItem*> m_ParsedRecords;
};

#endif
