/* Runs the cases that float_cases.c wrote into cases.h with this machine's arithmetic, which in
   a soft-float program and for long double is the run time's helpers, and prints the cases that
   give other bits than the host's, then the count of each format's cases and of wrong ones.  A
   NaN result need only be a NaN: the machines' default NaNs differ. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* Each table row holds operands and expected results as bit patterns. A check turns the operands
   into floating-point values, computes with them, turns the result back into bits and hands it to
   the format's matcher together with the expected bits. CHECK_FORMAT generates the arithmetic and
   conversion loops for one format, while square roots and quad extension have loops of their own.
   Mismatches go through report, which raises the shared counter that main prints last and turns
   into the exit status. The structs must stand before cases.h, whose tables bear the same names as
   the struct tags. */
struct quad_bits {
  uint64_t high, low;
};

struct single_arithmetic {
  uint32_t a, b, sum, difference, product, quotient;
  /* The results of seven comparisons in one number, packed as order_of does. */
  int order;
};
struct single_conversion {
  uint32_t value;
  /* One bit gates each cast to an integer: 1 for int32_t, 2 for uint32_t, 4 for int64_t, 8 for
     uint64_t. C leaves an out-of-range conversion undefined, so a clear bit skips the cast itself,
     and the matching to_ field goes unread. */
  unsigned fits;
  int32_t to_i32;
  uint32_t to_u32;
  int64_t to_i64;
  uint64_t to_u64;
  /* Source of the four from_ results, taken whole or cut to its low 32 bits: 0xffffffff is -1 for
     from_i32 but 4294967295 for from_u32. */
  int64_t integer;
  /* A float has 24 significant bits, so these conversions can round: 16777217 lies halfway between
     two floats and goes to the even one, 16777216. */
  uint32_t from_i32, from_u32, from_i64, from_u64;
  /* Here other is the value as a double. A zero in narrower turns off the check of the cast to
     float. */
  uint64_t other, narrower;
};
struct single_root {
  uint32_t value, root;
};
struct double_arithmetic {
  uint64_t a, b, sum, difference, product, quotient;
  int order;
};
struct double_conversion {
  uint64_t value;
  unsigned fits;
  int32_t to_i32;
  uint32_t to_u32;
  int64_t to_i64;
  uint64_t to_u64;
  int64_t integer;
  /* With 53 significant bits, a double takes both 32-bit sources exactly; only the 64-bit ones can
     round. */
  uint64_t from_i32, from_u32, from_i64, from_u64;
  /* Here other is a float, in the low 32 bits, because single_matches takes a uint32_t. */
  uint64_t other, narrower;
};
struct double_root {
  uint64_t value, root;
};
struct quad_arithmetic {
  struct quad_bits a, b, sum, difference, product, quotient;
  int order;
};
struct quad_conversion {
  struct quad_bits value;
  unsigned fits;
  int32_t to_i32;
  uint32_t to_u32;
  int64_t to_i64;
  uint64_t to_u64;
  int64_t integer;
  /* A quad's 113 significant bits hold every 64-bit integer, so none of these conversions rounds. */
  struct quad_bits from_i32, from_u32, from_i64, from_u64;
  /* Here other is a double and narrower a float, each converted straight from the quad. Going to
     float by way of double would round twice and can end on a different float. */
  uint64_t other, narrower;
};
struct quad_extension {
  uint64_t double_value, single_value;
  struct quad_bits from_double, from_single;
};

#include "cases.h"

static int wrong;

static void report(const char *what, const char *operation, unsigned long long operand) {
  /* The count rises before the limit is tested, so the total stays right when only the first 20
     are printed. The operand is the row's index in its table, in hexadecimal: row 26 shows as 1a. */
  if (++wrong <= 20) printf("%s %s wrong for %llx\n", what, operation, operand);
}

static float single_of(uint32_t bits) {
  float value;
  /* Copying keeps the bits, where a cast would convert the number: 0x3f800000 becomes 1.0f, not
     1065353216.0f. Reading through a pointer of the other type would break C's aliasing rules. */
  memcpy(&value, &bits, 4);
  return value;
}
static uint32_t bits_of_single(float value) {
  uint32_t bits;
  memcpy(&bits, &value, 4);
  return bits;
}
static int single_matches(uint32_t got, uint32_t want) {
  /* An exponent of all ones with a nonzero fraction is a NaN; with a zero fraction it is an
     infinity, which has to match exactly. */
  int want_nan = (want & 0x7f800000u) == 0x7f800000u && (want & 0x7fffffu);
  int got_nan = (got & 0x7f800000u) == 0x7f800000u && (got & 0x7fffffu);
  /* Comparing bits keeps 0x80000000, which is -0, from passing for +0, as it would with ==. NaNs
     such as 0x7fc00000 and 0xffc00001 do match each other. */
  return want_nan ? got_nan : got == want;
}

