#include "zox/cli/command_line.h"

int main(int argc, char **argv) { zox_main(argc, argv); }
