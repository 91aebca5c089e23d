#ifndef BREVADO_MODEL_OPFPACKAGEFILE_H
#define BREVADO_MODEL_OPFPACKAGEFILE_H

#include <QString>

#include "Kernel/IQtInterface.h"

class CBook;
class CopfFile;
class QObject;

// The open album package as the main window sees it: whether the album has
// changes that are not saved. Reached through the content provider's package
// object; nothing in the package model sets the flag by itself.
class IOpfFile : public IQtInterface
{
public:
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;

protected:
    IOpfFile() = default;
    ~IOpfFile() override = default;
    IOpfFile(const IOpfFile&) = default;
    IOpfFile& operator=(const IOpfFile&) = default;
};

// The open album package: the package book with its settings mapping, the
// package file's reader and writer, and the modified flag. The content
// provider makes one for its view document whenever it opens, creates or
// first saves an album, and deletes it with the next one.
class COpfFile : public IOpfFile
{
public:
    // viewDocument is the album's view document (a CFlipdoc, whose book
    // settings get the built-in values), then the user's defaults when they
    // are registered (IAlbumDefaults).
    explicit COpfFile(QObject* viewDocument);
    // Deletes the reader and writer, then the book with its pages and records.
    ~COpfFile() override;

    COpfFile(const COpfFile&) = delete;
    COpfFile& operator=(const COpfFile&) = delete;

    bool Supported(const QString& name) const override;
    bool IsModified() const override;
    void SetModified(bool modified) override;

    // Both owned.
    CBook* m_Book = nullptr;
    CopfFile* m_OpfFile = nullptr;
    bool m_Modified = false;
};

#endif
