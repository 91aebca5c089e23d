/*
 * Hands the process entry to BrevadoMain and returns its result.
 */
#include "app/Main.h"

int main(int argc, char** argv)
{
    return BrevadoMain(argc, argv);
}
