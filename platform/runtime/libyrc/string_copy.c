/* Copying and joining strings, into the caller's array or into new memory from malloc. */
#include <stdlib.h>
#include <string.h>

char *strcpy(char *__restrict to, const char *__restrict from) {
  char *out = to;
  while ((*out++ = *from++)) continue;
  return to;
}

/* Copies at most size bytes, and fills the rest of them with zeros: a source of size bytes or
   more leaves the copy without a terminator. */
char *strncpy(char *__restrict to, const char *__restrict from, size_t size) {
  size_t copied = 0;
  for (; copied < size && from[copied]; ++copied) to[copied] = from[copied];
  for (; copied < size; ++copied) to[copied] = 0;
  return to;
}

char *strcat(char *__restrict to, const char *__restrict from) {
  strcpy(to + strlen(to), from);
  return to;
}

/* Appends at most most bytes, and always a terminator after them. */
char *strncat(char *__restrict to, const char *__restrict from, size_t most) {
  char *out = to + strlen(to);
  while (most-- && *from) *out++ = *from++;
  *out = 0;
  return to;
}

/* Reads no further than the terminator or most bytes: memchr stops at the byte it finds. */
char *strndup(const char *text, size_t most) {
  const char *end = memchr(text, 0, most);
  size_t size = end ? (size_t)(end - text) : most;
  char *copy = malloc(size + 1);
  if (!copy) return 0;
  memcpy(copy, text, size);
  copy[size] = 0;
  return copy;
}

char *strdup(const char *text) { return strndup(text, (size_t)-1); }
