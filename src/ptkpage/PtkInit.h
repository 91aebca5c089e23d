#ifndef BREVADO_PTKPAGE_PTKINIT_H
#define BREVADO_PTKPAGE_PTKINIT_H

// The start-up registration of the free-form page kind, third of the five
// page-kind registrations of the entry function. The factory registry does not
// exist yet, so for now it registers nothing.
void PtkInitialization();

#endif
