#include "pagekinds/PageKindInit.h"

#include "model/CContent.h"
#include "pagekinds/CPluginPageFactory.h"
#include "pagekinds/CpfImage.h"
#include "pagekinds/CpfIndex.h"
#include "pagekinds/CpfOverview.h"
#include "pagekinds/CpfToc.h"

// The factories registered here claim their pages' media types and
// extensions, so every page of an album gets its kind.

void ImageInitialization()
{
    RegisterFactory(new CpfImage(nullptr));
}

void OverviewInitialization()
{
    RegisterFactory(new CpfOverview(nullptr));
}

void TocInitialization()
{
    RegisterFactory(new CpfToc(nullptr));
}

void IndexInitialization()
{
    RegisterFactory(new CpfIndex(nullptr));
}

void RegisterFactory(CPluginPageFactory* factory)
{
    // The registry itself drops a null factory.
    RegisterPageFactory(factory);
}
