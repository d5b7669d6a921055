/*
 * Tests the strto and ato families and returns the number of failed checks. Rows whose values fit
 * every width go through all four strto functions; the limits of each type are checked apart,
 * since long may have 32 or 64 bits. The strto checks also look at errno, which a successful call
 * leaves untouched, so it is cleared beforehand; successive calls share one clearing until an
 * ERANGE is expected.
 */
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

#include "check.h"

struct case_row {
  const char *text;
  int base;
  long long value;
  /* Zero means nothing was converted: the end pointer must then equal text, even after spaces or a
     sign that were read on the way. */
  int end; /* offset of the end */
  int error;
};

/* Values that every width holds. */
static const struct case_row plain_rows[] = {
    {"  -42xyz", 10, -42, 5, 0}, {"\t\n\v\f\r+7", 10, 7, 7, 0},
    {"0x1F", 0, 31, 4, 0},       {"0X1f", 16, 31, 4, 0},
    {"0x1F", 10, 0, 1, 0},       {"0x", 16, 0, 1, 0},
    {"0xg", 0, 0, 1, 0},         {"-0x10", 0, -16, 5, 0},
    {"0755", 0, 493, 4, 0},      {"08", 0, 0, 1, 0},
    {"0", 0, 0, 1, 0},           {"zz", 36, 1295, 2, 0},
    {"Zz!", 36, 1295, 2, 0},     {"12", 2, 1, 1, 0},
    {"", 10, 0, 0, 0},           {"   ", 10, 0, 0, 0},
    {"+", 10, 0, 0, 0},          {" -", 10, 0, 0, 0},
    {" +x", 16, 0, 0, 0},        {"- 1", 10, 0, 0, 0},
    {"1", 1, 0, 0, EINVAL},      {"1", 37, 0, 0, EINVAL},
    {"1", -1, 0, 0, EINVAL},     {"\xb9", 10, 0, 0, 0},
    {"7\xe9", 36, 7, 1, 0},      {"00000000000000000000000009", 10, 9, 26, 0},
};

static void check_row(const struct case_row *row) {
  char *end;
  errno = 0;
  long value = strtol(row->text, &end, row->base);
  CHECK(value == row->value && end == row->text + row->end && errno == row->error);
  errno = 0;
  long long wide = strtoll(row->text, &end, row->base);
  CHECK(wide == row->value && end == row->text + row->end && errno == row->error);
  errno = 0;
  /* A minus sign negates within the unsigned type, so the row for -42 expects ULONG_MAX - 41,
     which the cast below yields. */
  unsigned long unsigned_value = strtoul(row->text, &end, row->base);
  CHECK(unsigned_value == (unsigned long)row->value && end == row->text + row->end &&
        errno == row->error);
  errno = 0;
  unsigned long long unsigned_wide = strtoull(row->text, &end, row->base);
  CHECK(unsigned_wide == (unsigned long long)row->value && end == row->text + row->end &&
        errno == row->error);
  /* A null end pointer is allowed and must not change the value. */
  CHECK(strtol(row->text, 0, row->base) == value);
}

