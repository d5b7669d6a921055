/* Console output through the simulator's monitor. */
#ifndef KALDRUNEX_STDIO_H
#define KALDRUNEX_STDIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EOF (-1)

int putchar(int character);
int puts(const char *text);
int getchar(void);

#ifdef __cplusplus
}
#endif

#endif
