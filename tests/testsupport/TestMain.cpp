/*
 * Hands control to the shared harness and exits with its result.
 */
#include "testsupport/TestSupport.h"

int main(int argc, char** argv)
{
    return TestSupport::runRegisteredTests(argc, argv);
}
