// bundro, the driver's link step: it runs our linker with the emulation and the run-time files
// of the ABI and byte order that the compilation used.

#pragma once

int bundro_main(int argc, char **argv);
