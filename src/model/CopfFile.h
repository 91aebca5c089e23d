#ifndef BREVADO_MODEL_COPFFILE_H
#define BREVADO_MODEL_COPFFILE_H

#include <QByteArray>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class CItemAttr;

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
    // Writes m_Book to path in one step: the old file stays as it was unless
    // the whole new text was written. Numbers the pages and records in the
    // model as it goes. Answers false after a message box when it failed.
    bool SaveToOpf(const QString& path);

    // Opened for reading by Parse.
    QFile m_File;
    // The model read into and written from; not owned.
    CopfBook* m_Book = nullptr;

private:
    void ParseMetadata(const QDomElement& metadata);
    // kind 0 is dc-metadata (walked, nothing kept), 1 is x-metadata.
    void priParseMeta(const QDomElement& section, int kind);
    // The first item of the manifest with that id, or a null element.
    QDomElement ParseManifest(const QDomElement& manifest, const QString& id) const;
    void ParseSpine(const QDomElement& spine, const QDomElement& manifest);
    // The record made from the manifest item with that id, shared by every
    // reference to it in one read; null when there is no such item.
    CResourceItem* recordForItem(const QDomElement& manifest, const QString& id);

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
    // Records made during the read in progress, by manifest id.
    QHash<QString, CResourceItem*> m_ParsedRecords;
};

#endif
