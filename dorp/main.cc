/*
 * Hands the command line to assembler_main and returns its result.
 */
#include "dorp/assembler.h"

int main(int argc, char **argv) { return assembler_main(argc, argv); }
