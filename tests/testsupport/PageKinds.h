#ifndef BREVADO_TESTS_PAGEKINDS_H
#define BREVADO_TESTS_PAGEKINDS_H

#include "pagekinds/PageKindInit.h"
#include "ptkpage/PtkInit.h"

namespace TestSupport {

// Registers the five built-in page kinds in the order the program's entry
// function does; UnRegisterPageFactory takes them out again.
inline void registerBuiltInPageKinds()
{
    ImageInitialization();
    OverviewInitialization();
    PtkInitialization();
    TocInitialization();
    IndexInitialization();
}

} // namespace TestSupport

#endif
