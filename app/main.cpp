/*
 * Starts the program; main returns runVornexa's exit code unchanged.
 */
#include "TARNEX_Startup.h"

int main(int argc, char *argv[])
{
    return runVornexa(argc, argv);
}
