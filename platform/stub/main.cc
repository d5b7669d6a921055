// stub [--port N] [--no-breakpoint-packets] PROGRAM: serves the remote protocol for PROGRAM on
// the simulator, on standard input and output or on one connection to the loopback port N.

#include "platform/stub/stub.h"

int stub_main(int argc, char **argv);

int main(int argc, char **argv) { return stub_main(argc, argv); }
