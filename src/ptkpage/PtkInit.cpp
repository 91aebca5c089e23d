#include "ptkpage/PtkInit.h"

#include "pagekinds/PageKindInit.h"
#include "ptkpage/CpfPtk.h"

void PtkInitialization()
{
    RegisterFactory(new CpfPtk(nullptr));
}
