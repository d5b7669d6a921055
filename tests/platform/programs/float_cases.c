/* Writes the cases that float_check.c runs on the simulator: operands and the results that this
   machine's own arithmetic gives for them, as bit patterns, for single, double and quadruple
   precision.  The operands are edge cases taken in every pair (zeros, subnormals, the ends of
   the normal range, infinities, NaNs, neighbours of one) and pseudo-random ones drawn from a
   fixed seed, biased towards subnormals, nearby exponents, short significands and near
   cancellation.  Square roots are of single and double only, which the library has.
   Usage: float_cases RANDOM_COUNT > cases.h */
#include <inttypes.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef __float128 quad;

static uint64_t state = 0x9e3779b97f4a7c15u;

static uint64_t next(void) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

/* A format's bits as two 64-bit words, the high one zero below quadruple precision. */
struct bits {
  uint64_t high, low;
};

struct format {
  const char *name;
  int fraction_bits, exponent_bits;
};

static const struct format formats[] = {{"single", 23, 8}, {"double", 52, 11}, {"quad", 112, 15}};

static struct bits shifted(uint64_t value, int shift) {
  if (shift >= 64) return (struct bits){value << (shift - 64), 0};
  return (struct bits){shift ? value >> (64 - shift) : 0, value << shift};
}

static struct bits or_bits(struct bits a, struct bits b) {
  return (struct bits){a.high | b.high, a.low | b.low};
}

static struct bits make(const struct format *f, int negative, uint64_t biased,
                        struct bits fraction) {
  return or_bits(or_bits(shifted((uint64_t)negative, f->fraction_bits + f->exponent_bits),
                         shifted(biased, f->fraction_bits)),
                 fraction);
}

static struct bits fraction_mask(const struct format *f) {
  if (f->fraction_bits >= 64)
    return (struct bits){((uint64_t)1 << (f->fraction_bits - 64)) - 1, ~(uint64_t)0};
  return (struct bits){0, ((uint64_t)1 << f->fraction_bits) - 1};
}

static struct bits and_bits(struct bits a, struct bits b) {
  return (struct bits){a.high & b.high, a.low & b.low};
}

enum { edge_count = 24 };

static void edge_values(const struct format *f, struct bits out[edge_count]) {
  const uint64_t top = ((uint64_t)1 << f->exponent_bits) - 1, bias = top >> 1;
  const struct bits none = {0, 0}, one_bit = {0, 1}, all = fraction_mask(f);
  const struct bits half = f->fraction_bits > 64
                               ? shifted(1, f->fraction_bits - 1)
                               : (struct bits){0, (uint64_t)1 << (f->fraction_bits - 1)};
  int n = 0;
  for (int negative = 0; negative <= 1; ++negative) {
    out[n++] = make(f, negative, 0, none);        /* zero */
    out[n++] = make(f, negative, 0, one_bit);     /* least subnormal */
    out[n++] = make(f, negative, 0, all);         /* greatest subnormal */
    out[n++] = make(f, negative, 1, none);        /* least normal */
    out[n++] = make(f, negative, bias, none);     /* one */
    out[n++] = make(f, negative, bias, one_bit);  /* one and an ulp */
    out[n++] = make(f, negative, bias - 1, all);  /* one less half an ulp */
    out[n++] = make(f, negative, bias + 1, half); /* three */
    out[n++] = make(f, negative, top - 1, all);   /* greatest */
    out[n++] = make(f, negative, top, none);      /* infinity */
  }
  out[n++] = make(f, 0, top, half); /* NaNs */
  out[n++] = make(f, 0, top, one_bit);
  out[n++] = make(f, 0, bias + f->fraction_bits / 2, none); /* exact sums end here */
  out[n++] = make(f, 1, bias - f->fraction_bits - 1, one_bit);
}

static struct bits random_value(const struct format *f) {
  const uint64_t top = ((uint64_t)1 << f->exponent_bits) - 1, bias = top >> 1;
  struct bits fraction = and_bits((struct bits){next(), next()}, fraction_mask(f));
  int negative = (int)(next() & 1);
  uint64_t biased = next() & top;
  switch (next() % 8) {
  case 0: biased = 0; break;
  case 1: biased = next() % 3; break;
  case 2: biased = bias + next() % 64 - 32; break;
  case 3: biased = top - 1 - next() % 3; break;
  case 4:
    fraction = and_bits(fraction, shifted(~(uint64_t)0 << (next() % 64),
                                          f->fraction_bits > 64 ? f->fraction_bits - 64 : 0));
    break;
  case 5: biased = bias + next() % 8 - 4; break;
  }
  return make(f, negative, biased, fraction);
}

