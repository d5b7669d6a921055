/* What a generated random program needs from its surroundings: the CRC-32 of every global, which
   it prints as its checksum (with each global's name and the running sum when asked to print
   them), and arithmetic that is defined for every operand.  Each operation that C leaves
   undefined (signed overflow, division by zero, shifts out of range) yields its first operand
   instead, so that the same program means the same thing on every target and at every
   optimisation level. */
#ifndef KALDRUNEX_CSMITH_H
#define KALDRUNEX_CSMITH_H

#include <stdint.h>
#include <stdio.h>

/* Filled by crc32_gentab with the remainder of each one-byte input. Until that has run the entries
   are zero and crc32_byte would merely shift the context, so a program has to call crc32_gentab
   before its first checksum. */
static uint32_t crc32_tab[256];
/* Running sum shared by both hashing functions, kept uninverted between calls. It starts as all
   ones because from zero any number of leading zero bytes would leave it at zero. Being static, it
   exists once per source file that includes this header. */
static uint32_t crc32_context = 0xFFFFFFFFu;

/* Uses the CRC-32 polynomial with its bits reflected, so bits leave at the low end and the table
   suits a context that shifts right. A second call writes the same entries and leaves
   crc32_context alone. */
static void crc32_gentab(void) {
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t crc = i;
    /* One step per bit of the index. For i = 128 seven steps only shift, giving 1; the eighth
       drops that bit and applies the polynomial, so crc32_tab[128] is 0xEDB88320. */
    for (int j = 0; j < 8; j++) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    crc32_tab[i] = crc;
  }
}

static void crc32_byte(uint8_t b) {
  /* The low byte of the context, mixed with b, picks the entry, and the other three bytes move
     down. A first byte of 0 picks entry 255, 0x2D02EF8D, and leaves 0x00FFFFFF ^ 0x2D02EF8D =
     0x2DFD1072, which prints inverted as D202EF8D. */
  crc32_context = (crc32_context >> 8) ^ crc32_tab[(crc32_context ^ b) & 0xFF];
}

/* Little-endian order of the bytes, whatever the target's, so that the sums agree. */
static void transparent_crc(uint64_t value, const char *name, int print) {
  /* Eight bytes go in whatever the global's own type: 1 is hashed as 01 and seven 00, while a
     signed -1, widened by the conversion to uint64_t, is hashed as eight FF. */
  for (int i = 0; i < 8; i++) crc32_byte((uint8_t)(value >> (8 * i)));
  /* The inversion applies to the printed copy only; storing it back would change the sums of the
     globals that follow. The name is not hashed. */
  if (print) printf("...checksum after hashing %s : %X\n", name, crc32_context ^ 0xFFFFFFFFu);
}

/* Hashes the bytes in memory order without their count, so a count of 0 leaves the sum as it was. */
static void transparent_crc_bytes(const char *bytes, int count, const char *name, int print) {
  for (int i = 0; i < count; i++) crc32_byte((uint8_t)bytes[i]);
  if (print) printf("...checksum after hashing %s : %X\n", name, crc32_context ^ 0xFFFFFFFFu);
}

/* Sets nothing up; in particular it does not build the CRC table. */
static void platform_main_begin(void) {}

/* Prints crc exactly as given, whatever print says. To agree with the running sums above, the
   caller has to pass the context already inverted. */
static void platform_main_end(uint32_t crc, int print) {
  (void)print;
  printf("checksum = %X\n", crc);
}

