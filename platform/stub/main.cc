// stub [--port N [--any-user]] [--no-breakpoint-packets] [--plain] PROGRAM: serves the remote
// protocol for PROGRAM on the simulator, on standard input and output or on one connection to the
// loopback port N from the same user. "stub --help" says more.

#include "platform/stub/stub.h"

int stub_main(int argc, char **argv);

int main(int argc, char **argv) { return stub_main(argc, argv); }
