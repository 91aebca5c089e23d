#ifndef BREVADO_MODEL_COPFBOOK_H
#define BREVADO_MODEL_COPFBOOK_H

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include "model/CAttributeItem.h"
#include "model/IOpfPage.h"

class CopfPage;

// The names of a manifest item's own attributes, as pages and the package
// file spell them.
namespace OpfItemAttribute {
inline const QString Id = QStringLiteral("id");
inline const QString Href = QStringLiteral("href");
inline const QString MediaType = QStringLiteral("media-type");
} // namespace OpfItemAttribute

// The in-memory form of one album package: the named values of its extension
// metadata, its pages in spine order and the resource records (background
// pictures, music) that pages point to; it knows nothing of views. The album
// uses the subclass CBook, made by the package object COpfFile.
class CopfBook : public QObject
{
    Q_OBJECT

public:
    CopfBook();
    // Destroys the named values, then the pages, then the resource records.
    ~CopfBook() override;

    // A page with no attributes and no records: appended for a negative
    // index, inserted at the index otherwise (an index past the end appends).
    virtual CopfPage* newOpfPage(int index);
    // Empties the model: resource records, named values and pages, in that
    // order. Every page, record and value pointer handed out is then invalid.
    virtual void Init();
    // Exchanges the whole model (named values, pages, resource records) with
    // other's, so that a package read into a scratch book can replace this
    // one in one step.
    void SwapModel(CopfBook& other);

    // Makes a record with the three texts and appends it to m_Resources.
    CResourceItem* setResource(const QString& id, const QString& href, const QString& mediaType);
    // The first record with that id, or null.
    CResourceItem* getResource(const QString& id) const;

    // Replaces the text of an existing value, keeping its items and flag, or
    // adds a value with that text and no items.
    void setAttribute(const QString& name, const QString& value);
    // Stores a copy of the value (flag, text and items) under the name,
    // replacing any value of that name; a null value changes nothing.
    void setAttribute(const QString& name, CItemAttr* value);
    // The reader's name for setAttribute(name, text).
    void setOpfBookValue(const QString& name, const QString& value);
    // Appends href to the items of an existing value; no value, no change.
    void AddItemAttr(const QString& name, const QString& href);
    void RemoveAllItemAttr(const QString& name);
    // The stored value, or null; valid until the named values next change.
    CItemAttr* getAttribute(const QString& name);

    // Owned; in the order they were made.
    QList<CResourceItem*> m_Resources;
    // Owned; in spine order.
    QList<CopfPage*> m_Pages;
    // In ascending order of the name (UTF-16 code units, so upper case first).
    QMap<QString, CItemAttr> m_Attributes;
};

// One page of the package: its manifest data and spine attributes by name,
// and the book's records of its background picture and music file. Made by
// CopfBook::newOpfPage (or directly by the content provider, in the same
// empty state) and owned by the book's page list.
class CopfPage : public QObject, public IOpfPage
{
    Q_OBJECT

public:
    CopfPage();
    ~CopfPage() override;

    bool Supported(const QString& name) const override;

    QString getId() const override;
    QString getHref() const override;
    QString getMediaType() const override;
    QString getResourceFile() const override;
    QString getMusicFile() const override;
    CItemAttr* getAttribute(const QString& name) override;

    // "id", "href", "media-type" from the manifest item, then every attribute
    // of the spine entry; only the value text of each is used.
    QMap<QString, CItemAttr> m_Attributes;
    // Records of the book's m_Resources, not owned; several pages may share one.
    CResourceItem* m_ResourceFile = nullptr;
    CResourceItem* m_MusicFile = nullptr;
};

#endif
