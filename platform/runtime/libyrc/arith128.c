/* What n32 and n64 code calls for 128-bit integers: division, and a signed multiplication that
   says whether it overflowed.  Shifts and plain multiplication the compiler makes of 64-bit
   instructions itself; the conversions to and from floating point are in convert128.c.  o32 has
   no 128-bit type, and this file gives it nothing. */
#if defined(__SIZEOF_INT128__)

typedef unsigned long long u64;
typedef unsigned __int128 u128;
typedef __int128 s128;

/* A divisor of 32 bits takes the dividend 32 bits at a time, each step one 64-bit division:
   the remainder carried in stays below the divisor, so that it and the next 32 bits fit. */
static u128 divide_by_small(u128 dividend, u64 divisor, u128 *remainder) {
  u128 quotient = 0;
  u64 rest = 0;
  for (int shift = 96; shift >= 0; shift -= 32) {
    const u64 part = rest << 32 | ((u64)(dividend >> shift) & 0xffffffffu);
    quotient |= (u128)(part / divisor) << shift;
    rest = part % divisor;
  }
  *remainder = rest;
  return quotient;
}

static u128 divide_unsigned(u128 dividend, u128 divisor, u128 *remainder) {
  if (divisor == 0) __builtin_trap();
  if ((dividend >> 64) == 0 && (divisor >> 64) == 0) {
    u64 n = (u64)dividend, d = (u64)divisor;
    *remainder = n % d;
    return n / d;
  }
  if ((divisor >> 32) == 0) return divide_by_small(dividend, (u64)divisor, remainder);
  /* The remainder so far is a prefix of the dividend, less than the divisor, so that doubling
     it never overflows. A prefix narrower than the divisor is one to begin with: the quotient
     has no bits above it. */
  const int first = (divisor >> 64) != 0 ? 64 : 96;
  u128 quotient = 0, rest = dividend >> first;
  for (int bit = first - 1; bit >= 0; --bit) {
    rest = (rest << 1) | ((dividend >> bit) & 1);
    if (rest >= divisor) {
      rest -= divisor;
      quotient |= (u128)1 << bit;
    }
  }
  *remainder = rest;
  return quotient;
}

static u128 magnitude(s128 value) { return value < 0 ? -(u128)value : (u128)value; }

u128 __udivti3(u128 dividend, u128 divisor) {
  u128 remainder;
  return divide_unsigned(dividend, divisor, &remainder);
}

u128 __umodti3(u128 dividend, u128 divisor) {
  u128 remainder;
  divide_unsigned(dividend, divisor, &remainder);
  return remainder;
}

s128 __divti3(s128 dividend, s128 divisor) {
  u128 remainder;
  u128 quotient = divide_unsigned(magnitude(dividend), magnitude(divisor), &remainder);
  return (dividend < 0) != (divisor < 0) ? -(s128)quotient : (s128)quotient;
}

s128 __modti3(s128 dividend, s128 divisor) {
  u128 remainder;
  divide_unsigned(magnitude(dividend), magnitude(divisor), &remainder);
  return dividend < 0 ? -(s128)remainder : (s128)remainder;
}

/* Whether the product of two magnitudes needs more than 128 bits. */
static int product_overflows(u128 x, u128 y) {
  const u64 x_high = (u64)(x >> 64), y_high = (u64)(y >> 64);
  if (x_high && y_high) return 1;
  const u128 low = (u128)(u64)x * (u64)y;
  const u128 cross = (u128)x_high * (u64)y + (u128)(u64)x * y_high;
  return (cross >> 64) != 0 || low + (cross << 64) < low;
}

/* The product wraps as plain multiplication does. */
s128 __muloti4(s128 a, s128 b, int *overflow) {
  const u128 x = magnitude(a), y = magnitude(b);
  const u128 product = x * y;
  const int negative = (a < 0) != (b < 0);
  const u128 largest = ((u128)1 << 127) - !negative;
  *overflow = product_overflows(x, y) || product > largest;
  return (s128)((u128)a * (u128)b);
}
#endif
