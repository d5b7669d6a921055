/* Text to integer: the strto family and the ato functions, in the "C" locale.  All read through
   one conversion at the widest width, which stops growing the value at the limit of the type
   asked for but goes on reading its digits, so that the end is the same whether or not the value
   fits. */
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <stdlib.h>

typedef unsigned long long magnitude;

struct subject {
  magnitude value; /* the digits' value, or the limit when they pass it */
  int negative;
  int overflowed;
};

static int is_space(unsigned char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

/* The value of a digit in any base up to 36; 36 for a byte that is no digit. */
static unsigned digit_value(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  byte |= 'a' - 'A';
  if (byte >= 'a' && byte <= 'z') return byte - 'a' + 10;
  return 36;
}

/* The quotient by a base, and the remainder, in 16-bit steps that each divide less than the
   base times 65536: o32 code then needs no 64-bit division helper. */
static magnitude divide_by_base(magnitude value, unsigned base, unsigned *remainder) {
  magnitude quotient = 0;
  unsigned rest = 0;
  for (int shift = 48; shift >= 0; shift -= 16) {
    unsigned part = rest << 16 | (unsigned)(value >> shift & 0xffff);
    quotient = quotient << 16 | part / base;
    rest = part % base;
  }
  *remainder = rest;
  return quotient;
}

/* Reads the longest subject sequence at text.  The limit is the largest magnitude that the result
   type holds with a plus sign; below_limit the largest with a minus sign.  The end is the text
   itself when there are no digits. */
static struct subject read_subject(const char *text, char **end, int base, magnitude limit,
                                   magnitude below_limit) {
  struct subject subject = {0, 0, 0};
  const unsigned char *next = (const unsigned char *)text;
  if (end) *end = (char *)text;
  if (base < 0 || base == 1 || base > 36) {
    errno = EINVAL;
    return subject;
  }
  while (is_space(*next)) ++next;
  if (*next == '+' || *next == '-') subject.negative = *next++ == '-';
  if ((base == 0 || base == 16) && next[0] == '0' && (next[1] | ('a' - 'A')) == 'x' &&
      digit_value(next[2]) < 16) {
    next += 2;
    base = 16;
  } else if (base == 0) {
    base = next[0] == '0' ? 8 : 10;
  }
  magnitude most = subject.negative ? below_limit : limit;
  unsigned last_digit_most;
  magnitude before_last_digit = divide_by_base(most, (unsigned)base, &last_digit_most);
  const unsigned char *first_digit = next;
  for (unsigned digit; (digit = digit_value(*next)) < (unsigned)base; ++next) {
    if (subject.overflowed) continue;
    if (subject.value > before_last_digit ||
        (subject.value == before_last_digit && digit > last_digit_most)) {
      subject.overflowed = 1;
      subject.value = most;
      errno = ERANGE;
    } else {
      subject.value = subject.value * (unsigned)base + digit;
    }
  }
  if (next != first_digit && end) *end = (char *)next;
  return subject;
}

/* The signed result, whose magnitude with a minus sign may be one more than the largest. */
static long long signed_result(struct subject subject) {
  if (!subject.negative || subject.value == 0) return (long long)subject.value;
  return -(long long)(subject.value - 1) - 1;
}

long strtol(const char *__restrict text, char **__restrict end, int base) {
  return (long)signed_result(read_subject(text, end, base, LONG_MAX, (magnitude)LONG_MAX + 1));
}

long long strtoll(const char *__restrict text, char **__restrict end, int base) {
  return signed_result(read_subject(text, end, base, LLONG_MAX, (magnitude)LLONG_MAX + 1));
}

/* A minus sign negates the value in the unsigned type; only a magnitude beyond the type is out
   of range. */
unsigned long strtoul(const char *__restrict text, char **__restrict end, int base) {
  struct subject subject = read_subject(text, end, base, ULONG_MAX, ULONG_MAX);
  unsigned long value = (unsigned long)subject.value;
  return subject.negative && !subject.overflowed ? 0ul - value : value;
}

unsigned long long strtoull(const char *__restrict text, char **__restrict end, int base) {
  struct subject subject = read_subject(text, end, base, ULLONG_MAX, ULLONG_MAX);
  return subject.negative && !subject.overflowed ? 0ull - subject.value : subject.value;
}

intmax_t strtoimax(const char *__restrict text, char **__restrict end, int base) {
  return (intmax_t)signed_result(
      read_subject(text, end, base, INTMAX_MAX, (magnitude)INTMAX_MAX + 1));
}

uintmax_t strtoumax(const char *__restrict text, char **__restrict end, int base) {
  struct subject subject = read_subject(text, end, base, UINTMAX_MAX, UINTMAX_MAX);
  return subject.negative && !subject.overflowed ? 0 - (uintmax_t)subject.value
                                                 : (uintmax_t)subject.value;
}

int atoi(const char *text) { return (int)strtol(text, 0, 10); }

long atol(const char *text) { return strtol(text, 0, 10); }

long long atoll(const char *text) { return strtoll(text, 0, 10); }
