// Cover and theme templates. The folder is made even while it holds nothing yet, so
// the program always finds it.

#include "Generators.h"
#include "ResContext.h"

namespace resgen {

bool GenerateTemplates(const ResContext& ctx)
{
    return ctx.MakeFolder(QStringLiteral("Template"));
}

} // namespace resgen
