/*
 * Passes the process's arguments and exit status through to bundro_main.
 */
#include "platform/bundro/bundro.h"

int main(int argc, char **argv) { return bundro_main(argc, argv); }
