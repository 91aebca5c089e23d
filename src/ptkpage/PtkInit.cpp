#include "ptkpage/PtkInit.h"

// The free-form factory is made and handed to RegisterFactory
// (pagekinds/PageKindInit.h) here once the free-form page kind exists.
void PtkInitialization()
{
}
