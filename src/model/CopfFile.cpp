#include "model/CopfFile.h"

#include <algorithm>
#include <utility>

#include <QDebug>
#include <QDomAttr>
#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QStringView>

#include "Kernel/AtomicFile.h"
#include "Kernel/platform/IPrompter.h"
#include "model/CAttributeItem.h"
#include "model/CopfBook.h"

namespace {

const QString kPackageIdentifier = QStringLiteral("{BA6924C0-7DC1-11D4-8A6F-0080C7E70573}");
const QString kTexture = QStringLiteral("texture");
const QString kMusic = QStringLiteral("music");
const QString kPageBackground = QStringLiteral("page_background");
const QString kId = QStringLiteral("id");
const QString kIdRef = QStringLiteral("idref");
const QString kHref = QStringLiteral("href");
const QString kMediaType = QStringLiteral("media-type");
const QString kItem = QStringLiteral("item");

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text as it stands inside a double-quoted attribute value. A "&" that
// already starts "&amp;" is kept, so a text escaped once is not escaped again.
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
            out += QStringView(text).mid(i + 1).startsWith(u"amp;") ? QStringLiteral("&")
                                                                     : QStringLiteral("&amp;");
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
    const qsizetype at = stored.indexOf(kTexture);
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
QString attributeOrNull(const QDomElement& element, const QString& name)
{
    return element.hasAttribute(name) ? element.attribute(name) : QString();
}

// A metadata text or file reference as the reader keeps it: with "/" for
// every backslash, and null when the attribute is missing.
QString slashedAttributeOrNull(const QDomElement& element, const QString& name)
{
    const QString text = attributeOrNull(element, name);
    return text.isNull() ? text : withSlashes(text);
}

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
    // caller's to handle; only a file that is there and fails is an error.
    if (!QFileInfo::exists(path)) {
        qWarning() << "CopfFile::Parse: no file at" << path;
        return false;
    }

    m_File.setFileName(path);
    if (!m_File.open(QIODevice::ReadOnly)) {
        qWarning() << "CopfFile::Parse:" << path << m_File.errorString();
        Prompter().critical(nullptr, tr("Critical Error"), tr("Cannot open file %1").arg(path));
        return false;
    }

    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(&m_File, false, &error, &line, &column)) {
        m_File.close();
        qWarning().noquote() << QStringLiteral("CopfFile::Parse: %1:%2:%3: %4").arg(path).arg(line).arg(column).arg(error);
        Prompter().critical(nullptr, tr("Critical Error"), tr("Parsing error for file %1").arg(path));
        return false;
    }
    m_File.close();

    // Elements only: a comment or processing instruction before a section
    // must not shift the roles of the three sections.
    const QDomElement root = document.documentElement();
    const QDomElement metadata = root.firstChildElement();
    const QDomElement manifest = metadata.nextSiblingElement();
    const QDomElement spine = manifest.nextSiblingElement();

    m_ParsedRecords.clear();
    ParseMetadata(metadata);
    ParseSpine(spine, manifest);
    m_ParsedRecords.clear();
    return true;
}

void CopfFile::ParseMetadata(const QDomElement& metadata)
{
    for (QDomElement section = metadata.firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        if (section.tagName() == QLatin1String("dc-metadata"))
            priParseMeta(section, 0);
        else if (section.tagName() == QLatin1String("x-metadata"))
            priParseMeta(section, 1);
    }
}

void CopfFile::priParseMeta(const QDomElement& section, int kind)
{
    // The Dublin Core part is fixed text; nothing of it is kept.
    if (kind != 1)
        return;
    for (QDomElement meta = section.firstChildElement(QStringLiteral("meta")); !meta.isNull();
         meta = meta.nextSiblingElement(QStringLiteral("meta"))) {
        const QString name = attributeOrNull(meta, QStringLiteral("name"));
        m_Book->setOpfBookValue(name, slashedAttributeOrNull(meta, QStringLiteral("content")));
        for (QDomElement item = meta.firstChildElement(kItem); !item.isNull();
             item = item.nextSiblingElement(kItem)) {
            m_Book->AddItemAttr(name, slashedAttributeOrNull(item, kHref));
        }
    }
}

