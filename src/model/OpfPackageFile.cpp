#include "model/OpfPackageFile.h"

#include <QObject>

#include "document/CFlipdoc.h"
#include "model/CBook.h"
#include "model/CopfFile.h"
#include "settings/CMacAttributeSet.h"

COpfFile::COpfFile(QObject* viewDocument)
{
    auto* flipdoc = qobject_cast<CFlipdoc*>(viewDocument);
    m_Book = new CBook(flipdoc);
    m_OpfFile = new CopfFile;
    m_OpfFile->m_Book = m_Book;
    m_OpfFile->init();
    m_Modified = false;
    // A fresh package starts the album from the user's default settings.
    if (s_DefaultAttributeSet != nullptr)
        s_DefaultAttributeSet->Save(flipdoc != nullptr ? flipdoc->m_Opf : nullptr);
}

COpfFile::~COpfFile()
{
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
