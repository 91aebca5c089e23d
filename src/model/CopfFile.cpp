#include "model/CopfFile.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include "Kernel/AtomicFile.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/platform/IPrompter.h"
#include "model/CAttributeItem.h"
#include "model/CopfBook.h"

namespace {

const QString kPackageIdentifier = QStringLiteral("{BA6924C0-7DC1-11D4-8A6F-0080C7E70573}");
const QString kTexture = QStringLiteral("texture");
const QString kMusic = QStringLiteral("music");
const QString kPageBackground = QStringLiteral("page_background");
const QString kIdRef = QStringLiteral("idref");
const QString kItem = QStringLiteral("item");

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether the "&" in front of rest is written as it stands: it already starts
// "&amp;", so a text escaped once is not escaped again. One followed by
// "amp;" twice or more is escaped, since kept it would read back one "amp;"
// shorter and be written differently the next time.
bool keepsAmpersand(QStringView rest)
{
    return rest.startsWith(u"amp;") && !rest.mid(4).startsWith(u"amp;");
}

// The text as it stands inside a double-quoted attribute value. A "&" that
// already starts "&amp;" is kept, so a text escaped once is not escaped again;
// one followed by "amp;" twice or more is escaped, since kept it would read
// back one "amp;" shorter and be written differently the next time.
// Quotes and "<" would end or break the value, and tabs and line breaks would
// come back as blanks, so they become character references; characters XML
// cannot carry at all are left out.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case u'&':
            out += keepsAmpersand(QStringView(text).mid(i + 1)) ? QStringLiteral("&") : QStringLiteral("&amp;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'\t':
            out += QStringLiteral("&#9;");
            break;
        case u'\n':
            out += QStringLiteral("&#10;");
            break;
        case u'\r':
            out += QStringLiteral("&#13;");
            break;
        default:
            if (!c.isSurrogate() && isXmlChar(c.unicode()))
                out += c;
            break;
        }
    }
    return out;
}

// The reader turns backslashes into "/" in metadata texts and file
// references; writing them that way already keeps a write, read and write
// again byte for byte the same.
QString withSlashes(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// An attribute name that XML accepts as it stands. Page attribute names are
// written bare, so anything else would make the whole file unreadable.
bool isWritableName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.at(0);
    if (!first.isLetter() && first != QLatin1Char('_'))
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.');
    });
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + escaped(text) + QLatin1Char('"');
}

// The stored page-background text with the background record's id after
// "texture:". A text read from a package already holds the id of that
// package after the colon; it is replaced, so it is not written twice.
QString backgroundValue(const QString& stored, const CResourceItem* record)
{
    QString kept = stored;
    // In any case, as the reader finds it.
    const qsizetype at = stored.indexOf(kTexture, 0, Qt::CaseInsensitive);
    qsizetype colon = at + kTexture.size();
    while (colon < stored.size() && stored.at(colon).isSpace())
        ++colon;
    if (colon < stored.size() && stored.at(colon) == QLatin1Char(':'))
        kept = stored.left(colon + 1);
    if (record == nullptr) {
        qDebug() << "Some Wrong!";
        return kept;
    }
    return kept + record->m_Id;
}

void setPageValue(CopfPage* page, const QString& name, const QString& value)
{
    CItemAttr attribute(eNo);
    attribute.m_Value = value;
    page->m_Attributes.insert(name, attribute);
}

// A missing attribute reads as a null string, a present empty one as "".
QString attributeOrNull(const QXmlStreamAttributes& attributes, const QString& name)
{
    if (!attributes.hasAttribute(name))
        return QString();
    const QStringView value = attributes.value(name);
    return value.isEmpty() ? QStringLiteral("") : value.toString();
}

// A metadata text or file reference as the reader keeps it: with "/" for
// every backslash, and null when the attribute is missing.
QString slashedAttributeOrNull(const QXmlStreamAttributes& attributes, const QString& name)
{
    const QString text = attributeOrNull(attributes, name);
    return text.isNull() ? text : withSlashes(text);
}

} // namespace

