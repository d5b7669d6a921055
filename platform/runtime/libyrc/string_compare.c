/* Comparing strings.  In the "C" locale collation is the order of the bytes as unsigned char, so
   strcoll is strcmp and strxfrm a copy. */
#include <string.h>

int strncmp(const char *a, const char *b, size_t most) {
  const unsigned char *left = (const unsigned char *)a, *right = (const unsigned char *)b;
  for (; most--; ++left, ++right) {
    if (*left != *right) return *left < *right ? -1 : 1;
    if (!*left) return 0;
  }
  return 0;
}

int strcmp(const char *a, const char *b) { return strncmp(a, b, (size_t)-1); }

int strcoll(const char *a, const char *b) { return strcmp(a, b); }

/* The result is the length of the whole transformed string; only when it is less than size is
   the transform, with its terminator, in the array, which is otherwise left as it was. */
size_t strxfrm(char *__restrict to, const char *__restrict from, size_t size) {
  size_t length = strlen(from);
  if (length < size) memcpy(to, from, length + 1);
  return length;
}
