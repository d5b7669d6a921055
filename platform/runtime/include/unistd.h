/* Reading and writing the simulator's console: descriptors 0, 1 and 2. */
#ifndef KALDRUNEX_UNISTD_H
#define KALDRUNEX_UNISTD_H

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

ssize_t write(int descriptor, const void *bytes, size_t size);
ssize_t read(int descriptor, void *bytes, size_t size);
void _exit(int status) __attribute__((__noreturn__));

#ifdef __cplusplus
}
#endif

#endif
