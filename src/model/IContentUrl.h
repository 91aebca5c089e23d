#ifndef BREVADO_MODEL_ICONTENTURL_H
#define BREVADO_MODEL_ICONTENTURL_H

#include <QObject>
#include <QString>

#include "Kernel/IQtInterface.h"
#include "model/IContent.h"

// The face of a content node whose page is a file. Ask a node
// Supported("IContentUrl") first, then reach this face from its object
// (AsObject). Its _AddRef and _Release do nothing: a node's references are
// counted through IContent alone.
class IContentUrl : public IQtInterface
{
public:
    // The page file's path.
    virtual QString GetUrl() = 0;
    // Gives the page file a new name in its folder, keeping its extension,
    // and follows it with the URL; a refused rename changes nothing.
    virtual void Rename(const QString& newBaseName) = 0;
    virtual QString getUrl() = 0;
    // Replaces the URL; no file is touched.
    virtual void setUrl(const QString& url) = 0;

protected:
    IContentUrl() = default;
    ~IContentUrl() override = default;
    IContentUrl(const IContentUrl&) = default;
    IContentUrl& operator=(const IContentUrl&) = default;
};

// The page file of a node whose page is a file; a null text for a null node
// and for a node without one.
inline QString UrlOf(IContent* content)
{
    if (content == nullptr || !content->Supported(QStringLiteral("IContentUrl")))
        return QString();
    auto* face = dynamic_cast<IContentUrl*>(content->AsObject());
    return face != nullptr ? face->getUrl() : QString();
}

#endif
