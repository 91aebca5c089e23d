#ifndef BREVADO_MODEL_PAGEFACTORYCHOICE_H
#define BREVADO_MODEL_PAGEFACTORYCHOICE_H

#include <QList>
#include <QString>

class IPluginPageFactory;

// The choice of a page's kind from its file reference and media type, shared
// by the album document and whoever else has to know which kind a page gets.
// Lists of extensions and media types are compared entry by entry, never as
// substrings of the joined list, so ".g" does not serve "x.jpg".

// The extension key of a file reference, lower-cased and without its dot:
// "htm" for a web address ("http://", "https://" or "www." in any case),
// else the text after the last dot; empty when there is no dot or a path
// separator follows it.
QString PageFactoryKey(const QString& href);

// Whether one of the factory's extensions is the key (with or without its
// leading dot), ignoring case. An empty key is served by nobody.
bool ServesExtension(IPluginPageFactory* factory, const QString& key);

// Whether one of the factory's media types is mediaType, ignoring case (media
// types are case-insensitive). An empty media type is served by nobody.
bool ServesMediaType(IPluginPageFactory* factory, const QString& mediaType);

// The first factory, in list order, that serves the reference's extension;
// else the last one that serves the media type; null when none does. Null
// entries are skipped. Pass the provider's preferred list when it has one,
// else CContent::PageFactories.
IPluginPageFactory* ChoosePageFactory(const QList<IPluginPageFactory*>& factories, const QString& href,
                                      const QString& mediaType);

#endif