static double double_of(uint64_t bits) {
  double value;
  memcpy(&value, &bits, 8);
  return value;
}
static uint64_t bits_of_double(double value) {
  uint64_t bits;
  memcpy(&bits, &value, 8);
  return bits;
}
static int double_matches(uint64_t got, uint64_t want) {
  const uint64_t exponent = 0x7ff0000000000000u, fraction = 0xfffffffffffffu;
  /* The && reduces the 64-bit masks to 0 or 1; stored in an int directly, the high bits would be
     lost. */
  int want_nan = (want & exponent) == exponent && (want & fraction);
  int got_nan = (got & exponent) == exponent && (got & fraction);
  return want_nan ? got_nan : got == want;
}

static int order_of(int equal, int unequal, int less, int less_or_equal, int greater,
                    int greater_or_equal, int unordered) {
  /* Bit 0 is equal, bit 6 unordered. Equal operands give 1 + 8 + 32 = 41, a smaller first operand
     2 + 4 + 8 = 14, and a NaN on either side 2 + 64 = 66, since != holds there and the other five
     do not. */
  return equal | unequal << 1 | less << 2 | less_or_equal << 3 | greater << 4 |
         greater_or_equal << 5 | unordered << 6;
}

/* The checks of one format, which differ only in their types. */
#define CHECK_FORMAT(name, type, bits, value_of, bits_of, matches, other_of, other_bits,           \
                     other_matches)                                                                \
  static void check_##name(void) {                                                                 \
    int count = 0;                                                                                 \
    for (size_t i = 0; i < sizeof name##_arithmetic / sizeof name##_arithmetic[0]; ++i, ++count) { \
      const struct name##_arithmetic *c = &name##_arithmetic[i];                                   \
      type x = value_of(c->a), y = value_of(c->b);                                                 \
      unsigned long long operand = (unsigned long long)i;                                          \
      if (!matches(bits_of(x + y), c->sum)) report(#name, "+", operand);                           \
      if (!matches(bits_of(x - y), c->difference)) report(#name, "-", operand);                    \
      if (!matches(bits_of(x * y), c->product)) report(#name, "*", operand);                       \
      if (!matches(bits_of(x / y), c->quotient)) report(#name, "/", operand);                      \
      if (order_of(x == y, x != y, x<y, x <= y, x> y, x >= y, __builtin_isunordered(x, y)) !=      \
          c->order)                                                                                \
        report(#name, "comparison", operand);                                                      \
    }                                                                                              \
    for (size_t i = 0; i < sizeof name##_conversion / sizeof name##_conversion[0]; ++i, ++count) { \
      const struct name##_conversion *c = &name##_conversion[i];                                   \
      type x = value_of(c->value);                                                                 \
      int64_t n = c->integer;                                                                      \
      unsigned long long operand = (unsigned long long)i;                                          \
      if ((c->fits & 1) && (int32_t)x != c->to_i32) report(#name, "to int32_t", operand);          \
      if ((c->fits & 2) && (uint32_t)x != c->to_u32) report(#name, "to uint32_t", operand);        \
      if ((c->fits & 4) && (int64_t)x != c->to_i64) report(#name, "to int64_t", operand);          \
      if ((c->fits & 8) && (uint64_t)x != c->to_u64) report(#name, "to uint64_t", operand);        \
      if (!matches(bits_of((type)(int32_t)n), c->from_i32))                                        \
        report(#name, "from int32_t", operand);                                                    \
      if (!matches(bits_of((type)(uint32_t)n), c->from_u32))                                       \
        report(#name, "from uint32_t", operand);                                                   \
      if (!matches(bits_of((type)n), c->from_i64)) report(#name, "from int64_t", operand);         \
      if (!matches(bits_of((type)(uint64_t)n), c->from_u64))                                       \
        report(#name, "from uint64_t", operand);                                                   \
      if (!other_matches(other_bits(other_of(x)), c->other))                                       \
        report(#name, "to the other format", operand);                                             \
      if (!single_matches(bits_of_single((float)x), (uint32_t)c->narrower) && c->narrower)         \
        report(#name, "to float", operand);                                                        \
    }                                                                                              \
    printf("%s: %d cases\n", #name, count);                                                        \
  }

static void check_roots(void) {
  int count = 0;
  for (size_t i = 0; i < sizeof single_root / sizeof single_root[0]; ++i, ++count)
    if (!single_matches(bits_of_single(sqrtf(single_of(single_root[i].value))),
                        single_root[i].root))
      report("single", "sqrtf", i);
  /* The index starts again but count runs on, so the line printed below gives the sum of both
     tables. */
  for (size_t i = 0; i < sizeof double_root / sizeof double_root[0]; ++i, ++count)
    if (!double_matches(bits_of_double(sqrt(double_of(double_root[i].value))), double_root[i].root))
      report("double", "sqrt", i);
  printf("square roots: %d cases\n", count);
}

/* The conversion happens in the return. CHECK_FORMAT needs it as a function whose name it can take
   as an argument. */
static double widen(float value) { return value; }
static float narrow(double value) { return (float)value; }

/* The first argument is pasted into the names of the function, struct and table and is also the
   label in messages: this one defines check_single over single_arithmetic and single_conversion. */
CHECK_FORMAT(single, float, uint32_t, single_of, bits_of_single, single_matches, widen,
             bits_of_double, double_matches)
CHECK_FORMAT(double, double, uint64_t, double_of, bits_of_double, double_matches, narrow,
             bits_of_single, single_matches)

#if __LDBL_MANT_DIG__ == 113
static long double quad_of(struct quad_bits bits) {
  /* The words are in memory order, while quad_bits names its halves by significance, so byte order
     decides which comes first. */
  uint64_t words[2];
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  words[0] = bits.high, words[1] = bits.low;
#else
  words[0] = bits.low, words[1] = bits.high;
#endif
  long double value;
  memcpy(&value, words, 16);
  return value;
}
static struct quad_bits bits_of_quad(long double value) {
  uint64_t words[2];
  memcpy(words, &value, 16);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return (struct quad_bits){words[0], words[1]};
#else
  return (struct quad_bits){words[1], words[0]};
#endif
}
static int quad_matches(struct quad_bits got, struct quad_bits want) {
  const uint64_t exponent = 0x7fff000000000000u, fraction = 0xffffffffffffu;
  /* The fraction spans both halves, 48 bits in high and 64 in low. A high of 0x7fff000000000000 is
     therefore an infinity with a low of 0 and a NaN with a low of 1. */
  int want_nan = (want.high & exponent) == exponent && ((want.high & fraction) || want.low);
  int got_nan = (got.high & exponent) == exponent && ((got.high & fraction) || got.low);
  return want_nan ? got_nan : got.high == want.high && got.low == want.low;
}
static double quad_to_double(long double value) { return (double)value; }

CHECK_FORMAT(quad, long double, struct quad_bits, quad_of, bits_of_quad, quad_matches,
             quad_to_double, bits_of_double, double_matches)

static void check_extension(void) {
  int count = 0;
  for (size_t i = 0; i < sizeof quad_extension / sizeof quad_extension[0]; ++i, ++count) {
    const struct quad_extension *c = &quad_extension[i];
    /* The double is extended when it is passed to bits_of_quad, whose parameter is a long double.
       The float below takes the same path without becoming a double first. */
    if (!quad_matches(bits_of_quad(double_of(c->double_value)), c->from_double))
      report("quad", "from double", i);
    if (!quad_matches(bits_of_quad(single_of((uint32_t)c->single_value)), c->from_single))
      report("quad", "from float", i);
  }
  printf("quad extension: %d cases\n", count);
}
#endif

int main(void) {
  check_single();
  check_double();
  check_roots();
#if __LDBL_MANT_DIG__ == 113
  /* Both functions exist only under this same condition, where long double has 113 significant
     bits. */
  check_quad();
  check_extension();
#endif
  printf("%d wrong\n", wrong);
  /* The count itself would not do as a status: POSIX systems pass on only its low eight bits, so
     256 would read as success. */
  return wrong != 0;
}
