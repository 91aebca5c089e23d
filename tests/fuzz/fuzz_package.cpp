// Reads arbitrary text as an album package. A text that does not read leaves
// the model empty and tells the user once; one that reads is written, and the
// written text must read again (the writer always writes well-formed text)
// and write again byte for byte the same: writing is stable after one round.
// The streaming reader must also take exactly what a reading of the whole
// document tree takes, the way packages have always been read.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QColor>
#include <QDomAttr>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "FuzzSupport.h"
#include "Kernel/platform/IPrompter.h"
#include "model/CopfBook.h"
#include "model/CopfFile.h"
#include "testsupport/SilentPrompter.h"

using FuzzSupport::require;

namespace {

// One prompter serves every run of the process. Its count is cleared at the start of each run, and
// both readings of that run add to it.
CSilentPrompter s_prompter;

// The package read through the document tree: the first three child
// elements of the root are the metadata, the manifest and the spine; the
// first manifest item of an id is the one found.
bool readThroughTree(const QByteArray& text, CopfBook& book)
{
    QDomDocument document;
    // A text that is not well-formed ends here, before the book is touched, so the tree's model
    // stays as empty as the reader's must be. With namespace processing off, names keep their
    // prefixes as written.
    if (!document.setContent(text, false))
        return false;
    // A missing attribute gives a null text, because described() prints null and empty texts
    // differently and the two readings must agree on that too.
    const auto orNull = [](const QDomElement& element, const QString& name) {
        return element.hasAttribute(name) ? element.attribute(name) : QString();
    };
    // Paths are compared with forward slashes: "pics\a.jpg" becomes "pics/a.jpg". A null text is
    // passed on as null.
    const auto slashed = [&orNull](const QDomElement& element, const QString& name) {
        const QString value = orNull(element, name);
        return value.isNull() ? value : QString(value).replace(QLatin1Char('\\'), QLatin1Char('/'));
    };
    // The sections are taken by position, whatever their tag names. If one is missing its element
    // is null, a null element has no children, and the loops below simply do not run.
    const QDomElement metadata = document.documentElement().firstChildElement();
    const QDomElement manifest = metadata.nextSiblingElement();
    const QDomElement spine = manifest.nextSiblingElement();

    for (QDomElement section = metadata.firstChildElement(); !section.isNull(); section = section.nextSiblingElement()) {
        if (section.tagName() != QLatin1String("x-metadata"))
            continue;
        for (QDomElement meta = section.firstChildElement(QStringLiteral("meta")); !meta.isNull();
             meta = meta.nextSiblingElement(QStringLiteral("meta"))) {
            const QString name = orNull(meta, QStringLiteral("name"));
            book.setOpfBookValue(name, slashed(meta, QStringLiteral("content")));
            for (QDomElement item = meta.firstChildElement(QStringLiteral("item")); !item.isNull();
                 item = item.nextSiblingElement(QStringLiteral("item")))
                book.AddItemAttr(name, slashed(item, QStringLiteral("href")));
        }
    }

    // Items without an id are looked up under the empty text, so they share one key with an item
    // whose id is empty, and the first of them hides the rest.
    QHash<QString, QDomElement> items;
    for (QDomElement item = manifest.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item"))) {
        if (!items.contains(item.attribute(QStringLiteral("id"))))
            items.insert(item.attribute(QStringLiteral("id")), item);
    }
    // One record is kept per manifest id, so pages that name the same id point to the same record.
    // An id the manifest lacks gives nullptr and makes no record.
    QHash<QString, CResourceItem*> records;
    const auto recordFor = [&](const QString& id) -> CResourceItem* {
        if (records.contains(id))
            return records.value(id);
        const QDomElement item = items.value(id);
        if (item.isNull())
            return nullptr;
        return records[id] = book.setResource(QStringLiteral(""), slashed(item, QStringLiteral("href")),
                                              orNull(item, QStringLiteral("media-type")));
    };
    // This replaces a value already set. The item's id, href and media-type go in first, so an
    // itemref attribute of the same name wins over them, and its value is taken as written,
    // backslashes included.
    const auto set = [](CopfPage* page, const QString& name, const QString& value) {
        page->m_Attributes[name].m_Value = value;
    };
    for (QDomElement entry = spine.firstChildElement(QStringLiteral("itemref")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("itemref"))) {
        if (!entry.hasAttribute(QStringLiteral("idref")))
            continue;
        const QDomElement item = items.value(entry.attribute(QStringLiteral("idref")));
        // An empty idref can find an item that has no id at all, and such an entry makes no page.
        // Both checks come before newOpfPage, so a skipped entry leaves nothing in the book.
        if (item.isNull() || !item.hasAttribute(QStringLiteral("id")))
            continue;
        CopfPage* page = book.newOpfPage(-1);
        set(page, QStringLiteral("id"), item.attribute(QStringLiteral("id")));
        set(page, QStringLiteral("href"), slashed(item, QStringLiteral("href")));
        set(page, QStringLiteral("media-type"), orNull(item, QStringLiteral("media-type")));
        QList<QPair<QString, QString>> attributes;
        const QDomNamedNodeMap map = entry.attributes();
        for (int i = 0; i < map.count(); ++i)
            attributes.append({map.item(i).toAttr().name(), map.item(i).toAttr().value()});
        // The attribute map promises no order, but records are made while the attributes are
        // walked and described() prints their places. Sorting by name fixes the order: "music"
        // asks for its record before "page_background" does.
        std::sort(attributes.begin(), attributes.end());
        for (const auto& [name, value] : std::as_const(attributes)) {
            const qsizetype at = name == QLatin1String("page_background")
                                     ? value.indexOf(QLatin1String("texture"), 0, Qt::CaseInsensitive)
                                     : -1;
            // 7 is the length of "texture", and at least one character must follow it. For
            // "Texture : bg1" the rest simplifies to ": bg1", and the text after the colon to
            // "bg1", the id looked up. Everything after the colon counts as the id, and only the
            // first "texture" in the value is tried.
            if (at >= 0 && at + 7 < value.size()) {
                const QString after = value.mid(at + 7).simplified();
                if (after.startsWith(QLatin1Char(':'))) {
                    // An unknown id leaves the page's record as it was; the attribute's text is
                    // still stored below.
                    if (CResourceItem* record = recordFor(after.mid(1).simplified()))
                        page->m_ResourceFile = record;
                }
            }
            if (name == QLatin1String("music")) {
                // Here the whole value is the id, with no white space trimmed from it.
                if (CResourceItem* record = recordFor(value))
                    page->m_MusicFile = record;
            }
            set(page, name, value);
        }
    }
    // Any well-formed document counts as read, even one with no sections, which leaves the book
    // empty.
    return true;
}

// Everything a read puts into the model, null texts told apart from empty
// ones and shared records by their place.
QString described(const CopfBook& book)
{
    const auto text = [](const QString& value) {
        return value.isNull() ? QStringLiteral("<null>") : FuzzSupport::shown(value);
    };
    const auto record = [&](const CResourceItem* item) {
        if (item == nullptr)
            return QStringLiteral("none");
        // The place in the book's list tells two records with equal texts apart. It is -1 for a
        // record that the list does not hold.
        return QString::number(book.m_Resources.indexOf(item)) + QLatin1Char(' ') + text(item->m_Href)
               + QLatin1Char(' ') + text(item->m_MediaType);
    };
    QString out;
    for (auto it = book.m_Attributes.cbegin(); it != book.m_Attributes.cend(); ++it) {
        out += QStringLiteral("value %1 = %2").arg(text(it.key()), text(it->m_Value));
        for (const QString& item : it->m_Items)
            out += QStringLiteral(" item %1").arg(text(item));
        out += QLatin1Char('\n');
    }
    for (const CopfPage* page : book.m_Pages) {
        out += QStringLiteral("page");
        for (auto it = page->m_Attributes.cbegin(); it != page->m_Attributes.cend(); ++it)
            out += QStringLiteral(" %1=%2").arg(text(it.key()), text(it->m_Value));
        out += QStringLiteral(" background %1 music %2\n").arg(record(page->m_ResourceFile), record(page->m_MusicFile));
    }
    // The count also shows records that no page points to, which the page lines above cannot
    // reveal.
    return out + QStringLiteral("records %1\n").arg(book.m_Resources.size());
}

bool isEmpty(const CopfBook& book)
{
    return book.m_Pages.isEmpty() && book.m_Resources.isEmpty() && book.m_Attributes.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceQtMessages();
    // The prompter has to be in place before the first text is parsed, and being static it
    // outlives every run that may call it.
    SetPrompter(&s_prompter);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QStringLiteral("fuzz.opf");
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));

    // Without this, a prompt from an earlier input would break the counts checked below.
    s_prompter.m_Calls = 0;
    // The book is declared before its reader, so it is destroyed after it and m_Book stays valid
    // for the reader's whole life.
    CopfBook book;
    CopfFile reader;
    reader.m_Book = &book;
    const bool read = reader.ParseText(text, path);
    CopfBook tree;
    // The results must match both ways: a text that only one of the two readings accepts fails
    // here.
    require(readThroughTree(text, tree) == read, "the text reads as its document tree reads");
    require(!read || described(book) == described(tree), "the model is what the document tree gives", [&] {
        return described(book) + QStringLiteral("---- through the tree ----\n") + described(tree);
    });
    if (!read) {
        require(isEmpty(book), "a text that does not read leaves the model empty");
        require(s_prompter.m_Calls == 1, "a text that does not read is told once");
        return 0;
    }
    require(s_prompter.m_Calls == 0, "a text that reads is told nothing");
    const QByteArray first = reader.PackageText();

    // A fresh book makes sure that the second writing rests only on what the first one put into
    // the text.
    CopfBook again;
    CopfFile rereader;
    rereader.m_Book = &again;
    require(rereader.ParseText(first, path), "the written text reads", [&] { return QString::fromUtf8(first); });
    // The count was still zero after the first reading, so any prompt seen here comes from the
    // written text.
    require(s_prompter.m_Calls == 0, "the written text is told nothing");
    const QByteArray second = rereader.PackageText();
    // The two writings are compared with each other and not with the input, which may hold things
    // the model drops, such as an itemref without an idref.
    require(second == first, "writing is stable after one round", [&] {
        return QString::fromUtf8(first) + QStringLiteral("\n---- written again ----\n") + QString::fromUtf8(second);
    });
    return 0;
}