/* Near cancellation: the same value with its low bits changed, or its exponent moved by one. */
static struct bits neighbour(struct bits a) {
  switch (next() % 3) {
  case 0: a.low ^= next() & 0xff; break;
  case 1: a.low ^= 1; break;
  default:
    a.high ^= (uint64_t)1 << 63;
    a.low ^= next() & 3;
    break;
  }
  return a;
}

/* Values of the three formats on this machine, and back. */
static float single_of(struct bits b) {
  uint32_t word = (uint32_t)b.low;
  float value;
  memcpy(&value, &word, 4);
  return value;
}
static double double_of(struct bits b) {
  double value;
  memcpy(&value, &b.low, 8);
  return value;
}
static quad quad_of(struct bits b) {
  uint64_t words[2] = {b.low, b.high};
  quad value;
  memcpy(&value, words, 16);
  return value;
}
static struct bits of_single(float value) {
  uint32_t word;
  memcpy(&word, &value, 4);
  return (struct bits){0, word};
}
static struct bits of_double(double value) {
  uint64_t word;
  memcpy(&word, &value, 8);
  return (struct bits){0, word};
}
static struct bits of_quad(quad value) {
  uint64_t words[2];
  memcpy(words, &value, 16);
  return (struct bits){words[1], words[0]};
}

static void print_bits(const struct format *f, struct bits b) {
  if (f->fraction_bits > 64)
    printf("{0x%016" PRIx64 "u, 0x%016" PRIx64 "u}", b.high, b.low);
  else
    printf("0x%" PRIx64 "u", b.low);
}

/* Results of + - * / and the order as the checker's bit mask: == != < <= > >= unordered. */
#define ARITHMETIC(type, of, to)                                                                   \
  static void arithmetic_##type(const struct format *f, struct bits a, struct bits b) {            \
    type x = of(a), y = of(b);                                                                     \
    printf("  {");                                                                                 \
    print_bits(f, a), printf(", "), print_bits(f, b), printf(", ");                                \
    print_bits(f, to(x + y)), printf(", "), print_bits(f, to(x - y)), printf(", ");                \
    print_bits(f, to(x *y)), printf(", "), print_bits(f, to(x / y));                               \
    printf(", %d},\n", (x == y) | (x != y) << 1 | (x < y) << 2 | (x <= y) << 3 | (x > y) << 4 |    \
                           (x >= y) << 5 | __builtin_isunordered(x, y) << 6);                      \
  }
ARITHMETIC(float, single_of, of_single)
ARITHMETIC(double, double_of, of_double)
ARITHMETIC(quad, quad_of, of_quad)

static void arithmetic(const struct format *f, struct bits a, struct bits b) {
  if (f->fraction_bits == 23) arithmetic_float(f, a, b);
  if (f->fraction_bits == 52) arithmetic_double(f, a, b);
  if (f->fraction_bits == 112) arithmetic_quad(f, a, b);
}

static void arithmetic_cases(const struct format *f, int random_count) {
  struct bits edges[edge_count];
  edge_values(f, edges);
  printf("static const struct %s_arithmetic %s_arithmetic[] = {\n", f->name, f->name);
  for (int i = 0; i < edge_count; ++i)
    for (int j = 0; j < edge_count; ++j) arithmetic(f, edges[i], edges[j]);
  for (int i = 0; i < random_count; ++i) {
    struct bits a = random_value(f);
    arithmetic(f, a, next() % 4 ? random_value(f) : neighbour(a));
  }
  printf("};\n");
}

/* Conversions: to each integer type those values whose truncation fits it, from each integer
   type values of every magnitude, and to the other formats. */
static int64_t random_integer(void) {
  if (next() % 4) return (int64_t)next() >> (next() % 64);
  /* Half a unit of a float's last place and a little: a conversion through double rounds
     twice, and wrongly. */
  int top = 25 + (int)(next() % 39);
  uint64_t value = (uint64_t)1 << top | (uint64_t)1 << (top - 24) | 1;
  return (int64_t)(next() % 2 ? value : -value);
}

/* Exactly, for every format. */
static quad value_of(const struct format *f, struct bits b) {
  return f->fraction_bits == 23 ? single_of(b) : f->fraction_bits == 52 ? double_of(b) : quad_of(b);
}

