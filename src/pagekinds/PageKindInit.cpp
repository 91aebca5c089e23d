#include "pagekinds/PageKindInit.h"

// Each page kind makes its factory here and registers it once the content
// tree's factory registry exists; until then there is nothing to register.

void ImageInitialization()
{
}

void OverviewInitialization()
{
}

void TocInitialization()
{
}

void IndexInitialization()
{
}
