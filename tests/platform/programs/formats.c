/* Formatted output over a table of formats: every conversion, flag, width and precision (also
   from arguments) and length modifier.  Each row is written by printf, between brackets with
   its count, and again by snprintf into a buffer too small for most of them.  The values are
   exact in every format of long double, so that the text is the same wherever it runs. */
#include <float.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* Each group function feeds literal formats and values to ROW or COUNT, and entry_points calls the
   other members of the printf family directly. Nothing here judges the text: main returns 0
   whatever was printed, so the output has to be compared elsewhere, and the order of rows and
   calls is part of it. This buffer is shared by the rows and overwritten by each; it holds seven
   characters and the terminator. */
static char small[8];

/* The arguments are expanded twice as code and once as text for the label, so they must have no
   side effects. The two counts should agree even when the copy is cut, because snprintf returns
   the full length. ROW("%d", 42) ends in [42] 2 [42] 2. */
#define ROW(...)                                                                                   \
  do {                                                                                             \
    printf("%-10s [", #__VA_ARGS__);                                                               \
    int count = printf(__VA_ARGS__);                                                               \
    int cut = snprintf(small, sizeof small, __VA_ARGS__);                                          \
    printf("] %d [%s] %d\n", count, small, cut);                                                   \
  } while (0)

/* %n stores the count so far in an object of the modifier's type. */
#define COUNT(type, format)                                                                        \
  do {                                                                                             \
    type stored = 0;                                                                               \
    printf("%s ", format);                                                                         \
    printf("12345" format "678\n", &stored);                                                       \
    printf("stored %lld\n", (long long)stored);                                                    \
  } while (0)

/* Has no terminator, so it may only be printed with a precision of at most 3, which stops the read
   at the last element. */
static const char unterminated[3] = {'a', 'b', 'c'};

static void integers(void) {
  ROW("%d", 0);
  ROW("%d", 42);
  ROW("%i", -42);
  ROW("%d", INT32_MAX);
  ROW("%d", INT32_MIN);
  ROW("%5d|%-5d|%05d", 42, 42, 42);
  ROW("%+d|% d|%+d|% d", 42, 42, -42, -42);
  ROW("%+05d|%-+5d|% 05d|%- 5d", 42, 42, 42, 42);
  /* A precision makes integers ignore the 0 flag, so the last item is 007 padded with spaces, not
     zeros. */
  ROW("%.3d|%8.3d|%-8.3d|%08.3d", 7, -7, 7, 7);
  /* Zero with precision 0 has no digits: the first item is empty, the next two are only padding,
     and the last is a lone plus sign. */
  ROW("%.0d|%5.0d|%-3.0d|%+.0d", 0, 0, 0, 0);
  ROW("%u|%u", 0u, UINT32_MAX);
  /* For octal, # only makes sure that the first digit is 0. Zero therefore stays a single 0, even
     with precision 0, and 8 with precision 3 is 010 without a further zero. */
  ROW("%o|%#o|%#o|%#.0o|%#.3o|%#5o", 8, 8, 0, 0, 8, 8);
  ROW("%x|%X|%#x|%#X|%#x", 255, 255, 255, 0xabcu, 0);
  ROW("%#010x|%#.5x|%-#8x|%08X", 255, 255, 255, 0xbeefu);
  /* The arguments arrive as int and are cut to a char when printed: 300 gives 44, -1 gives 255 and
     -129 gives 127. */
  ROW("%hhd|%hhu|%hhx|%hho|%hhi", 300, -1, 0x1ff, 0777, -129);
  ROW("%hd|%hu|%hx|%ho|%hi", 70000, -1, 0x1ffff, 0177777, -32769);
  ROW("%ld|%ld", -1L, 123456789L);
  /* The values fit in 32 bits, so the text does not depend on the width of long. */
  ROW("%lu|%lx|%lo|%lX", 4000000000ul, 0xfedcba98ul, 0x7ffffffful, 0xabcdeful);
  ROW("%lld", INT64_MIN);
  ROW("%llu", UINT64_MAX);
  ROW("%llx|%llX", 0x123456789abcdefull, 0xfedcba9876543210ull);
  /* Fills all 64 bits, which takes 22 octal digits, the most that a conversion of this size needs. */
  ROW("%llo", 01234567012345670123456ull);
  ROW("%+lld|% lli", 9000000000ll, -9000000000ll);
  ROW("%jd|%ju", INTMAX_MIN, UINTMAX_MAX);
  ROW("%jx|%ji", (uintmax_t)0xffff0000ffffull, (intmax_t)-1);
  ROW("%zu|%zx|%zd", (size_t)-1, (size_t)0xabc, (size_t)-5);
  ROW("%td|%tu|%tx", (ptrdiff_t)-12345, (ptrdiff_t)12345, (ptrdiff_t)-1);
  ROW("%20lld|%-20llu|%020lld", -1ll, 1ull, -99ll);
  ROW("%.20lld|%#.20llx", 5ll, 5ull);
}

static void widths_from_arguments(void) {
  /* A negative width from an argument means the - flag and its absolute value, so the third item
     equals the second. */
  ROW("%*d|%-*d|%*d", 6, 42, 6, 42, -6, 42);
  /* A negative precision counts as none given, so the second item is plain 42. The third is -00042
     behind two spaces. */
  ROW("%.*d|%.*d|%*.*d", 4, 42, -1, 42, 8, 5, -42);
  ROW("%*s|%-*s|%.*s", 6, "ab", 6, "ab", 2, "abc");
  ROW("%*.*f|%.*e|%.*g", 10, 3, 3.14159, -1, 2.5, 3, 1234.5);
  ROW("%0*d|%-0*d", 5, -3, 5, -3);
}

static void characters_and_strings(void) {
  /* %c converts its argument to unsigned char, so 0x141 prints as 0x41, the letter A. */
  ROW("%c|%5c|%-5c|%c", 'A', 'b', 'c', 0x141);
  ROW("%s", "hello");
  ROW("%10s|%-10s|%.3s|%10.3s|%.0s|%-6.2s", "hello", "hello", "hello", "hello", "hello", "hello");
  ROW("%s|%5s", "", "");
  ROW("%.3s", unterminated);
  /* __WINT_TYPE__ is the compiler's own name for the type that %lc takes, so wchar.h is not
     needed. */
  ROW("%lc|%3lc|%-3lc", (__WINT_TYPE__)'w', (__WINT_TYPE__)'x', (__WINT_TYPE__)'y');
  ROW("%ls|%7ls|%.2ls|%-7ls", L"wide", L"wide", L"wide", L"wide");
  ROW("%p|%10p|%-10p", (void *)0x1234, (void *)0xabc, (void *)0x80);
  ROW("%%|100%%|%5%");
}

static void fixed(void) {
  ROW("%f|%f|%f", 0.0, -0.0, 1.0);
  ROW("%f|%.2f|%.10f", 3.14159265358979, 3.14159265358979, 3.14159265358979);
  /* Exact ties go to the even digit: 0, 2, 2, 4 and -0, which keeps its sign. */
  ROW("%.0f|%.0f|%.0f|%.0f|%.0f", 0.5, 1.5, 2.5, 3.5, -0.5);
  /* 0.125 and 0.375 are exact ties and give 0.12 and 0.38. 1.005 is stored slightly below its
     decimal value and gives 1.00. */
  ROW("%.2f|%.2f|%.2f|%.1f", 0.125, 0.375, 1.005, 0.05);
  ROW("%.0f|%.0f|%#.0f|%#.0f", 0.6, 9.5, 3.0, 0.4);
  ROW("%f|%.3f", 1e-5, 9.9996);
  ROW("%f", 1e300);
  ROW("%f", DBL_MAX);
  /* The double nearest 0.1 has 55 decimal places, so the last five digits are zeros. */
  ROW("%.60f", 0.1);
  ROW("%.330f", 1e-310);
  ROW("%10.3f|%-10.3f|%010.3f|%+.2f|% .2f|%+010.1f", 3.14159, 3.14159, -3.14159, 2.0, 2.0, 2.0);
  ROW("%F|%f|%F|%f|%F", 1.5, __builtin_inf(), -__builtin_inf(), __builtin_nan(""),
      -__builtin_nan(""));
  /* Infinities and NaNs are padded with spaces even under the 0 flag. */
  ROW("%010f|%-10f|%+f|% f|%+F", __builtin_inf(), __builtin_nan(""), __builtin_inf(),
      __builtin_nan(""), -__builtin_inf());
  ROW("%.15f|%.17f|%.0f", 0.3, 2.0 / 3.0, 123456789012345678.0);
}

static void scientific(void) {
  ROW("%e|%e|%E", 0.0, -0.0, 1.0);
  ROW("%e|%e|%e", 1e300, 1e-300, 123456.789);
  /* 15000 and 25000 both give 2e+04, as ties to even. 9.96 rounds up to a further digit and so
     raises the exponent: 1.0e+01. */
  ROW("%.0e|%.0e|%#.0e|%.1e|%.2E", 15000.0, 25000.0, 1.0, 9.96, 9.995);
  ROW("%E|%e|%e", 1e-10, DBL_MIN, 4.9406564584124654e-324);
  ROW("%.20e|%.3e", 4.9406564584124654e-324, DBL_MAX);
  ROW("%15.3e|%-15.3e|%015.3e|%+e|% e", 1234.5, 1234.5, -1234.5, 1.0, 1.0);
  ROW("%e|%E|% e|%010e", __builtin_inf(), -__builtin_inf(), __builtin_nan(""), -__builtin_nan(""));
  ROW("%.40e", 0.1);
}

static void general(void) {
  ROW("%g|%g|%g|%g", 100000.0, 1000000.0, 0.0001, 0.00001);
  ROW("%g|%g|%g|%G", 123456789.0, 0.0, -0.0, 1e-20);
  ROW("%.3g|%.0g|%.1g|%.10g|%.17g", 1234.5, 123.0, 0.96, 0.1, 0.1);
  ROW("%#g|%#.3g|%#g|%#.0g", 1.0, 100.0, 0.0, 5.0);
  /* The style depends on the exponent after rounding to six digits: 999999.5 becomes 1e+06, and
     0.000099999995 becomes 0.0001 rather than an e form. */
  ROW("%g|%g|%g|%g", 0.5, 99999.95, 999999.5, 0.000099999995);
  ROW("%10g|%-10g|%010g|%+g|% G", 1.5, 1.5, -1.5, 1.5, 1e100);
  ROW("%g|%G|%g|%G", __builtin_inf(), __builtin_nan(""), DBL_MAX, DBL_MIN);
  ROW("%.30g", 4.9406564584124654e-324);
}

static void hexadecimal(void) {
  ROW("%a|%a|%a|%a", 1.0, 0.1, -2.5, 0.0);
  ROW("%a|%a", 4.9406564584124654e-324, DBL_MAX);
  ROW("%a|%A", DBL_MIN, 255.5);
  ROW("%.1a|%.0a|%.0a|%#.0a|%.3a", 1.97, 1.5, 1.4, 1.0, 1.0);
  ROW("%.0a|%.1a|%.2a|%.12a", 2.5 / 2, 1.03125, 1.0 + 0x1.8p-12, 1.0 + 0x1.8p-52);
  ROW("%.1a|%.20a", 4.9406564584124654e-324, 0.1);
  /* Zero padding goes between the 0x and the digits, so the first item has twelve zeros before
     1.8p+0. */
  ROW("%020a|%+a|% .3a|%-20a|%#A", 1.5, 1.5, 1.5, 1.5, 2.0);
  ROW("%a|%A|%+a|%08A", __builtin_inf(), __builtin_nan(""), -__builtin_inf(), __builtin_nan(""));
}

static void long_doubles(void) {
  ROW("%Lf|%Le|%Lg", 1.5L, 1.5L, 1.5L);
  /* The casts widen the double nearest 0.1. A literal 0.1L would be rounded to long double's own
     precision and print other digits where that is wider. */
  ROW("%Le|%.30Le", (long double)1e300, (long double)0.1);
  ROW("%LF|%LE|%LG", (long double)1e-5, (long double)1e-5, (long double)1e-5);
  ROW("%.40Lf|%+12.4Lf|%-12.3Lg|%012.2Le", (long double)0.1, -2.25L, 0.5L, 7.0L);
  ROW("%Lf|%Le|%Lg", (long double)__builtin_inf(), -(long double)__builtin_inf(),
      (long double)__builtin_nan(""));
}

static void counts(void) {
  COUNT(int, "%n");
  /* Each modifier must match the object's type, since it sets how many bytes are stored. The
     stored count is 5, as 678 comes after the directive. */
  COUNT(signed char, "%hhn");
  COUNT(short, "%hn");
  COUNT(long, "%ln");
  COUNT(long long, "%lln");
  COUNT(intmax_t, "%jn");
  COUNT(size_t, "%zn");
  COUNT(ptrdiff_t, "%tn");
}

static int forward(char *text, size_t size, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  /* A size of 0 selects vsprintf, which has no limit, so text must then have room for the whole
     result. */
  int count = size ? vsnprintf(text, size, format, arguments) : vsprintf(text, format, arguments);
  va_end(arguments);
  return count;
}

static int forward_to(FILE *stream, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  /* A null stream selects vprintf; it is never passed on. */
  int count = stream ? vfprintf(stream, format, arguments) : vprintf(format, arguments);
  va_end(arguments);
  return count;
}

static void entry_points(void) {
  char text[64];
  int count = sprintf(text, "%s-%d", "sprintf", 1);
  printf("%s %d\n", text, count);
  /* With size 0 nothing is written, so the buffer may be null; the result is still the full
     length, 26. */
  count = snprintf(0, 0, "%s %d", "counted, not written", 12345);
  printf("snprintf(0, 0) %d\n", count);
  /* Size 1 leaves room for the terminator alone: the text is empty and the count 5. */
  count = snprintf(text, 1, "%d", 12345);
  printf("snprintf(1) [%s] %d\n", text, count);
  count = forward(text, 5, "%s", "vsnprintf");
  printf("[%s] %d\n", text, count);
  count = forward(text, 0, "%s %x", "vsprintf", 0xbeef);
  printf("[%s] %d\n", text, count);
  count = forward_to(stdout, "%s %.2f\n", "vfprintf", 0.125);
  printf("%d\n", count);
  count = forward_to(0, "%s %c\n", "vprintf", '!');
  printf("%d\n", count);
  count = fprintf(stdout, "%s\n", "fprintf");
  printf("%d\n", count);
  fputs("fputs ", stdout);
  fputc('c', stdout);
  putchar('\n');
  puts("puts");
  fflush(stdout);
}

int main(void) {
  integers();
  widths_from_arguments();
  characters_and_strings();
  fixed();
  scientific();
  general();
  hexadecimal();
  long_doubles();
  counts();
  entry_points();
  return 0;
}
