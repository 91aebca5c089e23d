#ifndef BREVADO_PAGEKINDS_PAGEKINDINIT_H
#define BREVADO_PAGEKINDS_PAGEKINDINIT_H

// The start-up registration of the built-in list-and-picture page kinds. The
// entry function calls each once, in the order picture, overview, (free-form),
// contents, index, which becomes the order of the factory registry.
// The factory registry does not exist yet, so for now they register nothing.
void ImageInitialization();
void OverviewInitialization();
void TocInitialization();
void IndexInitialization();

#endif
