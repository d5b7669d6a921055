/* Streams on the simulator's console.  Standard output is buffered by line and flushed at exit,
   standard error is not buffered, and standard input is buffered: each read of the console takes
   up to BUFSIZ bytes, on a terminal the line typed, after standard output has been flushed, so
   that a prompt shows before its answer is read. */
#ifndef KALDRUNEX_STDIO_H
#define KALDRUNEX_STDIO_H

#include <stdarg.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EOF (-1)
#define BUFSIZ 256

typedef struct __yrc_file FILE;

extern FILE *stdin;
extern FILE *stdout;
extern FILE *stderr;
#define stdin stdin
#define stdout stdout
#define stderr stderr

int printf(const char *__restrict format, ...) __attribute__((__format__(__printf__, 1, 2)));
int fprintf(FILE *__restrict stream, const char *__restrict format, ...)
    __attribute__((__format__(__printf__, 2, 3)));
int sprintf(char *__restrict text, const char *__restrict format, ...)
    __attribute__((__format__(__printf__, 2, 3)));
int snprintf(char *__restrict text, size_t size, const char *__restrict format, ...)
    __attribute__((__format__(__printf__, 3, 4)));
int vprintf(const char *__restrict format, va_list arguments)
    __attribute__((__format__(__printf__, 1, 0)));
int vfprintf(FILE *__restrict stream, const char *__restrict format, va_list arguments)
    __attribute__((__format__(__printf__, 2, 0)));
int vsprintf(char *__restrict text, const char *__restrict format, va_list arguments)
    __attribute__((__format__(__printf__, 2, 0)));
int vsnprintf(char *__restrict text, size_t size, const char *__restrict format, va_list arguments)
    __attribute__((__format__(__printf__, 3, 0)));

int fputc(int character, FILE *stream);
int putc(int character, FILE *stream);
int putchar(int character);
int fputs(const char *__restrict text, FILE *__restrict stream);
int puts(const char *text);
size_t fwrite(const void *__restrict bytes, size_t size, size_t count, FILE *__restrict stream);
int fflush(FILE *stream);
int fgetc(FILE *stream);
int getc(FILE *stream);
int getchar(void);
int ungetc(int character, FILE *stream);
char *fgets(char *__restrict text, int size, FILE *__restrict stream);
size_t fread(void *__restrict bytes, size_t size, size_t count, FILE *__restrict stream);
int ferror(FILE *stream);
int feof(FILE *stream);
void clearerr(FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
