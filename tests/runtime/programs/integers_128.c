/* 128-bit integers, which n32 and n64 have and o32 has not: quotients and remainders, signed
   and unsigned, with operands of either half's width and of both signs; products that report
   overflow; and conversions to and from single, double and quadruple precision, each printed
   as its bits.  Only operations whose result C defines are made, so that the host, whose
   compiler has the same type, prints the same text. */
#include <stdio.h>

typedef unsigned __int128 u128;
typedef __int128 s128;

#if __LDBL_MANT_DIG__ == 113
/* Where long double already has a 113-bit significand it is the quadruple type itself; elsewhere,
   as on x86, it is narrower and __float128 is used. */
typedef long double quad;
#else
typedef __float128 quad;
#endif

/* The cast comes before the shift, because shifting a 64-bit operand by 64 is undefined; make(1,
   0) is 2^64. */
static u128 make(unsigned long long high, unsigned long long low) { return (u128)high << 64 | low; }

static void show(const char *what, u128 value) {
  printf(" %s=%016llx%016llx", what, (unsigned long long)(value >> 64), (unsigned long long)value);
}

/* Hidden from the optimiser, so that the helpers run rather than the compiler's own folding. */
static u128 opaque(u128 value) {
  volatile u128 copy = value;
  return copy;
}

static void quotients(void) {
  /* Each row is the high and low half of a, then of b. No b is zero, and -2^127 is divided by 3
     and by -3 but not by -1, since that signed quotient would not fit. */
  static const unsigned long long pairs[][4] = {
      {0, 1000, 0, 7},
      {0, 0xffffffffffffffffull, 0, 0x100000001ull},
      {1, 0, 0, 3},
      {0xffffffffffffffffull, 0xffffffffffffffffull, 0, 10},
      {0xffffffffffffffffull, 0xffffffffffffffffull, 0x8000000000000000ull, 1},
      {0x123456789abcdefull, 0xfedcba9876543210ull, 0x1234ull, 0x56789abcdef01234ull},
      {0x8000000000000000ull, 0, 0, 3},
      {0x8000000000000000ull, 0, 0xffffffffffffffffull, 0xfffffffffffffffdull},
      {0, 5, 0x8000000000000000ull, 1},
      {0xfffffffffffffffeull, 0x1234ull, 0xffffffffffffffffull, 0xfffffffffffffff9ull},
  };
  for (unsigned k = 0; k < sizeof pairs / sizeof *pairs; ++k) {
    u128 a = opaque(make(pairs[k][0], pairs[k][1])), b = opaque(make(pairs[k][2], pairs[k][3]));
    printf("%u:", k);
    show("a/b", a / b);
    show("a%b", a % b);
    /* Row 3 is all ones over 10: unsigned that is 2^128-1, but signed it is -1, which gives a
       quotient of 0 and a remainder of -1. */
    show("sa/sb", (u128)((s128)a / (s128)b));
    show("sa%sb", (u128)((s128)a % (s128)b));
    s128 product;
    /* Stores the low 128 bits of the exact product even when it returns 1, so the printed value is
       defined in either case. */
    int overflow = __builtin_mul_overflow((s128)a, (s128)b, &product);
    show("sa*sb", (u128)product);
    printf(" overflow=%d\n", overflow);
  }
}

static void products(void) {
  /* In row 0, 2^64-1 squared would fit unsigned but passes 2^127-1. Rows 3 and 4 are -1 times
     -2^127 in both orders, one past the largest value. Row 7 is 2^192, whose low 128 bits are 0,
     so the flag alone tells it from the true zero of row 8. */
  static const unsigned long long pairs[][4] = {
      {0, 0xffffffffffffffffull, 0, 0xffffffffffffffffull},
      {1, 0, 0, 0x7fffffffffffffffull},
      {1, 0, 0x8000000000000000ull, 0},
      {0xffffffffffffffffull, 0xffffffffffffffffull, 0x8000000000000000ull, 0},
      {0x8000000000000000ull, 0, 0xffffffffffffffffull, 0xffffffffffffffffull},
      {0, 0x8000000000000000ull, 0xffffffffffffffffull, 0xffffffffffffffffull << 1},
      {0, 0x8000000000000000ull, 0, 0x4000000000000000ull},
      {0x100000000ull, 0, 0x100000000ull, 0},
      {0, 0, 0x8000000000000000ull, 0},
  };
  for (unsigned k = 0; k < sizeof pairs / sizeof *pairs; ++k) {
    s128 a = (s128)opaque(make(pairs[k][0], pairs[k][1]));
    s128 b = (s128)opaque(make(pairs[k][2], pairs[k][3]));
    s128 product;
    int overflow = __builtin_mul_overflow(a, b, &product);
    printf("product %u:", k);
    show("p", (u128)product);
    printf(" overflow=%d\n", overflow);
  }
}

