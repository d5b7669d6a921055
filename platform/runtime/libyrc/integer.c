/* Absolute values and quotients with remainders, which C truncates towards zero. */
#include <inttypes.h>
#include <stdlib.h>

/* Plain C arithmetic at each type's own width, with no shared state and no checks: callers must
   keep out a zero divisor and the most negative value, whose negation does not fit. */
int abs(int value) { return value < 0 ? -value : value; }

long labs(long value) { return value < 0 ? -value : value; }

long long llabs(long long value) { return value < 0 ? -value : value; }

div_t div(int dividend, int divisor) {
  /* Dividing -7 by 2 gives quotient -3 and remainder -1. */
  return (div_t){.quot = dividend / divisor, .rem = dividend % divisor};
}

ldiv_t ldiv(long dividend, long divisor) {
  return (ldiv_t){.quot = dividend / divisor, .rem = dividend % divisor};
}

lldiv_t lldiv(long long dividend, long long divisor) {
  return (lldiv_t){.quot = dividend / divisor, .rem = dividend % divisor};
}

intmax_t imaxabs(intmax_t value) { return value < 0 ? -value : value; }

imaxdiv_t imaxdiv(intmax_t dividend, intmax_t divisor) {
  return (imaxdiv_t){.quot = dividend / divisor, .rem = dividend % divisor};
}
