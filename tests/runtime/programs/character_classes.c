/*
 * Compares the <ctype.h> classifiers and case mappings with literal character sets, for EOF and
 * every value up to 0xff, so bytes from 0x80 must belong to no class.
 */
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "check.h"

/* Each class of the "C" locale written out in full, checked for every unsigned char and EOF. */
static const char digits[] = "0123456789", upper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                  lower[] = "abcdefghijklmnopqrstuvwxyz", hex[] = "0123456789abcdefABCDEF",
                  punctuation[] = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", space[] = " \t\n\v\f\r";

/* Zero is excluded because strchr would find the terminating null of set, and EOF because it is
   negative. */
static int in(int c, const char *set) { return c > 0 && c < 0x80 && strchr(set, c) != 0; }

int main(void) {
  for (int c = EOF; c <= 0xff; ++c) {
    int is_upper = in(c, upper), is_lower = in(c, lower), is_digit = in(c, digits);
    int is_punct = in(c, punctuation), is_control = (c >= 0 && c < 0x20) || c == 0x7f;
    int is_graph = is_upper || is_lower || is_digit || is_punct;
    /* A classifier may return any nonzero value for true, so !! brings it to the 0 or 1 of in(). */
    CHECK(!!isupper(c) == is_upper && !!islower(c) == is_lower && !!isdigit(c) == is_digit);
    CHECK(!!isalpha(c) == (is_upper || is_lower));
    CHECK(!!isalnum(c) == (is_upper || is_lower || is_digit));
    CHECK(!!isxdigit(c) == in(c, hex) && !!ispunct(c) == is_punct);
    CHECK(!!isspace(c) == in(c, space) && !!isblank(c) == (c == ' ' || c == '\t'));
    CHECK(!!iscntrl(c) == is_control && !!isgraph(c) == is_graph);
    CHECK(!!isprint(c) == (is_graph || c == ' '));
    /* The index in one alphabet picks from the other: 'c' is at 2, giving 'C'. */
    CHECK(toupper(c) == (is_lower ? upper[strchr(lower, c) - lower] : c));
    CHECK(tolower(c) == (is_upper ? lower[strchr(upper, c) - upper] : c));
  }
  return failures;
}
