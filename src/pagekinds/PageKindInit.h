#ifndef BREVADO_PAGEKINDS_PAGEKINDINIT_H
#define BREVADO_PAGEKINDS_PAGEKINDINIT_H

class CPluginPageFactory;

// The start-up registration of the built-in page kinds. The entry function
// calls ImageInitialization, OverviewInitialization, PtkInitialization
// (ptkpage/PtkInit.h), TocInitialization and IndexInitialization once each, in
// this order, which becomes the order of the factory registry and so decides
// the choice of a page's kind (model/PageFactoryChoice.h). Each makes its
// kind's factory and hands it to RegisterFactory.
void ImageInitialization();
void OverviewInitialization();
void TocInitialization();
void IndexInitialization();

// Registers a page kind's factory with the content tree's registry
// (CContent::PageFactories), which owns it from then on; null is ignored.
void RegisterFactory(CPluginPageFactory* factory);

#endif
