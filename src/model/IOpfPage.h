#ifndef BREVADO_MODEL_IOPFPAGE_H
#define BREVADO_MODEL_IOPFPAGE_H

#include <QString>

#include "Kernel/IQtInterface.h"

class CItemAttr;

// One page of an album package as the album document sees it: its manifest
// data, its page attributes by name and the files its background and music
// records name. The package book owns the pages; the content provider hands
// them out, valid until the package model is next reset or deleted.
class IOpfPage : public IQtInterface
{
public:
    // The "id", "href" and "media-type" texts; a null string when the page
    // has no such attribute (an empty one is a value of its own).
    virtual QString getId() const = 0;
    virtual QString getHref() const = 0;
    virtual QString getMediaType() const = 0;
    // The attribute of that name, or null; valid until the page's attributes
    // are next changed.
    virtual CItemAttr* getAttribute(const QString& name) = 0;
    // The href of the background or music record, or "" when there is none.
    virtual QString getResourceFile() const = 0;
    virtual QString getMusicFile() const = 0;

protected:
    IOpfPage() = default;
    ~IOpfPage() override = default;
    IOpfPage(const IOpfPage&) = default;
    IOpfPage& operator=(const IOpfPage&) = default;
};

#endif
