#include "jov/link.h"

int main(int argc, char **argv) { run_linker(argc, argv); }
