/* Prints integers of every width of <stdint.h> through the format macros of <inttypes.h>, at
   their limits and between.  Built with -Werror, each macro is checked against its type by the
   compiler.  The output is the same wherever long and pointers are as wide as on the host it is
   compared with; the fast types, whose widths differ, are given values that every width holds. */
#include <inttypes.h>
#include <stdio.h>

/* Prints each of five values twice, through the d and the i macro. Those arguments are string
   literals joined to the format, and # turns the type's name into text, so the low value of int8_t
   prints as "int8_t: -128 -128". The array has the type under test, so the compiler checks the
   format against that very type. */
#define SIGNED(type, d, i, low, high)                                                              \
  do {                                                                                             \
    type values[] = {low, -1, 0, 42, high};                                                        \
    for (unsigned k = 0; k < sizeof values / sizeof *values; ++k)                                  \
      printf("%s: %" d " %" i "\n", #type, values[k], values[k]);                                  \
  } while (0)

/* Prints each value in octal, decimal and both cases of hexadecimal, so 42 as uint8_t gives 52 42
   0x2a 2A. Only the x form has the # flag, which adds no prefix to zero, so the first line reads 0
   0 0 0. */
#define UNSIGNED(type, o, u, x, X, high)                                                           \
  do {                                                                                             \
    type values[] = {0, 42, high};                                                                 \
    for (unsigned k = 0; k < sizeof values / sizeof *values; ++k)                                  \
      printf("%s: %" o " %" u " %#" x " %" X "\n", #type, values[k], values[k], values[k],         \
             values[k]);                                                                           \
  } while (0)

static void widths(void) {
  /* Types narrower than int reach printf promoted to int, and the format must still print the
     original value. */
  SIGNED(int8_t, PRId8, PRIi8, INT8_MIN, INT8_MAX);
  SIGNED(int16_t, PRId16, PRIi16, INT16_MIN, INT16_MAX);
  SIGNED(int32_t, PRId32, PRIi32, INT32_MIN, INT32_MAX);
  SIGNED(int64_t, PRId64, PRIi64, INT64_MIN, INT64_MAX);
  SIGNED(int_least8_t, PRIdLEAST8, PRIiLEAST8, INT_LEAST8_MIN, INT_LEAST8_MAX);
  SIGNED(int_least16_t, PRIdLEAST16, PRIiLEAST16, INT_LEAST16_MIN, INT_LEAST16_MAX);
  SIGNED(int_least32_t, PRIdLEAST32, PRIiLEAST32, INT_LEAST32_MIN, INT_LEAST32_MAX);
  SIGNED(int_least64_t, PRIdLEAST64, PRIiLEAST64, INT_LEAST64_MIN, INT_LEAST64_MAX);
  /* A fast type has at least the width in its name, so the exact-width limits fit whatever the
     platform picks, while INT_FAST16_MIN and its like would print differently where the widths
     differ. */
  SIGNED(int_fast8_t, PRIdFAST8, PRIiFAST8, INT8_MIN, INT8_MAX);
  SIGNED(int_fast16_t, PRIdFAST16, PRIiFAST16, INT16_MIN, INT16_MAX);
  SIGNED(int_fast32_t, PRIdFAST32, PRIiFAST32, INT32_MIN, INT32_MAX);
  SIGNED(int_fast64_t, PRIdFAST64, PRIiFAST64, INT64_MIN, INT64_MAX);
  SIGNED(intmax_t, PRIdMAX, PRIiMAX, INTMAX_MIN, INTMAX_MAX);
  SIGNED(intptr_t, PRIdPTR, PRIiPTR, INTPTR_MIN, INTPTR_MAX);

  UNSIGNED(uint8_t, PRIo8, PRIu8, PRIx8, PRIX8, UINT8_MAX);
  UNSIGNED(uint16_t, PRIo16, PRIu16, PRIx16, PRIX16, UINT16_MAX);
  UNSIGNED(uint32_t, PRIo32, PRIu32, PRIx32, PRIX32, UINT32_MAX);
  UNSIGNED(uint64_t, PRIo64, PRIu64, PRIx64, PRIX64, UINT64_MAX);
  UNSIGNED(uint_least8_t, PRIoLEAST8, PRIuLEAST8, PRIxLEAST8, PRIXLEAST8, UINT_LEAST8_MAX);
  UNSIGNED(uint_least16_t, PRIoLEAST16, PRIuLEAST16, PRIxLEAST16, PRIXLEAST16, UINT_LEAST16_MAX);
  UNSIGNED(uint_least32_t, PRIoLEAST32, PRIuLEAST32, PRIxLEAST32, PRIXLEAST32, UINT_LEAST32_MAX);
  UNSIGNED(uint_least64_t, PRIoLEAST64, PRIuLEAST64, PRIxLEAST64, PRIXLEAST64, UINT_LEAST64_MAX);
  /* The exact-width limits serve here too: UINT8_MAX prints as 377 255 0xff FF even if the type is
     wider. */
  UNSIGNED(uint_fast8_t, PRIoFAST8, PRIuFAST8, PRIxFAST8, PRIXFAST8, UINT8_MAX);
  UNSIGNED(uint_fast16_t, PRIoFAST16, PRIuFAST16, PRIxFAST16, PRIXFAST16, UINT16_MAX);
  UNSIGNED(uint_fast32_t, PRIoFAST32, PRIuFAST32, PRIxFAST32, PRIXFAST32, UINT32_MAX);
  UNSIGNED(uint_fast64_t, PRIoFAST64, PRIuFAST64, PRIxFAST64, PRIXFAST64, UINT64_MAX);
  UNSIGNED(uintmax_t, PRIoMAX, PRIuMAX, PRIxMAX, PRIXMAX, UINTMAX_MAX);
  UNSIGNED(uintptr_t, PRIoPTR, PRIuPTR, PRIxPTR, PRIXPTR, UINTPTR_MAX);
}

/* The status is 0 whatever was printed, so a wrong conversion shows only in the text. */
int main(void) {
  widths();
  return 0;
}
