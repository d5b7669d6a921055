/*
 * Hands the command line to `driver_main` with `preprocessor_hooks`; the result is the exit
 * status.
 */
#include "yrc/driver.h"

int main(int argc, char **argv) { return driver_main(argc, argv, preprocessor_hooks); }
