/* What o32 code calls for 64-bit integers that the machine's 32-bit registers cannot do in a few
   instructions: division, multiplication, shifts and bit counts (the conversions to and from
   floating point are in convert64.c).  Other ABIs have 64-bit registers, and this file gives
   them nothing. */
#if defined(__mips_o32)

typedef unsigned long long u64;
typedef long long s64;

/* Binary long division, one quotient bit per step from the top. Before each step the remainder so
   far is below the divisor and no larger than the dividend bits already taken, at most 63 of them,
   so doubling it cannot overflow. Dividing 0x100000000 by 3 gives 0x55555555, rest 1. The
   remainder pointer may be null; a zero divisor traps. */
static u64 divide_unsigned(u64 dividend, u64 divisor, u64 *remainder) {
  if (divisor == 0) __builtin_trap();
  /* When both halves fit in a register, one machine division replaces 64 steps. */
  if ((dividend >> 32) == 0 && (divisor >> 32) == 0) {
    unsigned n = (unsigned)dividend, d = (unsigned)divisor;
    if (remainder) *remainder = n % d;
    return n / d;
  }
  u64 quotient = 0, rest = 0;
  for (int bit = 63; bit >= 0; --bit) {
    rest = (rest << 1) | ((dividend >> bit) & 1);
    if (rest >= divisor) {
      rest -= divisor;
      quotient |= (u64)1 << bit;
    }
  }
  if (remainder) *remainder = rest;
  return quotient;
}

/* Negating after the cast keeps the lowest value defined: its magnitude, 2^63, fits only the
   unsigned type. */
static u64 magnitude(s64 value) { return value < 0 ? -(u64)value : (u64)value; }

u64 __udivmoddi4(u64 dividend, u64 divisor, u64 *remainder) {
  return divide_unsigned(dividend, divisor, remainder);
}

u64 __udivdi3(u64 dividend, u64 divisor) { return divide_unsigned(dividend, divisor, 0); }

u64 __umoddi3(u64 dividend, u64 divisor) {
  u64 remainder;
  divide_unsigned(dividend, divisor, &remainder);
  return remainder;
}

s64 __divdi3(s64 dividend, s64 divisor) {
  u64 quotient = divide_unsigned(magnitude(dividend), magnitude(divisor), 0);
  return (dividend < 0) != (divisor < 0) ? -(s64)quotient : (s64)quotient;
}

s64 __moddi3(s64 dividend, s64 divisor) {
  u64 remainder;
  divide_unsigned(magnitude(dividend), magnitude(divisor), &remainder);
  /* The remainder takes the dividend's sign, as C truncates toward zero: -7 % 2 is -1, with
     quotient -3. */
  return dividend < 0 ? -(s64)remainder : (s64)remainder;
}

/* The product of the two high halves would start at bit 64, so it is left out. */
s64 __muldi3(s64 a, s64 b) {
  unsigned a_low = (unsigned)a, b_low = (unsigned)b;
  u64 low = (u64)a_low * b_low;
  unsigned high =
      (unsigned)(low >> 32) + (unsigned)((u64)a >> 32) * b_low + a_low * (unsigned)((u64)b >> 32);
  return (s64)(((u64)high << 32) | (unsigned)low);
}

s64 __ashldi3(s64 value, int shift) { return (s64)((u64)value << shift); }
s64 __ashrdi3(s64 value, int shift) { return value >> shift; }
u64 __lshrdi3(u64 value, int shift) { return value >> shift; }

int __clzsi2(unsigned value) {
  int count = 0;
  /* Zero gives 32, because the probe bit shifts out and ends the loop. */
  for (unsigned bit = 0x80000000u; bit && !(value & bit); bit >>= 1) ++count;
  return count;
}

int __ctzsi2(unsigned value) {
  int count = 0;
  for (unsigned bit = 1; bit && !(value & bit); bit <<= 1) ++count;
  return count;
}

int __popcountsi2(unsigned value) {
  int count = 0;
  /* Each step clears the lowest set bit: 12 becomes 8, then 0, which counts two. */
  for (; value; value &= value - 1) ++count;
  return count;
}

#endif
