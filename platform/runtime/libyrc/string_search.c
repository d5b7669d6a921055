/* Searching strings for bytes, sets of bytes and substrings.  strlen and strchr are with the
   byte copies in memory.c, which every program links. */
#include <string.h>

/* memchr reads no further than the byte it finds. */
size_t strnlen(const char *text, size_t most) {
  const char *end = memchr(text, 0, most);
  return end ? (size_t)(end - text) : most;
}

char *strrchr(const char *text, int character) {
  const char *last = 0;
  for (;; ++text) {
    if (*text == (char)character) last = text;
    if (!*text) return (char *)last;
  }
}

/* Whether the byte is in the set, a string of bytes. */
static int in_set(char byte, const char *set) {
  for (; *set; ++set)
    if (*set == byte) return 1;
  return 0;
}

size_t strspn(const char *text, const char *accepted) {
  size_t length = 0;
  while (text[length] && in_set(text[length], accepted)) ++length;
  return length;
}

size_t strcspn(const char *text, const char *rejected) {
  size_t length = 0;
  while (text[length] && !in_set(text[length], rejected)) ++length;
  return length;
}

char *strpbrk(const char *text, const char *wanted) {
  text += strcspn(text, wanted);
  return *text ? (char *)text : 0;
}

/* Each place where the first byte of the part appears is compared with the whole part; the text
   is read no further than the first place where the part cannot fit. */
char *strstr(const char *text, const char *part) {
  if (!*part) return (char *)text;
  size_t rest = strlen(part + 1);
  for (; (text = strchr(text, *part)); ++text) {
    size_t matched = 0;
    while (matched < rest && text[1 + matched] == part[1 + matched]) ++matched;
    if (matched == rest) return (char *)text;
    if (!text[1 + matched]) return 0;
  }
  return 0;
}

/* The tokens of a string, one a call: a null text goes on where the last call ended. */
char *strtok(char *__restrict text, const char *__restrict separators) {
  static char *next;
  if (!text) text = next;
  if (!text) return 0;
  text += strspn(text, separators);
  if (!*text) {
    next = 0;
    return 0;
  }
  char *end = text + strcspn(text, separators);
  next = *end ? end + 1 : 0;
  *end = 0;
  return text;
}
