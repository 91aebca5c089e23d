#ifndef BREVADO_PTKPAGE_PTKINIT_H
#define BREVADO_PTKPAGE_PTKINIT_H

// The start-up registration of the free-form page kind, third of the five
// page-kind registrations of the entry function (after the picture and
// overview kinds, before the contents and index kinds). It makes the
// free-form factory and hands it to RegisterFactory. It also lends the
// picture page kind its widgets, the full-screen viewer its drawing of page
// files and the album document's saves its copying of picture and page
// files.
void PtkInitialization();

#endif