QDomElement CopfFile::ParseManifest(const QDomElement& manifest, const QString& id) const
{
    for (QDomElement item = manifest.firstChildElement(kItem); !item.isNull();
         item = item.nextSiblingElement(kItem)) {
        if (item.attribute(kId) == id)
            return item;
    }
    return {};
}

CResourceItem* CopfFile::recordForItem(const QDomElement& manifest, const QString& id)
{
    // One record per manifest item, so pages that share a picture or a song
    // share a record again, and writing the model back lists it once.
    const auto known = m_ParsedRecords.constFind(id);
    if (known != m_ParsedRecords.constEnd())
        return known.value();
    const QDomElement item = ParseManifest(manifest, id);
    if (item.isNull())
        return nullptr;
    CResourceItem* record = m_Book->setResource(QStringLiteral(""), slashedAttributeOrNull(item, kHref),
                                                attributeOrNull(item, kMediaType));
    m_ParsedRecords.insert(id, record);
    return record;
}

void CopfFile::ParseSpine(const QDomElement& spine, const QDomElement& manifest)
{
    for (QDomElement entry = spine.firstChildElement(QStringLiteral("itemref")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("itemref"))) {
        if (!entry.hasAttribute(kIdRef))
            continue;
        const QDomElement item = ParseManifest(manifest, entry.attribute(kIdRef));
        if (item.isNull() || !item.hasAttribute(kId))
            continue;

        CopfPage* page = m_Book->newOpfPage(-1);
        setPageValue(page, kId, item.attribute(kId));
        setPageValue(page, kHref, slashedAttributeOrNull(item, kHref));
        setPageValue(page, kMediaType, attributeOrNull(item, kMediaType));

        // The DOM keeps no attribute order; taking them by name keeps a read
        // the same from run to run.
        QList<QPair<QString, QString>> attributes;
        const QDomNamedNodeMap map = entry.attributes();
        for (int i = 0; i < map.count(); ++i) {
            const QDomAttr attribute = map.item(i).toAttr();
            attributes.append({attribute.name(), attribute.value()});
        }
        std::sort(attributes.begin(), attributes.end());

        for (const auto& [name, value] : std::as_const(attributes)) {
            const qsizetype at = value.indexOf(kTexture, 0, Qt::CaseInsensitive);
            if (at >= 0 && at + kTexture.size() < value.size()) {
                const QString after = value.mid(at + kTexture.size()).simplified();
                if (after.startsWith(QLatin1Char(':'))) {
                    if (CResourceItem* record = recordForItem(manifest, after.mid(1).simplified()))
                        page->m_ResourceFile = record;
                }
            }
            if (name == kMusic) {
                if (CResourceItem* record = recordForItem(manifest, value))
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
    m_Out.clear();
    WriteHeader(kPackageIdentifier);
    WriteBody();
    const QByteArray text = std::exchange(m_Out, {});
    m_WrittenPages.clear();

    // Written whole through a temporary file: a full disk or a lost volume
    // leaves the album's previous package in place instead of a cut-off one.
    QString error;
    if (!WriteFileAtomically(path, text, &error)) {
        qWarning() << "CopfFile::SaveToOpf:" << path << error;
        Prompter().critical(nullptr, tr("Critical Error"), tr("Cannot open file %1").arg(path));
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
        setPageValue(page, kId, QStringLiteral("item%1").arg(number));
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
    if (values.contains(kPageBackground) && values.value(kPageBackground).contains(kTexture))
        values.insert(kPageBackground, backgroundValue(values.value(kPageBackground), page->m_ResourceFile));

    QString line = QStringLiteral("<itemref idref = %1 ").arg(quoted(page->getId()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString& name = it.key();
        if (name == kIdRef || name == kId || name == kHref || name == kMediaType)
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
