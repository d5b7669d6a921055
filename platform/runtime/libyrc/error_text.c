/* The text of each error number of errno.h.  An unknown number is written into a buffer of this
   file, which the next such call overwrites. */
#include <errno.h>
#include <string.h>

#include "decimal.h"

/* Turns an error number into its message by using the number as index into a table of constant
   strings. The table is filled by designated index, so the order of its lines does not matter, and
   numbers without a line are left null. strerror falls back to composing a text for those and for
   numbers outside the table. */
static const char *const error_texts[] = {
    [0] = "No error",
    [EPERM] = "Operation not permitted",
    [ENOENT] = "No such file or directory",
    [ESRCH] = "No such process",
    [EINTR] = "Interrupted function call",
    [EIO] = "Input/output error",
    [ENXIO] = "No such device or address",
    [E2BIG] = "Argument list too long",
    [ENOEXEC] = "Executable file format error",
    [EBADF] = "Bad file descriptor",
    [ECHILD] = "No child processes",
    [EAGAIN] = "Resource temporarily unavailable",
    [ENOMEM] = "Not enough memory",
    [EACCES] = "Permission denied",
    [EFAULT] = "Bad address",
    [EBUSY] = "Device or resource busy",
    [EEXIST] = "File exists",
    [EXDEV] = "Cross-device link",
    [ENODEV] = "No such device",
    [ENOTDIR] = "Not a directory",
    [EISDIR] = "Is a directory",
    [EINVAL] = "Invalid argument",
    [ENFILE] = "Too many open files in system",
    [EMFILE] = "Too many open files",
    [ENOTTY] = "Inappropriate I/O control operation",
    [ETXTBSY] = "Text file busy",
    [EFBIG] = "File too large",
    [ENOSPC] = "No space left on device",
    [ESPIPE] = "Invalid seek",
    [EROFS] = "Read-only file system",
    [EMLINK] = "Too many links",
    [EPIPE] = "Broken pipe",
    [EDOM] = "Argument out of the domain of the function",
    [ERANGE] = "Result out of range",
    [EILSEQ] = "Invalid byte sequence",
};

char *strerror(int number) {
  /* Sized by the longest int, sign and terminator included. */
  static char unknown[sizeof "Unknown error -2147483648"] = "Unknown error ";
  /* The sign is tested before the cast, and the bound before the table is read; the last test
     catches the null gaps. */
  if (number >= 0 && (unsigned)number < sizeof error_texts / sizeof error_texts[0] &&
      error_texts[number])
    return (char *)error_texts[number];
  char digits[decimal_size], *out = unknown + sizeof "Unknown error " - 1;
  /* Copies the terminator too, so a shorter number leaves no digits of an earlier one behind. */
  for (const char *in = decimal_text(digits, number); (*out++ = *in++);) continue;
  return unknown;
}
