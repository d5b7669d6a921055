/*
 * Runs the string functions on small fixed buffers, one group to a function, and hands the results
 * to CHECK; main returns failures as the exit status. Checks of functions that write often look at
 * the bytes beside the result too, so filler such as 0x55 or 'x' is laid down first. Within a
 * group the order matters where a call works on what the one before it left, as with strcat,
 * strncpy and strtok.
 */
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "check.h"

/* Every offset of source and destination within a word, every size up to past two words: the
   copy is exact and nothing around it changes. */
static void check_copies(void) {
  unsigned char from[48], to[48], expected[48];
  for (int i = 0; i < 48; ++i) from[i] = (unsigned char)(0x80 + i);
  for (int source = 0; source < 8; ++source)
    for (int target = 0; target < 8; ++target)
      for (int size = 0; size <= 20; ++size) {
        memset(to, 0x55, sizeof to);
        memset(expected, 0x55, sizeof expected);
        for (int i = 0; i < size; ++i) expected[target + i] = from[source + i];
        CHECK(memcpy(to + target, from + source, (size_t)size) == to + target);
        CHECK(memcmp(to, expected, sizeof to) == 0);
      }
  /* Shifts of either sign overlap the source, so copying in one direction alone would overwrite
     bytes not yet read. The writes stay within indexes 9 to 42 of the 48. */
  for (int shift = -7; shift <= 7; ++shift)
    for (int size = 0; size <= 20; ++size) {
      for (int i = 0; i < 48; ++i) to[i] = expected[i] = (unsigned char)i;
      for (int i = 0; i < size; ++i) expected[16 + shift + i] = (unsigned char)(16 + i);
      CHECK(memmove(to + 16 + shift, to + 16, (size_t)size) == to + 16 + shift);
      CHECK(memcmp(to, expected, sizeof to) == 0);
    }
}

static void check_bytes(void) {
  unsigned char block[8] = {1, 2, 0xe9, 0, 0xe9, 5, 6, 7};
  CHECK(memchr(block, 0xe9, 8) == block + 2);
  /* The value sought is cut to unsigned char: 0xe9 - 256 is -23, which becomes 0xe9 again. */
  CHECK(memchr(block, 0xe9 - 256, 8) == block + 2);
  CHECK(memchr(block, 7, 7) == 0);
  CHECK(memcmp("\x80", "\x01", 1) > 0 && memcmp("ab", "ab", 0) == 0 && memcmp("ab", "ac", 2) < 0);
  CHECK(memset(block, 0x1ff, 3) == block && block[2] == 0xff && block[3] == 0);
  /* The space ends the hexadecimal escape, which would take an "a" right after it as another
     digit. */
  const char *text = "caf\xe9 au lait";
  CHECK(strlen("") == 0 && strlen(text) == 12);
  CHECK(strnlen(text, 4) == 4 && strnlen(text, 99) == 12 && strnlen("", 0) == 0);
  CHECK(strchr(text, 0xe9) == text + 3 && strchr(text, (char)0xe9) == text + 3);
  CHECK(strchr(text, 0) == text + 12 && strchr(text, 'z') == 0);
  CHECK(strrchr(text, 'a') == text + 9 && strrchr(text, 0) == text + 12 && strrchr(text, 'q') == 0);
}

static void check_copying(void) {
  char buffer[16];
  memset(buffer, 'x', sizeof buffer);
  CHECK(strcpy(buffer, "ab") == buffer && memcmp(buffer, "ab\0x", 4) == 0);
  CHECK(strcat(buffer, "cd") == buffer && strcmp(buffer, "abcd") == 0);
  CHECK(strncat(buffer, "efgh", 2) == buffer && memcmp(buffer, "abcdef\0x", 8) == 0);
  CHECK(strncat(buffer, "", 5) == buffer && strcmp(buffer, "abcdef") == 0);
  memset(buffer, 'x', sizeof buffer);
  CHECK(strncpy(buffer, "ab", 5) == buffer && memcmp(buffer, "ab\0\0\0x", 6) == 0);
  /* The zeros at 3 and 4 are left from the call before: a source of 3 or more characters gets no
     terminator here. */
  CHECK(strncpy(buffer, "abcdef", 3) == buffer && memcmp(buffer, "abc\0\0x", 6) == 0);
  char unterminated[3] = {'x', 'y', 'z'};
  /* The array has no terminator, so strndup may read no further than the 2 bytes asked for. */
  char *copy = strndup(unterminated, 2);
  CHECK(copy && strcmp(copy, "xy") == 0);
  free(copy);
  copy = strdup("caf\xe9");
  CHECK(copy && strcmp(copy, "caf\xe9") == 0);
  free(copy);
  copy = strndup("hi", 10);
  CHECK(copy && strcmp(copy, "hi") == 0);
  free(copy);
}

