/* Formatted output: reads the format, takes each conversion's arguments and writes its text.
   Integers are written here; floating point in format_float.c. */
#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "format.h"

/* Drives printf-style output into a sink that supplies its own put function. format_to_sink passes
   literal text through and calls convert at each percent sign, which parses the conversion into a
   struct, takes its argument and hands both to a writer for integers, text or floating point. The
   writers here send their bytes through format_put and format_pad, which keep counting when the
   sink is full but no longer deliver, so the count is the length of the complete output. A failure
   is kept in the sink and ends the work. */
void format_put(struct format_sink *sink, const char *bytes, size_t size) {
  if (size == 0 || sink->failed) return;
  if (!sink->full && !sink->put(sink, bytes, size)) sink->failed = 1;
  sink->count += size;
}

void format_pad(struct format_sink *sink, char byte, size_t count) {
  static const char spaces[] = "                ", zeros[] = "0000000000000000";
  const char *run = byte == '0' ? zeros : spaces;
  while (count > 0 && !sink->failed) {
    if (sink->full) { /* what a full sink would drop is only counted, however wide */
      sink->count += count;
      return;
    }
    /* Goes out in runs of at most 16: a count of 40 takes 16, 16 and 8. */
    size_t part = count < sizeof spaces - 1 ? count : sizeof spaces - 1;
    format_put(sink, run, part);
    count -= part;
  }
}

/* Plus wins over space when both flags are given, and a negative number shows its minus whatever
   the flags. */
const char *format_sign(int negative, unsigned flags) {
  if (negative) return "-";
  if (flags & flag_plus) return "+";
  if (flags & flag_space) return " ";
  return "";
}

enum length {
  length_none,
  length_hh,
  length_h,
  length_l,
  length_ll,
  length_j,
  length_z,
  length_t,
  length_L
};

/* The digits of the value in the base, backwards from the end of the buffer: 64 bits in octal
   take 22 of them.  Words of the machine are divided as words, the rest as 64-bit numbers. */
static char *integer_digits(char *end, uintmax_t value, unsigned base, int upper) {
  /* A value of zero yields no digits here; put_integer decides whether one is due. */
  const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  while (value > UINT32_MAX) {
    *--end = digits[value % base];
    value /= base;
  }
  for (uint32_t word = (uint32_t)value; word != 0; word /= base) *--end = digits[word % base];
  return end;
}

/* Lays a number out as blanks, prefix, zeros and digits, or with the blanks last when
   left-aligned. The sign or 0x comes in as the prefix, so that zeros fall behind it. */
static void put_integer(struct format_sink *sink, const struct conversion *asked,
                        uintmax_t magnitude, const char *prefix) {
  char buffer[24];
  char *end = buffer + sizeof buffer;
  unsigned base = 10;
  switch (asked->specifier) {
  case 'o': base = 8; break;
  case 'x':
  case 'X':
  case 'p': base = 16; break;
  }
  char *digits = integer_digits(end, magnitude, base, asked->specifier == 'X');
  size_t digit_count = (size_t)(end - digits);
  /* Zero with an explicit precision of 0 prints no digit; otherwise it prints one. */
  if (magnitude == 0 && asked->precision != 0) *--digits = '0', digit_count = 1;
  /* The precision is a least number of digits: 42 with precision 5 gets three zeros, 00042. */
  size_t zeros = asked->precision > 0 && (size_t)asked->precision > digit_count
                     ? (size_t)asked->precision - digit_count
                     : 0;
  /* Octal with '#' must begin with 0, but gets no second one: 8 prints as 010 and 0 as 0, even
     with precision 0, where no digit was made. */
  if (asked->specifier == 'o' && (asked->flags & flag_alternate) && zeros == 0 &&
      (digit_count == 0 || digits[0] != '0'))
    zeros = 1;
  size_t prefix_size = strlen(prefix);
  size_t size = prefix_size + zeros + digit_count;
  size_t padding = (size_t)asked->width > size ? (size_t)asked->width - size : 0;
  /* The zero flag turns the padding into zeros after the prefix: %#08x of 255 gives 0x0000ff. Left
     alignment or a given precision cancels it. */
  if ((asked->flags & (flag_zero | flag_left)) == flag_zero && asked->precision < 0) {
    zeros += padding;
    padding = 0;
  }
  if (!(asked->flags & flag_left)) format_pad(sink, ' ', padding);
  format_put(sink, prefix, prefix_size);
  format_pad(sink, '0', zeros);
  format_put(sink, digits, digit_count);
  if (asked->flags & flag_left) format_pad(sink, ' ', padding);
}

