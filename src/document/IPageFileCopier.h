#ifndef BREVADO_DOCUMENT_IPAGEFILECOPIER_H
#define BREVADO_DOCUMENT_IPAGEFILECOPIER_H

#include <QString>

#include "Kernel/RegisteredService.h"

// How a copying save carries an album's page files into its companion
// folder: picture files and free-form page files with the pictures they
// name. The free-form page kind knows the page files and registers itself
// with SetPageFileCopier when it registers its page factory; until then a
// save copies every file byte for byte.
class IPageFileCopier
{
public:
    virtual ~IPageFileCopier() = default;

    // Whether the existing file is a picture or free-form page file, which
    // the copier carries itself.
    virtual bool IsPageFile(const QString& path) = 0;
    // Copies source into folder as name, with the pictures a free-form page
    // names beside it; answers whether the copy is in place.
    virtual bool CopyPageFileAs(const QString& source, const QString& folder, const QString& name) = 0;
    // Whether name in folder already holds exactly the copy of the free-form
    // page source, its pictures included.
    virtual bool IsPageFileCopy(const QString& source, const QString& folder, const QString& name) = 0;

protected:
    IPageFileCopier() = default;
    IPageFileCopier(const IPageFileCopier&) = default;
    IPageFileCopier& operator=(const IPageFileCopier&) = default;
};

// The copier in use, or null; not owned.
inline IPageFileCopier* PageFileCopier()
{
    return RegisteredService<IPageFileCopier>();
}

inline void SetPageFileCopier(IPageFileCopier* copier)
{
    RegisteredService<IPageFileCopier>() = copier;
}

#endif