static void conversion_cases(const struct format *f, int random_count) {
  struct bits edges[edge_count];
  edge_values(f, edges);
  printf("static const struct %s_conversion %s_conversion[] = {\n", f->name, f->name);
  for (int i = 0; i < edge_count + random_count; ++i) {
    struct bits a = i < edge_count ? edges[i] : random_value(f);
    if (i >= edge_count && next() % 2) {
      /* A value near the integers' range, which random bits seldom give. */
      quad near = (quad)random_integer() + (quad)(int64_t)(next() % 2048 - 1024) / 1024;
      a = f->fraction_bits == 23   ? of_single((float)near)
          : f->fraction_bits == 52 ? of_double((double)near)
                                   : of_quad(near);
    }
    quad v = value_of(f, a);
    int64_t integer = random_integer();
    unsigned fits = 0;
    const quad two_to_31 = 2147483648.0, two_to_63 = 9223372036854775808.0;
    if (v > -two_to_31 - 1 && v < two_to_31) fits |= 1;
    if (v > -1 && v < 2 * two_to_31) fits |= 2;
    if (v > -two_to_63 - 1 && v < two_to_63) fits |= 4;
    if (v > -1 && v < 2 * two_to_63) fits |= 8;
    printf("  {");
    print_bits(f, a);
    printf(", %u, %" PRId32 ", %" PRIu32 ", %" PRId64 ", %" PRIu64 ", ", fits,
           fits & 1 ? (int32_t)v : 0, fits & 2 ? (uint32_t)v : 0, fits & 4 ? (int64_t)v : 0,
           fits & 8 ? (uint64_t)v : 0);
    printf("%" PRId64 ", ", integer);
    struct bits from[4], narrower = {0, 0}, other = {0, 0};
    if (f->fraction_bits == 23) {
      from[0] = of_single((float)(int32_t)integer), from[1] = of_single((float)(uint32_t)integer);
      from[2] = of_single((float)integer), from[3] = of_single((float)(uint64_t)integer);
      other = of_double((double)single_of(a));
    } else if (f->fraction_bits == 52) {
      from[0] = of_double((double)(int32_t)integer), from[1] = of_double((double)(uint32_t)integer);
      from[2] = of_double((double)integer), from[3] = of_double((double)(uint64_t)integer);
      other = of_single((float)double_of(a));
    } else {
      from[0] = of_quad((quad)(int32_t)integer), from[1] = of_quad((quad)(uint32_t)integer);
      from[2] = of_quad((quad)integer), from[3] = of_quad((quad)(uint64_t)integer);
      other = of_double((double)quad_of(a));
      narrower = of_single((float)quad_of(a));
    }
    for (int k = 0; k < 4; ++k) print_bits(f, from[k]), printf(", ");
    printf("0x%" PRIx64 "u, 0x%" PRIx64 "u},\n", other.low, narrower.low);
  }
  printf("};\n");
}

static void root_cases(const struct format *f, int random_count) {
  struct bits edges[edge_count];
  edge_values(f, edges);
  printf("static const struct %s_root %s_root[] = {\n", f->name, f->name);
  for (int i = 0; i < edge_count + random_count; ++i) {
    struct bits a = i < edge_count ? edges[i] : random_value(f);
    if (i >= edge_count && next() % 4)
      a.low &= ~((uint64_t)1 << (f->fraction_bits + f->exponent_bits));
    struct bits root =
        f->fraction_bits == 23 ? of_single(sqrtf(single_of(a))) : of_double(sqrt(double_of(a)));
    printf("  {");
    print_bits(f, a), printf(", "), print_bits(f, root);
    printf("},\n");
  }
  printf("};\n");
}

int main(int argc, char **argv) {
  int random_count = argc > 1 ? atoi(argv[1]) : 1000;
  for (int i = 0; i < 3; ++i) {
    if (i == 2) printf("#if __LDBL_MANT_DIG__ == 113\n");
    arithmetic_cases(&formats[i], random_count);
    conversion_cases(&formats[i], random_count / 2);
    if (i < 2) root_cases(&formats[i], random_count / 2);
    if (i == 2) printf("#endif\n");
  }
  /* Extending into quadruple precision, from random doubles and singles. */
  printf("#if __LDBL_MANT_DIG__ == 113\nstatic const struct quad_extension quad_extension[] = {\n");
  for (int i = 0; i < random_count / 2; ++i) {
    struct bits d = random_value(&formats[1]), s = random_value(&formats[0]);
    printf("  {0x%" PRIx64 "u, 0x%" PRIx64 "u, ", d.low, s.low);
    print_bits(&formats[2], of_quad((quad)double_of(d)));
    printf(", ");
    print_bits(&formats[2], of_quad((quad)single_of(s)));
    printf("},\n");
  }
  printf("};\n#endif\n");
  return 0;
}