static void put_text(struct format_sink *sink, const struct conversion *asked, const char *text,
                     size_t size) {
  /* convert leaves no negative width, so the cast is exact; text longer than the width is not cut. */
  size_t padding = (size_t)asked->width > size ? (size_t)asked->width - size : 0;
  if (!(asked->flags & flag_left)) format_pad(sink, ' ', padding);
  format_put(sink, text, size);
  if (asked->flags & flag_left) format_pad(sink, ' ', padding);
}

/* The bytes of a string up to its end or the precision, whichever comes first: an array
   without a terminator is read no further than the precision allows. */
static size_t bounded_length(const char *text, int precision) {
  if (precision < 0) return strlen(text);
  const char *end = memchr(text, 0, (size_t)precision);
  return end ? (size_t)(end - text) : (size_t)precision;
}

/* Wide characters in the plain "C" locale: the ASCII ones are themselves, and any other cannot
   be written, which fails the whole output. */
static int narrow(uint32_t wide, char *byte) {
  if (wide > 0x7f) return 0;
  *byte = (char)wide;
  return 1;
}

/* As bounded_length, an array without a terminator is read no further than the precision. */
static int put_wide_text(struct format_sink *sink, const struct conversion *asked,
                         const __WCHAR_TYPE__ *text) {
  /* The first pass checks and measures every character before a byte goes out, so that padding can
     come first and a string that cannot be written leaves no part of itself behind. */
  size_t size = 0;
  char byte;
  for (; (asked->precision < 0 || size < (size_t)asked->precision) && text[size]; ++size)
    if (!narrow((uint32_t)text[size], &byte)) return 0;
  size_t padding = (size_t)asked->width > size ? (size_t)asked->width - size : 0;
  if (!(asked->flags & flag_left)) format_pad(sink, ' ', padding);
  for (size_t i = 0; i < size; ++i) {
    /* The result needs no test, as the first pass has accepted the same characters. */
    narrow((uint32_t)text[i], &byte);
    format_put(sink, &byte, 1);
  }
  if (asked->flags & flag_left) format_pad(sink, ' ', padding);
  return 1;
}

/* A decimal count in the format, or -1 if it passes INT_MAX. */
static int read_count(const char **cursor) {
  /* Once past INT_MAX the number stops growing but its digits are still consumed, so long long
     cannot overflow. No digits at all read as 0, which makes a bare '.' a precision of 0. */
  long long count = 0;
  const char *next = *cursor;
  for (; *next >= '0' && *next <= '9'; ++next)
    if (count <= INT_MAX) count = count * 10 + (*next - '0');
  *cursor = next;
  return count > INT_MAX ? -1 : (int)count;
}

/* Leaves the cursor alone when there is no modifier. The doubled hh and ll are told from h and l
   by looking one character ahead. */
static enum length read_length(const char **cursor) {
  const char *next = *cursor;
  enum length length = length_none;
  switch (*next) {
  case 'h': length = next[1] == 'h' ? (++next, length_hh) : length_h; break;
  case 'l': length = next[1] == 'l' ? (++next, length_ll) : length_l; break;
  case 'j': length = length_j; break;
  case 'z': length = length_z; break;
  case 't': length = length_t; break;
  case 'L': length = length_L; break;
  default: return length_none;
  }
  *cursor = next + 1;
  return length;
}