static int sign(int value) { return (value > 0) - (value < 0); }

static void check_comparing(void) {
  static const struct {
    const char *a, *b;
    size_t most;
    /* The sign strcmp must give, and the sign strncmp must give over at most `most` characters:
       abc and abd differ, but not in their first 2. */
    int whole, bounded;
  } pairs[] = {
      {"", "", 5, 0, 0},         {"a", "", 5, 1, 1},          {"abc", "abd", 2, -1, 0},
      {"\xe9", "a", 1, 1, 1},    {"a\x80", "a\x7f", 9, 1, 1}, {"abc", "abcd", 3, -1, 0},
      {"same", "same", 0, 0, 0}, {"b", "a", 0, 1, 0},
  };
  for (size_t i = 0; i < sizeof pairs / sizeof pairs[0]; ++i) {
    CHECK(sign(strcmp(pairs[i].a, pairs[i].b)) == pairs[i].whole);
    CHECK(sign(strcmp(pairs[i].b, pairs[i].a)) == -pairs[i].whole);
    CHECK(sign(strcoll(pairs[i].a, pairs[i].b)) == pairs[i].whole);
    CHECK(sign(strncmp(pairs[i].a, pairs[i].b, pairs[i].most)) == pairs[i].bounded);
  }
  char buffer[8] = "-------";
  /* The result is the length without the terminator, 3, so a size of 4 is the first that fits. */
  CHECK(strxfrm(buffer, "abc", 3) == 3 && strcmp(buffer, "-------") == 0);
  CHECK(strxfrm(buffer, "abc", 4) == 3 && strcmp(buffer, "abc") == 0);
  CHECK(strxfrm(0, "abcdef", 0) == 6);
}

static void check_searching(void) {
  static const struct {
    const char *text, *part;
    int at; /* -1: not found */
  } finds[] = {
      {"abc", "", 0},        {"", "", 0},
      {"", "a", -1},         {"aaaaab", "aaab", 2},
      {"abc", "cd", -1},     {"ab", "abc", -1},
      {"xabcabd", "abd", 4}, {"\xe9t\xe9", "t\xe9", 1},
      {"abcab", "ab", 0},    {"mississippi", "issip", 4},
  };
  for (size_t i = 0; i < sizeof finds / sizeof finds[0]; ++i) {
    /* For issip in mississippi, the try at 1 fails on its fifth character and the match at 4
       starts inside that try, so a search may not skip all that it has compared. */
    char *found = strstr(finds[i].text, finds[i].part);
    CHECK(finds[i].at < 0 ? found == 0 : found == finds[i].text + finds[i].at);
  }
  CHECK(strspn("  \t x", " \t") == 4 && strspn("abc", "") == 0 && strspn("", "a") == 0);
  CHECK(strcspn("abc,d", ",;") == 3 && strcspn("abc", "") == 3 && strcspn("\xe9x", "\xe9") == 0);
  const char *text = "key=value;rest";
  CHECK(strpbrk(text, ";=") == text + 3 && strpbrk(text, "!") == 0 && strpbrk(text, "") == 0);

  /* strtok writes terminators into its text, so it needs an array and not a literal. */
  char line[] = "  a,,b c  ";
  CHECK(strcmp(strtok(line, " ,"), "a") == 0);
  CHECK(strcmp(strtok(0, " ,"), "b") == 0);
  CHECK(strcmp(strtok(0, " ,"), "c") == 0);
  CHECK(strtok(0, " ,") == 0 && strtok(0, " ,") == 0);
  char other[] = "x:y";
  CHECK(strcmp(strtok(other, ":"), "x") == 0 && strcmp(strtok(0, ""), "y") == 0);
  CHECK(strtok(0, ":") == 0);
  char empty[] = ",,,";
  CHECK(strtok(empty, ",") == 0);
}

static void check_error_texts(void) {
  char *range = strerror(ERANGE);
  CHECK(range && *range && strcmp(range, strerror(EDOM)) != 0);
  CHECK(strcmp(strerror(9999), "Unknown error 9999") == 0);
  /* The smallest int is written as a difference, because 2147483648 does not fit an int. */
  CHECK(strcmp(strerror(-2147483647 - 1), "Unknown error -2147483648") == 0);
  CHECK(strcmp(strerror(EINVAL), strerror(EILSEQ)) != 0 && *strerror(0));
}

int main(void) {
  check_copies();
  check_bytes();
  check_copying();
  check_comparing();
  check_searching();
  check_error_texts();
  return failures;
}
