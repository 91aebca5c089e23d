#ifndef BREVADO_PTKPAGE_PTKINIT_H
#define BREVADO_PTKPAGE_PTKINIT_H

// The start-up registration of the free-form page kind, third of the five
// page-kind registrations of the entry function. It makes the free-form
// factory and hands it to RegisterFactory; until the free-form page kind
// exists it registers nothing.
void PtkInitialization();

#endif