namespace {

// How much of a package's text is read between two reports of progress: a
// few milliseconds of reading.
constexpr qint64 kPackageSlice = qint64(256) << 10;

// The package file as the reader sees it: only as much of it as has been
// allowed so far. At the end of what is allowed the reader stops as at the
// end of data that has not all arrived yet, and goes on when more is.
class PackageFeed : public QIODevice
{
public:
    explicit PackageFeed(QIODevice& file)
        : m_File(file)
    {
        open(QIODevice::ReadOnly);
    }
    // Allows bytes more of the file; false once the whole file was read.
    bool Allow(qint64 bytes)
    {
        if (m_File.atEnd())
            return false;
        m_Allowed += bytes;
        return true;
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_File.atEnd() && QIODevice::bytesAvailable() == 0; }
    qint64 bytesAvailable() const override
    {
        return std::min(m_Allowed, m_File.bytesAvailable()) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 wanted = std::min(size, m_Allowed);
        if (wanted <= 0)
            return 0;
        const qint64 got = m_File.read(data, wanted);
        if (got > 0)
            m_Allowed -= got;
        return got;
    }
    qint64 writeData(const char* /*data*/, qint64 /*size*/) override { return -1; }

private:
    QIODevice& m_File;
    qint64 m_Allowed = 0;
};

} // namespace

CopfFile::CopfFile() = default;

CopfFile::~CopfFile() = default;

void CopfFile::init()
{
    if (m_Book != nullptr)
        m_Book->Init();
}

// ---- reading ----

bool CopfFile::Parse(const QString& path)
{
    if (m_Book == nullptr) {
        qWarning() << "CopfFile::Parse: no package model to read into";
        return false;
    }
    // An album that is simply gone (an old entry of the recent list) is the
    // caller's to handle; only a file that is there and fails is an error,
    // among them one that is no regular file (a FIFO, a device, a folder) or
    // is larger than any package, which is never opened for reading.
    QFile file;
    const NamedFileStatus status = OpenNamedFile(file, path, NamedFileKind::Package);
    if (status == NamedFileStatus::Missing) {
        qWarning() << "CopfFile::Parse: no file at" << path;
        return false;
    }
    if (status != NamedFileStatus::Ok) {
        qWarning() << "CopfFile::Parse: cannot read" << path << NamedFileStatusText(status);
        Prompter().critical(nullptr, tr("Critical Error"), tr("Cannot open file %1").arg(path));
        return false;
    }
    // Read in slices, with m_ReadProgress told between them: a package of
    // the largest size takes seconds, and a reader on the GUI thread lets
    // events through there.
    PackageFeed feed(file);
    QXmlStreamReader reader(&feed);
    const qint64 total = file.size();
    const std::function<bool()> more = [&feed, &file, total, this] {
        if (!feed.Allow(kPackageSlice))
            return false;
        if (m_ReadProgress)
            m_ReadProgress(file.pos(), total);
        return true;
    };
    more();
    return ParseWith(reader, path, more);
}

// What one read takes from the package's text before any of it reaches the
// model, so that a text found malformed at its very end leaves the model
// untouched. Elements are taken by position: a comment or processing
// instruction before a section must not shift the roles of the three
// sections (metadata, manifest and spine, whatever their names).
struct CopfFile::PackageRead
{
    struct Meta
    {
        QString name;
        QString content;
        QStringList items;
    };
    QList<Meta> metas;
    QList<ManifestItem> manifest;
    // Each spine entry's attributes, sorted by name: the text keeps no
    // attribute order that a read may rely on.
    QList<QList<QPair<QString, QString>>> spine;
};

namespace {

// Walks the package's text element by element. A document type declaration
// is taken only once and only before the root element, as the reading of
// album packages has always required; any other one fails the text.
class ElementWalk
{
public:
    // more, when given, gives the reader its next slice of the text and
    // answers false when there is none.
    ElementWalk(QXmlStreamReader& reader, const std::function<bool()>& more)
        : m_Reader(reader)
        , m_More(more)
    {
    }