/* Signed operations: the result of the defined ones, else the first operand. */
#define KALDRUNEX_SIGNED(type, min, max)                                                           \
  static type safe_unary_minus_func_##type##_s(type a) { return a == (min) ? a : (type)-a; }       \
  static type safe_add_func_##type##_s_s(type a, type b) {                                         \
    return ((a > 0 && b > 0 && a > (max)-b) || (a < 0 && b < 0 && a < (min)-b)) ? a                \
                                                                                : (type)(a + b);   \
  }                                                                                                \
  static type safe_sub_func_##type##_s_s(type a, type b) {                                         \
    return ((b > 0 && a < (min) + b) || (b < 0 && a > (max) + b)) ? a : (type)(a - b);             \
  }                                                                                                \
  static type safe_mul_func_##type##_s_s(type a, type b) {                                         \
    return (((a > 0) && (b > 0) && (a > ((max) / b))) ||                                           \
            ((a > 0) && (b <= 0) && (b < ((min) / a))) ||                                          \
            ((a <= 0) && (b > 0) && (a < ((min) / b))) ||                                          \
            ((a <= 0) && (b <= 0) && (a != 0) && (b < ((max) / a))))                               \
               ? a                                                                                 \
               : (type)(a * b);                                                                    \
  }                                                                                                \
  static type safe_mod_func_##type##_s_s(type a, type b) {                                         \
    return (b == 0 || (a == (min) && b == -1)) ? a : (type)(a % b);                                \
  }                                                                                                \
  static type safe_div_func_##type##_s_s(type a, type b) {                                         \
    return (b == 0 || (a == (min) && b == -1)) ? a : (type)(a / b);                                \
  }                                                                                                \
  static type safe_lshift_func_##type##_s_s(type a, int b) {                                       \
    return (a < 0 || b < 0 || b >= 32 || a > ((max) >> b)) ? a : (type)(a << b);                   \
  }                                                                                                \
  static type safe_lshift_func_##type##_s_u(type a, unsigned int b) {                              \
    return (a < 0 || b >= 32 || a > ((max) >> b)) ? a : (type)(a << b);                            \
  }                                                                                                \
  static type safe_rshift_func_##type##_s_s(type a, int b) {                                       \
    return (a < 0 || b < 0 || b >= 32) ? a : (type)(a >> b);                                       \
  }                                                                                                \
  static type safe_rshift_func_##type##_s_u(type a, unsigned int b) {                              \
    return (a < 0 || b >= 32) ? a : (type)(a >> b);                                                \
  }

/* Unsigned operations wrap; only division by zero and shifts out of range are refused. */
#define KALDRUNEX_UNSIGNED(type, bits)                                                             \
  static type safe_unary_minus_func_##type##_u(type a) { return (type)-a; }                        \
  static type safe_add_func_##type##_u_u(type a, type b) { return (type)(a + b); }                 \
  static type safe_sub_func_##type##_u_u(type a, type b) { return (type)(a - b); }                 \
  static type safe_mul_func_##type##_u_u(type a, type b) {                                         \
    return (type)((unsigned long long)a * (unsigned long long)b);                                  \
  }                                                                                                \
  static type safe_mod_func_##type##_u_u(type a, type b) { return b == 0 ? a : (type)(a % b); }    \
  static type safe_div_func_##type##_u_u(type a, type b) { return b == 0 ? a : (type)(a / b); }    \
  static type safe_lshift_func_##type##_u_s(type a, int b) {                                       \
    return (b < 0 || b >= 32 || b >= (bits)) ? a : (type)((unsigned long long)a << b);             \
  }                                                                                                \
  static type safe_lshift_func_##type##_u_u(type a, unsigned int b) {                              \
    return (b >= 32 || b >= (bits)) ? a : (type)((unsigned long long)a << b);                      \
  }                                                                                                \
  static type safe_rshift_func_##type##_u_s(type a, int b) {                                       \
    return (b < 0 || b >= 32 || b >= (bits)) ? a : (type)(a >> b);                                 \
  }                                                                                                \
  static type safe_rshift_func_##type##_u_u(type a, unsigned int b) {                              \
    return (b >= 32 || b >= (bits)) ? a : (type)(a >> b);                                          \
  }

/* The signed checks run before the operation and cannot overflow themselves: for int8_t 100 + 50,
   100 > 127 - 50 holds, so the result is 100. In the multiplication the sign tests come first and
   keep zero from being a divisor. Left shifts compare with max >> b: 3 << 6 gives 3, since 127 >>
   6 is 1. Counts of 32 or more are refused even for the 64-bit types. Unsigned multiplication goes
   through unsigned long long because uint16_t operands would otherwise promote to int, which 65535
   * 65535 overflows; the wrapped result is 1. */
KALDRUNEX_SIGNED(int8_t, INT8_MIN, INT8_MAX)
KALDRUNEX_SIGNED(int16_t, INT16_MIN, INT16_MAX)
KALDRUNEX_SIGNED(int32_t, INT32_MIN, INT32_MAX)
KALDRUNEX_SIGNED(int64_t, INT64_MIN, INT64_MAX)
KALDRUNEX_UNSIGNED(uint8_t, 8)
KALDRUNEX_UNSIGNED(uint16_t, 16)
KALDRUNEX_UNSIGNED(uint32_t, 32)
KALDRUNEX_UNSIGNED(uint64_t, 64)

#endif
