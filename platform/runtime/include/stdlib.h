/* The part of the standard library that programs on the simulator have. */
#ifndef KALDRUNEX_STDLIB_H
#define KALDRUNEX_STDLIB_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

/* Runs the functions given to atexit, newest first, then the finalizers, then stops the
   simulator with the status. */
void exit(int status) __attribute__((__noreturn__));
void _exit(int status) __attribute__((__noreturn__));
void abort(void) __attribute__((__noreturn__));
int atexit(void (*function)(void));

/* A first-fit heap between the end of the program and the stack. */
void *malloc(size_t size);
void *calloc(size_t count, size_t size);
void *realloc(void *block, size_t size);
void free(void *block);

#ifdef __cplusplus
}
#endif

#endif