    // Reads on to the next element inside the current one (or the root, at
    // the start); false at the end of the current one or at an error.
    bool NextChild()
    {
        while (!m_Reader.atEnd()) {
            switch (Next()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
        return false;
    }

    // Reads on to the end of the current element.
    void Skip()
    {
        for (int depth = 1; depth > 0 && !m_Reader.atEnd();) {
            switch (Next()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Invalid:
                return;
            default:
                break;
            }
        }
    }

    // Reads the rest of the text, which must be well-formed too.
    void Finish()
    {
        while (!m_Reader.atEnd())
            Next();
    }

private:
    QXmlStreamReader::TokenType Next()
    {
        QXmlStreamReader::TokenType token = m_Reader.readNext();
        // The end of a slice, mid-token or not, is no end of the text.
        while (token == QXmlStreamReader::Invalid
               && m_Reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_More && m_More())
            token = m_Reader.readNext();
        if (token == QXmlStreamReader::DTD) {
            if (m_InElements)
                m_Reader.raiseError(QStringLiteral("Unexpected token"));
            else if (m_TypeDeclared)
                m_Reader.raiseError(QStringLiteral("Multiple DTD sections are not allowed"));
            m_TypeDeclared = true;
        } else if (token == QXmlStreamReader::StartElement) {
            m_InElements = true;
        }
        return m_Reader.tokenType();
    }

    QXmlStreamReader& m_Reader;
    const std::function<bool()>& m_More;
    bool m_InElements = false;
    bool m_TypeDeclared = false;
};

} // namespace

bool CopfFile::ReadText(QXmlStreamReader& reader, PackageRead& read, const std::function<bool()>& more)
{
    ElementWalk walk(reader, more);
    const auto readMetadata = [&] {
        while (walk.NextChild()) {
            // The Dublin Core part is fixed text; nothing of it is kept.
            if (reader.qualifiedName() != QLatin1String("x-metadata")) {
                walk.Skip();
                continue;
            }
            while (walk.NextChild()) {
                if (reader.qualifiedName() != QLatin1String("meta")) {
                    walk.Skip();
                    continue;
                }
                PackageRead::Meta meta;
                const QXmlStreamAttributes attributes = reader.attributes();
                meta.name = attributeOrNull(attributes, QStringLiteral("name"));
                meta.content = slashedAttributeOrNull(attributes, QStringLiteral("content"));
                while (walk.NextChild()) {
                    if (reader.qualifiedName() == kItem)
                        meta.items << slashedAttributeOrNull(reader.attributes(), OpfItemAttribute::Href);
                    walk.Skip();
                }
                read.metas << meta;
            }
        }
    };
    const auto readManifest = [&] {
        while (walk.NextChild()) {
            if (reader.qualifiedName() == kItem) {
                const QXmlStreamAttributes attributes = reader.attributes();
                ManifestItem item;
                item.id = attributeOrNull(attributes, OpfItemAttribute::Id);
                item.href = slashedAttributeOrNull(attributes, OpfItemAttribute::Href);
                item.mediaType = attributeOrNull(attributes, OpfItemAttribute::MediaType);
                read.manifest << item;
            }
            walk.Skip();
        }
    };
    const auto readSpine = [&] {
        while (walk.NextChild()) {
            if (reader.qualifiedName() == QLatin1String("itemref")) {
                QList<QPair<QString, QString>> attributes;
                const QXmlStreamAttributes found = reader.attributes();
                attributes.reserve(found.size());
                for (const QXmlStreamAttribute& attribute : found)
                    attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
                std::sort(attributes.begin(), attributes.end());
                read.spine << attributes;
            }
            walk.Skip();
        }
    };

    if (walk.NextChild()) {
        int section = 0;
        while (walk.NextChild()) {
            switch (section++) {
            case 0:
                readMetadata();
                break;
            case 1:
                readManifest();
                break;
            case 2:
                readSpine();
                break;
            default:
                walk.Skip();
                break;
            }
        }
    }
    walk.Finish();
    return !reader.hasError();
}

bool CopfFile::ParseText(const QByteArray& text, const QString& path)
{
    if (m_Book == nullptr) {
        qWarning() << "CopfFile::ParseText: no package model to read into";
        return false;
    }
    QXmlStreamReader reader(text);
    return ParseWith(reader, path, {});
}

bool CopfFile::ParseWith(QXmlStreamReader& reader, const QString& path, const std::function<bool()>& more)
{
    // Read as a stream into plain lists: a document tree of a large album
    // costs more to build and tear down than the whole rest of the read.
    reader.setNamespaceProcessing(false);
    PackageRead read;
    if (!ReadText(reader, read, more)) {
        qWarning().noquote() << QStringLiteral("CopfFile::Parse: %1:%2:%3: %4")
                                    .arg(path)
                                    .arg(reader.lineNumber())
                                    .arg(reader.columnNumber())
                                    .arg(reader.errorString());
        Prompter().critical(nullptr, tr("Critical Error"), tr("Parsing error for file %1").arg(path));
        return false;
    }

    ParseMetadata(read);
    ParseManifest(read);
    ParseSpine(read);
    m_ManifestItems.clear();
    m_ParsedRecords.clear();
    return true;
}

void CopfFile::ParseMetadata(const PackageRead& read)
{
    for (const PackageRead::Meta& meta : read.metas) {
        m_Book->setOpfBookValue(meta.name, meta.content);
        for (const QString& item : meta.items)
            m_Book->AddItemAttr(meta.name, item);
    }
}

void CopfFile::ParseManifest(const PackageRead& read)
{
    // Looked up once per spine entry and per reference, so an album of many
    // pages reads in time proportional to its size. The first item of an id
    // is the one every lookup finds; an item without one is found under "".
    m_ManifestItems.clear();
    m_ParsedRecords.clear();
    m_ManifestItems.reserve(read.manifest.size());
    for (const ManifestItem& item : read.manifest) {
        const QString key = item.id.isNull() ? QStringLiteral("") : item.id;
        if (!m_ManifestItems.contains(key))
            m_ManifestItems.insert(key, item);
    }
}

CResourceItem* CopfFile::recordForItem(const QString& id)
{
    // One record per manifest item, so pages that share a picture or a song
    // share a record again, and writing the model back lists it once.
    const auto known = m_ParsedRecords.constFind(id);
    if (known != m_ParsedRecords.constEnd())
        return known.value();
    const auto item = m_ManifestItems.constFind(id);
    if (item == m_ManifestItems.constEnd())
        return nullptr;
    CResourceItem* record = m_Book->setResource(QStringLiteral(""), item->href, item->mediaType);
    m_ParsedRecords.insert(id, record);
    return record;
}

void CopfFile::ParseSpine(const PackageRead& read)
{
    for (const QList<QPair<QString, QString>>& attributes : read.spine) {
        const auto idRef = std::find_if(attributes.cbegin(), attributes.cend(),
                                        [](const QPair<QString, QString>& attribute) { return attribute.first == kIdRef; });
        if (idRef == attributes.cend())
            continue;
        const auto item = m_ManifestItems.constFind(idRef->second);
        if (item == m_ManifestItems.constEnd() || item->id.isNull())
            continue;

        CopfPage* page = m_Book->newOpfPage(-1);
        setPageValue(page, OpfItemAttribute::Id, item->id);
        setPageValue(page, OpfItemAttribute::Href, item->href);
        setPageValue(page, OpfItemAttribute::MediaType, item->mediaType);

        for (const auto& [name, value] : attributes) {
            // Only the page background names the background record, since
            // the writer puts the record's id there alone; an id taken from
            // any other text would not come back after a save.
            const qsizetype at = name == kPageBackground ? value.indexOf(kTexture, 0, Qt::CaseInsensitive) : -1;
            if (at >= 0 && at + kTexture.size() < value.size()) {
                const QString after = value.mid(at + kTexture.size()).simplified();
                if (after.startsWith(QLatin1Char(':'))) {
                    if (CResourceItem* record = recordForItem(after.mid(1).simplified()))
                        page->m_ResourceFile = record;
                }
            }
            if (name == kMusic) {
                if (CResourceItem* record = recordForItem(value))
                    page->m_MusicFile = record;
            }
            setPageValue(page, name, value);
        }
    }
}

// ---- writing ----

bool CopfFile::SaveToOpf(const QString& path)
{
    if (m_Book == nullptr) {
        qWarning() << "CopfFile::SaveToOpf: no package model to write";
        return false;
    }
    const QByteArray text = PackageText();

    // Written whole through a temporary file: a full disk or a lost volume
    // leaves the album's previous package in place instead of a cut-off one.
    QString error;
    if (!WriteFileAtomically(path, text, &error)) {
        qWarning() << "CopfFile::SaveToOpf:" << path << error;
        Prompter().critical(nullptr, tr("Critical Error"),
                            tr("Cannot open file %1").arg(path) + QStringLiteral("\n(%1)").arg(error));
        return false;
    }
    return true;
}

QByteArray CopfFile::PackageText()
{
    if (m_Book == nullptr)
        return {};
    m_Out.clear();
    WriteHeader(kPackageIdentifier);
    WriteBody();
    m_WrittenPages.clear();
    return std::exchange(m_Out, {});
}

bool CopfFile::CarriesUnchanged(const QString& reference)
{
    if (reference.contains(QLatin1Char('\\')))
        return false;
    // escaped() drops what XML cannot hold and keeps a "&" that starts
    // "&amp;", which reads back as "&"; every other character reads back.
    const qsizetype size = reference.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = reference.at(i);
        if (c.isHighSurrogate() && i + 1 < size && reference.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !isXmlChar(c.unicode()))
            return false;
        if (c == QLatin1Char('&') && keepsAmpersand(QStringView(reference).mid(i + 1)))
            return false;
    }
    return true;
}

void CopfFile::WriteLine(int indent, const QString& text)
{
    m_Out += QByteArray(indent, ' ');
    m_Out += text.toUtf8();
    m_Out += "\r\n";
}

void CopfFile::WriteHeader(const QString& identifier)
{
    WriteLine(0, QStringLiteral("<?xml version = \"1.0\" encoding = \"UTF-8\"?>"));
    WriteLine(0, QString());
    WriteLine(0, QStringLiteral("<package unique-identifier = \"%1\">").arg(identifier));
}

void CopfFile::WriteDCMetaData(const QString& line)
{
    WriteLine(10, line);
}

void CopfFile::WriteBody()
{
    WriteLine(3, QStringLiteral("<metadata>"));
    WriteLine(6, QStringLiteral("<dc-metadata>"));
    WriteDCMetaData(QStringLiteral("<dc:Title>Unknown</dc:Title>"));
    WriteDCMetaData(QStringLiteral("<dc:Subject>Unknown</dc:Subject>"));
    WriteDCMetaData(QStringLiteral("<dc:Description/>"));
    WriteLine(6, QStringLiteral("</dc-metadata>"));
    WriteLine(6, QStringLiteral("<x-metadata>"));
    WriteXMetaData();
    WriteLine(6, QStringLiteral("</x-metadata>"));
    WriteLine(3, QStringLiteral("</metadata>"));

    NumberPages();
    WriteLine(3, QStringLiteral("<manifest>"));
    WriteManifest();
    WriteLine(3, QStringLiteral("</manifest>"));
    WriteLine(3, QStringLiteral("<spine>"));
    WriteSpine();
    WriteLine(3, QStringLiteral("</spine>"));
    WriteLine(0, QStringLiteral("</package>"));
}

void CopfFile::WriteXMetaData()
{
    for (auto it = m_Book->m_Attributes.begin(); it != m_Book->m_Attributes.end(); ++it)
        WriteXMetaData(it.key(), &it.value());
}

void CopfFile::WriteXMetaData(const QString& name, CItemAttr* value)
{
    if (value == nullptr)
        return;
    const QString head = QStringLiteral("<meta name = %1 content = %2")
                             .arg(quoted(name), quoted(withSlashes(value->m_Value)));
    if (value->m_Items.isEmpty()) {
        WriteLine(10, head + QStringLiteral("/>"));
        return;
    }
    WriteLine(10, head + QLatin1Char('>'));
    for (const QString& item : std::as_const(value->m_Items))
        WriteLine(14, QStringLiteral("<item href = %1/>").arg(quoted(withSlashes(item))));
    WriteLine(10, QStringLiteral("</meta>"));
}

void CopfFile::AttachMusicRecord(CopfPage* page, QHash<QString, CResourceItem*>& madeForPath)
{
    // The saving code keeps a page's music file as the "music" text alone,
    // while the reader takes that text as a manifest id. Listing the file in
    // the manifest and writing its id lets the music come back.
    if (page->m_MusicFile != nullptr)
        return;
    const CItemAttr* music = page->getAttribute(kMusic);
    if (music == nullptr || music->m_Value.isEmpty())
        return;
    CResourceItem*& record = madeForPath[music->m_Value];
    if (record == nullptr)
        record = m_Book->setResource(QStringLiteral(""), music->m_Value, kResourceMediaType);
    page->m_MusicFile = record;
}

void CopfFile::NumberPages()
{
    m_WrittenPages.clear();
    // Ids left from an earlier write would read as "already listed" and the
    // record would never reach the manifest.
    for (CResourceItem* record : std::as_const(m_Book->m_Resources))
        record->m_Id = QStringLiteral("");
    for (CopfPage* page : std::as_const(m_Book->m_Pages)) {
        if (page == nullptr)
            continue;
        for (CResourceItem* record : {page->m_ResourceFile, page->m_MusicFile}) {
            if (record != nullptr)
                record->m_Id = QStringLiteral("");
        }
    }

    QHash<QString, CResourceItem*> musicForPath;
    int number = 0;
    for (qsizetype i = 0; i < m_Book->m_Pages.size(); ++i) {
        CopfPage* page = m_Book->m_Pages.at(i);
        if (page == nullptr)
            continue;
        // The first page (the front cover) is always written; a later page
        // without a media type (the main content's record) is left out.
        if (i > 0) {
            if (page->getMediaType().isEmpty())
                continue;
            ++number;
        }
        AttachMusicRecord(page, musicForPath);

        WrittenPage written;
        written.page = page;
        setPageValue(page, OpfItemAttribute::Id, QStringLiteral("item%1").arg(number));
        if (page->m_ResourceFile != nullptr && page->m_ResourceFile->m_Id.isEmpty()) {
            page->m_ResourceFile->m_Id = QStringLiteral("resource%1_0_0").arg(number);
            written.background = page->m_ResourceFile;
        }
        if (page->m_MusicFile != nullptr && page->m_MusicFile->m_Id.isEmpty()) {
            page->m_MusicFile->m_Id = QStringLiteral("resource%1_1_0").arg(number);
            written.music = page->m_MusicFile;
        }
        m_WrittenPages.append(written);
    }
}

void CopfFile::WriteManifest()
{
    for (const WrittenPage& written : std::as_const(m_WrittenPages)) {
        WriteManifest(written.page->getId(), written.page->getHref(), written.page->getMediaType());
        for (const CResourceItem* record : {written.background, written.music}) {
            if (record != nullptr)
                WriteManifest(record->m_Id, record->m_Href, record->m_MediaType);
        }
    }
}

void CopfFile::WriteManifest(const QString& id, const QString& href, const QString& type)
{
    WriteLine(7, QStringLiteral("<item id = %1 href = %2 media-type = %3/>")
                     .arg(quoted(id), quoted(withSlashes(href)), quoted(type)));
}

void CopfFile::WriteSpine()
{
    for (const WrittenPage& written : std::as_const(m_WrittenPages))
        WriteSpine(written.page);
}

void CopfFile::WriteSpine(CopfPage* page)
{
    if (page == nullptr)
        return;
    QMap<QString, QString> values;
    for (auto it = page->m_Attributes.cbegin(); it != page->m_Attributes.cend(); ++it)
        values.insert(it.key(), it->m_Value);
    // The reader finds a page's music record only through its "music" value.
    if (page->m_MusicFile != nullptr)
        values.insert(kMusic, page->m_MusicFile->m_Id);
    if (values.contains(kPageBackground) && values.value(kPageBackground).contains(kTexture, Qt::CaseInsensitive))
        values.insert(kPageBackground, backgroundValue(values.value(kPageBackground), page->m_ResourceFile));

    QString line = QStringLiteral("<itemref idref = %1 ").arg(quoted(page->getId()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString& name = it.key();
        if (name == kIdRef || name == OpfItemAttribute::Id || name == OpfItemAttribute::Href || name == OpfItemAttribute::MediaType)
            continue;
        if (!isWritableName(name)) {
            qWarning() << "CopfFile::SaveToOpf: page attribute name not writable, left out:" << name;
            continue;
        }
        line += name + QStringLiteral(" = ") + quoted(it.value()) + QLatin1Char(' ');
    }
    line += QStringLiteral("/>");
    WriteLine(7, line);
}
