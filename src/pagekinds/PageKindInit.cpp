#include "pagekinds/PageKindInit.h"

#include "model/CContent.h"
#include "pagekinds/CPluginPageFactory.h"

// Each kind's factory is made and registered here once that page kind exists;
// until then there is nothing to register.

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

void RegisterFactory(CPluginPageFactory* factory)
{
    if (factory != nullptr)
        RegisterPageFactory(factory);
}
