#ifndef BREVADO_TESTS_PAGEKINDS_H
#define BREVADO_TESTS_PAGEKINDS_H

#include "app/Main.h"

namespace TestSupport {

// Registers the five built-in page kinds as the program's start-up does;
// UnRegisterPageFactory takes them out again.
inline void registerBuiltInPageKinds()
{
    RegisterPageKinds();
}

} // namespace TestSupport

#endif
