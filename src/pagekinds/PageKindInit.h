#ifndef BREVADO_PAGEKINDS_PAGEKINDINIT_H
#define BREVADO_PAGEKINDS_PAGEKINDINIT_H

class CPluginPageFactory;

// The start-up registration of the built-in list-and-picture page kinds. The
// entry function calls each once, in the order picture, overview, (free-form),
// contents, index, which becomes the order of the factory registry. Each kind
// makes its factory and hands it to RegisterFactory; until the kinds
// themselves exist these register nothing.
void ImageInitialization();
void OverviewInitialization();
void TocInitialization();
void IndexInitialization();

// Registers a page kind's factory with the content tree's registry, which
// owns it from then on; null is ignored.
void RegisterFactory(CPluginPageFactory* factory);

#endif
