#ifndef BREVADO_MODEL_CCONTENTURL_H
#define BREVADO_MODEL_CCONTENTURL_H

#include <QString>

#include "model/CContent.h"
#include "model/IContentUrl.h"

class IPluginPageFactory;

// The content node of a page that is a file (a picture or a free-form page
// file): it knows the file's path and can rename the file on disk. The page
// factories make one per page file and pass themselves as its factory.
class CContentUrl : public CContent, public IContentUrl
{
    Q_OBJECT

public:
    // Asks the factory for the preferred side once more after the texts are
    // stored, since a factory may decide the side by the URL.
    CContentUrl(const QString& name, const QString& context, const QString& url,
                const QString& mediaType, const QString& extra, IPluginPageFactory* factory);
    ~CContentUrl() override;

    // The file name of the URL, extension included, whatever name was given.
    QString Name() override;
    bool Supported(const QString& name) const override;

    QString GetUrl() override;
    // The new name is newBaseName, a dot and the present file's last
    // extension; a file name without a dot has none, and none is added.
    // Refused, with file and URL unchanged: a name that is empty,
    // "." or "..", or holds a path separator (it would place the file in
    // another folder); a name another file of the folder already has; a
    // rename the file system refuses.
    void Rename(const QString& newBaseName) override;
    QString getUrl() override;
    void setUrl(const QString& url) override;
    // The media type the content was made with.
    QString getMediaType() const { return m_MediaType; }

protected:
    // Kept for the album document; nothing reads them back.
    QString m_Context;
    QString m_Url;
    QString m_MediaType;
    QString m_Extra;
};

#endif
