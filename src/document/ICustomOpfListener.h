#ifndef BREVADO_DOCUMENT_ICUSTOMOPFLISTENER_H
#define BREVADO_DOCUMENT_ICUSTOMOPFLISTENER_H

#include <QRect>
#include <QString>

#include "Kernel/IQtInterface.h"

class CCustomOpf;
class CViewdoc;

// What a book view implements to follow the album document. The view
// document calls exactly one OL_ operation per view each time the outermost
// edit bracket closes, after the pages were renumbered.
class ICustomOpfListener : public IQtInterface
{
public:
    bool Supported(const QString& name) const override
    {
        return name == QLatin1String("ICustomOpfListener") || name == QLatin1String("IQtInterface");
    }

    // The document is letting its contents go; the page objects are flushed.
    virtual void OL_ReleaseContents(CCustomOpf* document) = 0;
    // The document has new contents or a new main content.
    virtual void OL_NewContents(CCustomOpf* document) = 0;
    // Pages were added or removed, or a bracket closed without changes.
    virtual void OL_ResetContents(CCustomOpf* document) = 0;
    // The view document's settings (page direction) changed.
    virtual void OL_ViewdocChanged(CViewdoc* viewdoc) = 0;
    // The view's client area, asked when the view becomes the activating one.
    virtual QRect GetClientRectangle() = 0;

protected:
    ICustomOpfListener() = default;
    ~ICustomOpfListener() override = default;
    ICustomOpfListener(const ICustomOpfListener&) = default;
    ICustomOpfListener& operator=(const ICustomOpfListener&) = default;
};

#endif
