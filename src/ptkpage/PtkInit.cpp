#include "ptkpage/PtkInit.h"

// The free-form factory is made and registered here once the content tree's
// factory registry exists.
void PtkInitialization()
{
}
