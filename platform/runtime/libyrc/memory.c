/* Byte copies and comparisons, word by word where both sides allow it.  This file is compiled
   freestanding, so that the compiler does not turn its loops back into calls of themselves. */
#include <stdint.h>
#include <string.h>

/* Plain byte loops with no state, where only memcpy has a faster path through whole words. The
   loops that take a size do nothing when it is zero, while strlen and strchr run until they meet a
   zero byte, so their text must be terminated. */
typedef unsigned long word;

static int both_aligned(const void *a, const void *b) {
  return (((uintptr_t)a | (uintptr_t)b) & (sizeof(word) - 1)) == 0;
}

void *memcpy(void *__restrict to, const void *__restrict from, size_t size) {
  unsigned char *out = to;
  const unsigned char *in = from;
  /* Either address off a word boundary sends the whole copy to the byte loop, which otherwise
     moves just the tail shorter than a word. */
  if (both_aligned(out, in))
    for (; size >= sizeof(word); size -= sizeof(word), out += sizeof(word), in += sizeof(word))
      *(word *)out = *(const word *)in;
  while (size--) *out++ = *in++;
  return to;
}

void *memmove(void *to, const void *from, size_t size) {
  unsigned char *out = to;
  const unsigned char *in = from;
  /* A destination that starts inside the source is filled from the end down, or bytes not yet read
     would be overwritten: moving 3 bytes up by 1 copies offsets 2, 1, 0. */
  if (out <= in || out >= in + size) {
    while (size--) *out++ = *in++;
  } else {
    while (size--) out[size] = in[size];
  }
  return to;
}

void *memset(void *to, int byte, size_t size) {
  unsigned char *out = to;
  while (size--) *out++ = (unsigned char)byte;
  return to;
}

int memcmp(const void *a, const void *b, size_t size) {
  const unsigned char *left = a, *right = b;
  for (; size--; ++left, ++right)
    if (*left != *right) return *left < *right ? -1 : 1;
  return 0;
}

size_t strlen(const char *text) {
  const char *end = text;
  while (*end) ++end;
  return (size_t)(end - text);
}

void *memchr(const void *bytes, int byte, size_t size) {
  const unsigned char *next = bytes;
  for (; size--; ++next)
    if (*next == (unsigned char)byte) return (void *)next;
  return 0;
}

char *strchr(const char *text, int character) {
  for (;; ++text) {
    /* Tested before the terminator, so that a search for zero finds the terminator itself. */
    if (*text == (char)character) return (char *)text;
    if (!*text) return 0;
  }
}
