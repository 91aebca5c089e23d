/*
 * Builds the open album package from a book and the file reader and writer that works on that same
 * book, and keeps the modified flag callers set.
 */
#include "model/OpfPackageFile.h"

#include <QObject>

#include "model/CBook.h"
#include "model/CBookSettings.h"
#include "model/CopfFile.h"
#include "model/IAlbumDefaults.h"

COpfFile::COpfFile(QObject* viewDocument)
{
    m_Book = new CBook(dynamic_cast<CBookSettings*>(viewDocument));
    m_OpfFile = new CopfFile;
    m_OpfFile->m_Book = m_Book;
    // init resets the model through m_Book, so the book must be attached first.
    m_OpfFile->init();
    m_Modified = false;
    // A fresh package starts the album from the user's default settings.
    if (IAlbumDefaults* defaults = AlbumDefaults())
        defaults->StartAlbum(viewDocument);
}

COpfFile::~COpfFile()
{
    // CopfFile points at the book without owning it, so it goes first.
    delete m_OpfFile;
    delete m_Book;
}

bool COpfFile::Supported(const QString& name) const
{
    return name == QLatin1String("IOpfFile") || IOpfFile::Supported(name);
}

bool COpfFile::IsModified() const
{
    return m_Modified;
}

void COpfFile::SetModified(bool modified)
{
    m_Modified = modified;
}