static u128 bits_of_quad(quad value) {
  u128 bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

static unsigned long long bits_of_double(double value) {
  unsigned long long bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

static unsigned bits_of_float(float value) {
  unsigned bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

static void to_floating(void) {
  /* Row 11 is 2^53+1 and row 12 is 2^24+1, one bit too long for a double and for a float, and
     halfway between two neighbours, so rounding to even gives 2^53 and 2^24. */
  static const unsigned long long values[][2] = {
      {0, 0},
      {0, 1},
      {0, 0xffffffffffffffffull},
      {1, 0},
      {0x0000000000000001ull, 0x0000000000000001ull},
      {0x00000000ffffffffull, 0xffffffff00000000ull},
      {0x0008000000000000ull, 0x0000000000000801ull},
      {0x7fffffffffffffffull, 0xffffffffffffffffull},
      {0x8000000000000000ull, 0},
      {0xffffffffffffffffull, 0xffffffffffffffffull},
      {0xfffffffffffffc00ull, 0x0000000000000000ull},
      {0x0000000000000000ull, 0x0020000000000001ull},
      {0x0000000000000000ull, 0x0000000001000001ull},
  };
  for (unsigned k = 0; k < sizeof values / sizeof *values; ++k) {
    u128 u = opaque(make(values[k][0], values[k][1]));
    s128 s = (s128)u;
    printf("to %u: float %08x %08x double %016llx %016llx", k, bits_of_float((float)u),
           bits_of_float((float)s), bits_of_double((double)u), bits_of_double((double)s));
    show("quad", bits_of_quad((quad)u));
    show("squad", bits_of_quad((quad)s));
    printf("\n");
  }
}

static void from_floating(void) {
  static const double doubles[] = {0.0,
                                   -0.0,
                                   0.75,
                                   -1.5,
                                   1e18,
                                   -1e30,
                                   0x1.fffffffffffffp+126,
                                   -0x1p127,
                                   0x1.fffffffffffffp+127,
                                   12345678.875};
  for (unsigned k = 0; k < sizeof doubles / sizeof *doubles; ++k) {
    volatile double d = doubles[k];
    volatile float f = (float)d;
    /* The quarter reaches below a double's last bit: 1e18 + 0.25 takes 62 bits. It also moves 0.75
       to 1, so that q converts to 1 where d converts to 0. */
    volatile quad q = (quad)d + (quad)0.25;
    printf("from %u:", k);
    /* Converting a value whose whole part does not fit is undefined, so the range is tested first.
       -0.0 passes and gives 0. */
    if (d >= 0 && d < 0x1p128) {
      show("double", (u128)d);
      /* 0x1.fffffffffffffp+127 passes as a double but rounds to infinity as a float, so f needs a
         test of its own. */
      if (f <= 0x1.fffffep127f) show("float", (u128)f);
      show("quad", (u128)q);
    }
    if (d < 0x1p127 && d >= -0x1p127) {
      show("sdouble", (u128)(s128)d);
      /* 0x1.fffffffffffffp+126 rounds up to 2^127 as a float, one more than s128 holds. */
      if (f < 0x1p127f) show("sfloat", (u128)(s128)f);
      if (q < 0x1p127) show("squad", (u128)(s128)q);
    }
    printf("\n");
  }
}

int main(void) {
  quotients();
  products();
  to_floating();
  from_floating();
  return 0;
}
