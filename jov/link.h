// One run of the linker, from its command line to its exit status.
#pragma once

[[noreturn]] void run_linker(int argc, char **argv);
