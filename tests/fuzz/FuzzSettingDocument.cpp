// The fuzz build reads and writes the setting items' text forms without an
// album document: the items never reach one.

#include "settings/SettingDocument.h"

CFlipdoc* ViewDocumentOf(CCustomOpf* /*document*/)
{
    return nullptr;
}

CContent* CoverContentOf(CFlipdoc* /*viewDocument*/, bool /*front*/)
{
    return nullptr;
}