/* The limits of each type, at and one past them, written out for the width at hand. */
static void check_limits(void) {
  char text[32], *end;
  snprintf(text, sizeof text, "%ld", LONG_MAX);
  errno = 0;
  CHECK(strtol(text, &end, 10) == LONG_MAX && errno == 0 && *end == 0);
  snprintf(text, sizeof text, "%lu", (unsigned long)LONG_MAX + 1);
  CHECK(strtol(text, &end, 10) == LONG_MAX && errno == ERANGE && *end == 0);
  /* Overwrites the first digit with a sign; the next call writes the digits after it, giving
     -9223372036854775808 for a 64-bit long, which still fits. */
  text[0] = '-';
  snprintf(text + 1, sizeof text - 1, "%lu", (unsigned long)LONG_MAX + 1);
  errno = 0;
  CHECK(strtol(text, &end, 10) == LONG_MIN && errno == 0 && *end == 0);
  snprintf(text + 1, sizeof text - 1, "%lu", (unsigned long)LONG_MAX + 2);
  CHECK(strtol(text, &end, 10) == LONG_MIN && errno == ERANGE && *end == 0);
  snprintf(text, sizeof text, "%lu", ULONG_MAX);
  errno = 0;
  CHECK(strtoul(text, &end, 10) == ULONG_MAX && errno == 0 && *end == 0);
  /* One more digit makes the number ten times ULONG_MAX. For a 64-bit long, 20 digits, the zero
     and the terminator take 22 of the 32 bytes. */
  strcat(text, "0");
  CHECK(strtoul(text, &end, 10) == ULONG_MAX && errno == ERANGE && *end == 0);
  errno = 0;
  CHECK(strtoul("-1", &end, 10) == ULONG_MAX && errno == 0);
  CHECK(strtoul("-0x10", &end, 0) == 0ul - 16 && errno == 0);

  errno = 0;
  CHECK(strtoll("9223372036854775807", &end, 10) == LLONG_MAX && errno == 0);
  CHECK(strtoll("-9223372036854775808", &end, 10) == LLONG_MIN && errno == 0);
  CHECK(strtoll("9223372036854775808", &end, 10) == LLONG_MAX && errno == ERANGE && *end == 0);
  errno = 0;
  CHECK(strtoll("-9223372036854775809", &end, 10) == LLONG_MIN && errno == ERANGE);
  errno = 0;
  CHECK(strtoll("7fffffffffffffff", &end, 16) == LLONG_MAX && errno == 0);
  CHECK(strtoull("0xffffffffffffffff", &end, 0) == ULLONG_MAX && errno == 0 && *end == 0);
  /* Overflow does not stop the scan: the remaining digits are consumed, so end lands on xyz. */
  CHECK(strtoull("18446744073709551616xyz", &end, 10) == ULLONG_MAX && errno == ERANGE &&
        strcmp(end, "xyz") == 0);
  errno = 0;
  /* The magnitude 2^64 - 1 fits and is negated modulo 2^64 to 1. One more overflows, and the
     result is then ULLONG_MAX, not negated. */
  CHECK(strtoull("-18446744073709551615", &end, 10) == 1 && errno == 0);
  CHECK(strtoull("-18446744073709551616", &end, 10) == ULLONG_MAX && errno == ERANGE);
  errno = 0;
  CHECK(strtoull("1111111111111111111111111111111111111111111111111111111111111111", &end, 2) ==
            ULLONG_MAX &&
        errno == 0);
  /* These digits are 2^64 - 1 in base 36; raising the last from f to g is one too many. */
  CHECK(strtoull("3w5e11264sgsf", &end, 36) == ULLONG_MAX && errno == 0);
  CHECK(strtoull("3w5e11264sgsg", &end, 36) == ULLONG_MAX && errno == ERANGE);
}

/* A value written in every base reads back, with any case of letter. */
static void check_every_base(void) {
  /* The top bit is set, so base 2 needs all 64 digits, which fit in the 72 chars with their
     terminator. */
  const unsigned long long value = 0xfedcba9876543210ull;
  for (int base = 2; base <= 36; ++base) {
    char digits[72], *first = digits + sizeof digits;
    *--first = 0;
    for (unsigned long long rest = value; rest; rest /= (unsigned)base) {
      /* Odd digits above 9 become lowercase and even ones uppercase: 10 is A, 11 is b. */
      int digit = (int)(rest % (unsigned)base);
      *--first = (char)(digit < 10 ? '0' + digit : (digit & 1 ? 'a' : 'A') + digit - 10);
    }
    char *end;
    errno = 0;
    CHECK(strtoull(first, &end, base) == value && *end == 0 && errno == 0);
  }
}

/* ssize_t is the signed type of size_t, so that %zd takes it without a warning. */
static void check_sizes(void) {
  char text[24];
  ssize_t size = -7;
  snprintf(text, sizeof text, "%zd %zu", size, sizeof size);
  CHECK(strcmp(text, sizeof size == 4 ? "-7 4" : "-7 8") == 0);
  CHECK(sizeof(ssize_t) == sizeof(size_t) && sizeof(off_t) == sizeof(long) && (ssize_t)-1 < 0);
}

static void check_ato(void) {
  /* The ato functions read base 10 only, so 0x10 stops at the x and 077 is 77. */
  CHECK(atoi("  -123abc") == -123 && atoi("x") == 0 && atoi("2147483647") == 2147483647);
  /* The expected value is a subtraction because 2147483648 does not fit a 32-bit long. */
  CHECK(atol("-2147483648") == -2147483647L - 1 && atol("0x10") == 0);
  CHECK(atoll("-9223372036854775808") == LLONG_MIN && atoll(" 077") == 77);
}

int main(void) {
  for (size_t i = 0; i < sizeof plain_rows / sizeof plain_rows[0]; ++i) check_row(&plain_rows[i]);
  check_limits();
  check_every_base();
  check_ato();
  check_sizes();
  return failures;
}
