/*
 * Checks start-up, arithmetic, calls, string and heap functions and number conversions in a C
 * program, and reports through its output and exit status. A failing CHECK calls failed, which
 * counts it and prints the line, and main goes on to the next check. The tests for cleared data
 * have to come before anything writes to buffer.
 */
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int failures;
static void print_number(long long value);
/* A failed check prints its line, and the program exits with the count of failures. */
static void failed(const char *where, int line) {
  ++failures;
  write(1, where, strlen(where));
  print_number(line);
}
#define CHECK(condition) ((condition) ? (void)0 : failed("check failed at line ", __LINE__))

int small_counter;                 /* small data, cleared by start-up */
static char buffer[300];           /* .bss */
long long wide = 0x123456789abcLL; /* .data */
const char *const words[] = {"zero", "one", "two", "three"};
static int constructed;

__attribute__((constructor)) static void construct(void) { constructed = 42; }

static void at_end(void) { puts("bye"); }

__attribute__((noinline)) long long divide(long long a, long long b) { return a / b; }
__attribute__((noinline)) unsigned long long modulo(unsigned long long a, unsigned long long b) {
  return a % b;
}
__attribute__((noinline)) int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

static int sum(int count, ...) {
  va_list arguments;
  va_start(arguments, count);
  int total = 0;
  for (int i = 0; i < count; ++i) total += va_arg(arguments, int);
  va_end(arguments);
  return total;
}

__attribute__((noinline)) static int classify(int value) {
  switch (value) {
  case 0: return 10;
  case 1: return 11;
  case 2: return 13;
  case 3: return 17;
  case 4: return 19;
  case 5: return 23;
  default: return -1;
  }
}

struct record {
  int id;
  double weight;
  char name[13];
};

__attribute__((noinline)) double scaled(double x, int n) { return x * n + 0.5; }
__attribute__((noinline)) double mixed(int a, double b, float c) { return a + b * c; }

static void print_number(long long value) {
  char digits[24];
  int count = 0;
  /* Negating after the cast to unsigned keeps the least long long defined, where -value would
     overflow. */
  unsigned long long magnitude = value < 0 ? -(unsigned long long)value : (unsigned long long)value;
  /* Digits come out lowest first and are printed backwards; testing after the body gives 0 its one
     digit. */
  do digits[count++] = (char)('0' + magnitude % 10);
  while (magnitude /= 10);
  if (value < 0) putchar('-');
  while (count) putchar(digits[--count]);
  putchar('\n');
}

int main(void) {
  CHECK(constructed == 42);
  CHECK(small_counter == 0);
  for (unsigned i = 0; i < sizeof buffer; ++i) CHECK(buffer[i] == 0);
  CHECK(wide == 0x123456789abcLL);
  CHECK(divide(-1000000000000LL, 7) == -142857142857LL);
  CHECK(modulo(0xfedcba9876543210ULL, 1000003) == 0xfedcba9876543210ULL % 1000003);
  CHECK(fib(15) == 610);
  CHECK(sum(4, 1, 2, 3, 4) == 10);
  int classes = 0;
  /* The values -1 and 6 take the default branch, which accounts for the -2 in the expected sum. */
  for (int i = -1; i < 7; ++i) classes += classify(i);
  CHECK(classes == 10 + 11 + 13 + 17 + 19 + 23 - 2);
  CHECK(strlen(words[3]) == 5);

  struct record a = {7, 2.5, "seven"}, b;
  /* Copying the whole struct brings any padding along, which the memcmp over sizeof a relies on. */
  memcpy(&b, &a, sizeof a);
  CHECK(memcmp(&a, &b, sizeof a) == 0 && b.id == 7);
  memmove(buffer + 1, "abcdef", 7);
  /* Source and destination overlap: buffer starts with 0 a b c d e f 0, and a plain forward byte
     copy would repeat the a over the rest. */
  memmove(buffer + 2, buffer + 1, 7);
  CHECK(memcmp(buffer, "\0aabcdef", 9) == 0);
  memset(buffer, 'x', 5);
  CHECK(buffer[4] == 'x' && buffer[5] == 'd');

  char *blocks[20];
  for (int i = 0; i < 20; ++i) {
    blocks[i] = malloc(16 * (i + 1));
    CHECK(blocks[i] != 0 && ((uintptr_t)blocks[i] & 7) == 0);
    memset(blocks[i], i, 16 * (i + 1));
  }
  for (int i = 0; i < 20; i += 2) free(blocks[i]);
  /* Reads the first of the block's last 16 bytes, to show that freeing its neighbours left it
     alone. */
  for (int i = 1; i < 20; i += 2) CHECK(blocks[i][16 * i] == i);
  for (int i = 1; i < 20; i += 2) free(blocks[i]);
  char *grown = malloc(24);
  memcpy(grown, "kept across realloc", 20);
  grown = realloc(grown, 5000);
  CHECK(grown && memcmp(grown, "kept across realloc", 20) == 0);
  free(grown);
  char *big = calloc(100, 40);
  CHECK(big && big[3999] == 0);
  free(big);

  CHECK(scaled(1.25, 4) == 5.5);
  CHECK(mixed(3, 0.5, 4.0f) == 5.0);
  /* This is -(2^53 + 1), halfway between two doubles, and it rounds to the even one, -2^53.
     Volatile keeps the conversion at run time. */
  volatile long long integer = -9007199254740993LL;
  volatile double real = (double)integer;
  CHECK(real == -9007199254740992.0);
  CHECK((long long)(real / 3) == -3002399751580330LL);
  volatile unsigned long long big_unsigned = 18000000000000000000ULL;
  CHECK((double)big_unsigned == 18000000000000000000.0);
  CHECK((unsigned long long)(double)big_unsigned == 18000000000000000000ULL);

  atexit(at_end);
  puts("hello from the simulator");
  print_number(divide(-600851475143LL, 71));
  write(1, "done\n", 5);
  /* POSIX systems keep only the low 8 bits of the status, so without the cap 256 failures would
     read as success. */
  return failures < 100 ? failures : 100;
}