/* Types narrower than int arrive promoted, so they are fetched as int and then cut to size: 300
   under %hhd prints 44. The type fetched must match what the caller passed, or the later arguments
   are misread. */
static intmax_t signed_argument(va_list *arguments, enum length length) {
  switch (length) {
  case length_hh: return (signed char)va_arg(*arguments, int);
  case length_h: return (short)va_arg(*arguments, int);
  case length_l: return va_arg(*arguments, long);
  case length_ll:
  case length_L: return va_arg(*arguments, long long);
  case length_j: return va_arg(*arguments, intmax_t);
  case length_z: return (ptrdiff_t)va_arg(*arguments, size_t);
  case length_t: return va_arg(*arguments, ptrdiff_t);
  default: return va_arg(*arguments, int);
  }
}

/* The same for unsigned values: -1 passed to %hhu prints 255. */
static uintmax_t unsigned_argument(va_list *arguments, enum length length) {
  switch (length) {
  case length_hh: return (unsigned char)va_arg(*arguments, unsigned);
  case length_h: return (unsigned short)va_arg(*arguments, unsigned);
  case length_l: return va_arg(*arguments, unsigned long);
  case length_ll:
  case length_L: return va_arg(*arguments, unsigned long long);
  case length_j: return va_arg(*arguments, uintmax_t);
  case length_z: return va_arg(*arguments, size_t);
  case length_t: return (size_t)va_arg(*arguments, ptrdiff_t);
  default: return va_arg(*arguments, unsigned);
  }
}

/* Stores the count through a pointer of the type that the length names; bytes a full sink dropped
   are included. */
static void store_count(va_list *arguments, enum length length, size_t count) {
  void *where = va_arg(*arguments, void *);
  switch (length) {
  case length_hh: *(signed char *)where = (signed char)count; break;
  case length_h: *(short *)where = (short)count; break;
  case length_l: *(long *)where = (long)count; break;
  case length_ll:
  case length_L: *(long long *)where = (long long)count; break;
  case length_j: *(intmax_t *)where = (intmax_t)count; break;
  case length_z: *(size_t *)where = count; break;
  case length_t: *(ptrdiff_t *)where = (ptrdiff_t)count; break;
  default: *(int *)where = (int)count; break;
  }
}

/* One conversion after its '%'.  False if it cannot be written at all, which fails the
   output. */
