/* The part of the standard library that programs on the simulator have. */
#ifndef KALDRUNEX_STDLIB_H
#define KALDRUNEX_STDLIB_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 32767

typedef struct {
  int quot, rem;
} div_t;
typedef struct {
  long quot, rem;
} ldiv_t;
typedef struct {
  long long quot, rem;
} lldiv_t;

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

/* Text to integer in the "C" locale: leading white space, a sign, for base 16 an optional 0x or
   0X, and the digits of the base (0 to 9, then a or A for ten up to z or Z), the longest run that
   reads as a number.  Base 0 takes the base from the prefix: 0x for 16, 0 for 8, else 10.  A value
   beyond the type gives its limit and sets errno to ERANGE; a base other than 0 and 2 to 36
   converts nothing and sets errno to EINVAL. */
long strtol(const char *__restrict text, char **__restrict end, int base);
unsigned long strtoul(const char *__restrict text, char **__restrict end, int base);
long long strtoll(const char *__restrict text, char **__restrict end, int base);
unsigned long long strtoull(const char *__restrict text, char **__restrict end, int base);
int atoi(const char *text);
long atol(const char *text);
long long atoll(const char *text);

/* qsort is not stable, and needs no memory beyond the array and the stack of a few calls. */
void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));
void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*compare)(const void *, const void *));

int abs(int value);
long labs(long value);
long long llabs(long long value);
div_t div(int dividend, int divisor);
ldiv_t ldiv(long dividend, long divisor);
lldiv_t lldiv(long long dividend, long long divisor);

/* The same sequence in every ABI and byte order; srand(1) starts it again. */
int rand(void);
void srand(unsigned seed);

#ifdef __cplusplus
}
#endif

#endif
