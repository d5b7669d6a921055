/* The functions of <inttypes.h> on the widest integers, which have 64 bits in every ABI: text to
   integer at, past and between the limits, in several bases, with what each reads and the error
   it sets, and absolute values and quotients. */
#include <errno.h>
#include <inttypes.h>
#include <stdio.h>

static const char *error_name(void) {
  return errno == 0 ? "-" : errno == ERANGE ? "ERANGE" : errno == EINVAL ? "EINVAL" : "other";
}

static void conversions(void) {
  static const struct {
    const char *text;
    int base;
  } cases[] = {
      {"-9223372036854775808", 10},
      {"-9223372036854775809", 10},
      {"9223372036854775807", 0},
      {"9223372036854775808", 10},
      {"18446744073709551615", 0},
      {"18446744073709551616", 0},
      {"  -0x7fffFFFFffffffff", 16},
      {"0777 rest", 0},
      {"-1", 10},
      {"zz", 36},
      {"+", 10},
      {"12", 1},
  };
  for (unsigned k = 0; k < sizeof cases / sizeof *cases; ++k) {
    char *end = (char *)cases[k].text; /* where a base that cannot be read may leave it */
    errno = 0;
    intmax_t signed_value = strtoimax(cases[k].text, &end, cases[k].base);
    printf("strtoimax(\"%s\", %d) = %" PRIdMAX " %s, %d read\n", cases[k].text, cases[k].base,
           signed_value, error_name(), (int)(end - cases[k].text));
    end = (char *)cases[k].text;
    errno = 0;
    uintmax_t unsigned_value = strtoumax(cases[k].text, &end, cases[k].base);
    printf("strtoumax(\"%s\", %d) = %" PRIuMAX " %s, %d read\n", cases[k].text, cases[k].base,
           unsigned_value, error_name(), (int)(end - cases[k].text));
  }
  static const intmax_t dividends[] = {-7, 7, INTMAX_MAX, INTMAX_MIN + 1};
  for (unsigned k = 0; k < sizeof dividends / sizeof *dividends; ++k) {
    imaxdiv_t quotient = imaxdiv(dividends[k], -2);
    printf("imaxabs(%" PRIdMAX ") = %" PRIdMAX ", imaxdiv(%" PRIdMAX ", -2) = %" PRIdMAX
           " rem %" PRIdMAX "\n",
           dividends[k], imaxabs(dividends[k]), dividends[k], quotient.quot, quotient.rem);
  }
}

int main(void) {
  conversions();
  return 0;
}