static int convert(struct format_sink *sink, const char **cursor, va_list *arguments) {
  /* A precision of -1 means none was given, which differs from 0; flags and width start at zero. */
  struct conversion asked = {.precision = -1};
  const char *next = *cursor;
  /* Flags may come in any order and repeat. A 0 here is a flag, so the width starts at the first
     other digit: %08d is the zero flag and width 8. */
  for (;; ++next) {
    unsigned flag = *next == '-'   ? flag_left
                    : *next == '+' ? flag_plus
                    : *next == ' ' ? flag_space
                    : *next == '#' ? flag_alternate
                    : *next == '0' ? flag_zero
                                   : 0;
    if (!flag) break;
    asked.flags |= flag;
  }
  if (*next == '*') {
    ++next;
    /* A negative width argument means left alignment in its absolute value. INT_MIN has no
       positive counterpart in an int, so it fails. */
    int width = va_arg(*arguments, int);
    if (width < 0) {
      if (width == INT_MIN) return 0;
      asked.flags |= flag_left;
      width = -width;
    }
    asked.width = width;
  } else if ((asked.width = read_count(&next)) < 0) {
    return 0;
  }
  if (*next == '.') {
    ++next;
    if (*next == '*') {
      ++next;
      int precision = va_arg(*arguments, int);
      /* A negative precision argument counts as none given. */
      asked.precision = precision < 0 ? -1 : precision;
    } else if ((asked.precision = read_count(&next)) < 0) {
      return 0;
    }
  }
  enum length length = read_length(&next);
  asked.specifier = *next;
  /* At the end of the format the cursor stays on the terminator; the zero specifier then fails in
     the default case. */
  if (*next) ++next;
  *cursor = next;

  switch (asked.specifier) {
  case 'd':
  case 'i': {
    intmax_t value = signed_argument(arguments, length);
    /* Converted before negation, so that the lowest intmax_t does not overflow. */
    uintmax_t magnitude = value < 0 ? -(uintmax_t)value : (uintmax_t)value;
    put_integer(sink, &asked, magnitude, format_sign(value < 0, asked.flags));
    return 1;
  }
  case 'u':
  case 'o': put_integer(sink, &asked, unsigned_argument(arguments, length), ""); return 1;
  case 'x':
  case 'X': {
    uintmax_t value = unsigned_argument(arguments, length);
    /* Zero gets no prefix even with '#'. */
    const char *prefix =
        (asked.flags & flag_alternate) && value != 0 ? (asked.specifier == 'x' ? "0x" : "0X") : "";
    put_integer(sink, &asked, value, prefix);
    return 1;
  }
  case 'p': {
    uintptr_t value = (uintptr_t)va_arg(*arguments, void *);
    asked.flags &= ~(unsigned)(flag_plus | flag_space);
    /* The prefix is unconditional, so a null pointer prints as 0x0. */
    put_integer(sink, &asked, value, "0x");
    return 1;
  }
  case 'c': {
    char byte;
    if (length == length_l) {
      if (!narrow((uint32_t)va_arg(*arguments, __WINT_TYPE__), &byte)) return 0;
    } else {
      byte = (char)va_arg(*arguments, int);
    }
    put_text(sink, &asked, &byte, 1);
    return 1;
  }
  case 's': {
    if (length == length_l) {
      const __WCHAR_TYPE__ *text = va_arg(*arguments, const __WCHAR_TYPE__ *);
      if (text) return put_wide_text(sink, &asked, text);
      static const __WCHAR_TYPE__ null_text[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
      return put_wide_text(sink, &asked, null_text);
    }
    const char *text = va_arg(*arguments, const char *);
    if (!text) text = "(null)";
    put_text(sink, &asked, text, bounded_length(text, asked.precision));
    return 1;
  }
  case 'n': store_count(arguments, length, sink->count); return 1;
  case 'f':
  case 'F':
  case 'e':
  case 'E':
  case 'g':
  case 'G':
  case 'a':
  case 'A': {
    /* Only L changes the type fetched; a float argument arrives as a double, and the other
       modifiers make no difference. */
    struct float_parts value = length == length_L
                                   ? long_double_parts(va_arg(*arguments, long double))
                                   : double_parts(va_arg(*arguments, double));
    format_float(sink, &asked, &value);
    return 1;
  }
  /* Flags and width are parsed but not used here: %5% writes a single percent sign. */
  case '%': format_put(sink, "%", 1); return 1;
  default: return 0;
  }
}

/* Returns the length of the complete output, which may exceed what a full sink kept, or -1 after a
   failure or a count beyond INT_MAX. */
int format_to_sink(struct format_sink *sink, const char *format, va_list arguments) {
  /* va_list may be an array type, which as a parameter is only a pointer. The copy is a true
     object whose address convert can take, so that each conversion goes on from the argument where
     the last one stopped. */
  va_list own;
  va_copy(own, arguments);
  /* Stopping past INT_MAX keeps a 32-bit count from wrapping. */
  while (*format && !sink->failed && sink->count <= INT_MAX) {
    const char *percent = strchr(format, '%');
    if (!percent) {
      format_put(sink, format, strlen(format));
      break;
    }
    /* Empty when the percent sign comes first, which format_put ignores. */
    format_put(sink, format, (size_t)(percent - format));
    format = percent + 1;
    if (!convert(sink, &format, &own)) sink->failed = 1;
  }
  va_end(own);
  return sink->failed || sink->count > INT_MAX ? -1 : (int)sink->count;
}
