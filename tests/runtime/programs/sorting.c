/*
 * Puts qsort, bsearch, the absolute values, the divisions and rand through CHECK on known input,
 * and main returns failures as the exit status. For qsort the comparison functions do part of the
 * work: check_sorts describes the array in file-scope variables before it sorts, and the
 * comparisons hold their arguments against that description and count themselves. check_random
 * needs the generator unseeded, so nothing before it in main may call rand or srand.
 */
#include <stdlib.h>
#include <string.h>

#include "check.h"

/* An element of an odd size, so that no copy can go by words. */
struct odd {
  unsigned char key[3];
};

/* These must describe an array before qsort gets it, or in_array would measure its pointers
   against the array before. */
static const unsigned char *array_first;
static size_t array_count, element_size, comparisons;

/* Every comparison must be on two elements of the array being sorted. */
static int in_array(const void *element) {
  const unsigned char *at = element;
  size_t offset = (size_t)(at - array_first);
  /* With 10 elements of 3 bytes, offset 27 passes, 28 points inside an element and 30 is past the
     end. */
  return at >= array_first && offset < array_count * element_size && offset % element_size == 0;
}

static int compare_odd(const void *a, const void *b) {
  CHECK(in_array(a) && in_array(b));
  ++comparisons;
  return memcmp(a, b, sizeof(struct odd));
}

static int compare_long_long(const void *a, const void *b) {
  CHECK(in_array(a) && in_array(b));
  ++comparisons;
  long long left = *(const long long *)a, right = *(const long long *)b;
  /* A plain difference could overflow, or lose its sign in the int returned. */
  return (left > right) - (left < right);
}

static unsigned next_random(unsigned *state) {
  *state = *state * 1664525u + 1013904223u;
  return *state >> 16;
}

enum order { random_order, ascending, descending, all_equal, few_keys };

static unsigned key_for(enum order order, unsigned i, unsigned count, unsigned *state) {
  switch (order) {
  case random_order: return next_random(state);
  case ascending: return i;
  case descending: return count - i;
  case all_equal: return 7;
  case few_keys: return next_random(state) % 3;
  }
  return 0;
}

/* Each order and count: the result is ascending, holds what the input held, and took no more
   comparisons than a sort that does at most 2 n log2 n plus a little. */
static void check_sorts(void) {
  static struct odd odds[70], odds_copy[70];
  static long long wides[70];
  unsigned state = 12345;
  /* The counts are 0 to 10 one by one, then 30, 50 and 70, which fills the arrays. */
  for (int order = random_order; order <= few_keys; ++order)
    for (unsigned count = 0; count <= 70; count += count < 10 ? 1 : 20) {
      long long sum = 0, sorted_sum = 0;
      for (unsigned i = 0; i < count; ++i) {
        unsigned key = key_for(order, i, count, &state);
        /* The key goes in high byte first, the order memcmp ranks by, and i makes the elements
           distinct even when all keys are equal. */
        odds[i] = (struct odd){{(unsigned char)(key >> 8), (unsigned char)key, (unsigned char)i}};
        /* Odd keys turn negative and the products outgrow 32 bits: key 3 gives -3000000021 and key
           4 gives 4000000028. */
        wides[i] = (long long)key * (key & 1 ? -1000000007LL : 1000000007LL);
        sum += wides[i];
      }
      memcpy(odds_copy, odds, sizeof odds);

      array_first = (const unsigned char *)odds, array_count = count;
      element_size = sizeof(struct odd), comparisons = 0;
      qsort(odds, count, sizeof(struct odd), compare_odd);
      size_t limit = 16;
      /* Adds 2 * count per halving: 10 goes to 5, 2 and 1, so its limit is 16 + 3 * 20 = 76. */
      for (unsigned n = count; n > 1; n /= 2) limit += 2 * count;
      CHECK(comparisons <= limit);
      for (unsigned i = 1; i < count; ++i) CHECK(memcmp(&odds[i - 1], &odds[i], 3) <= 0);
      for (unsigned i = 0; i < count; ++i) { /* the third byte was the place: each came once */
        unsigned found = 0;
        for (unsigned j = 0; j < count; ++j)
          found += memcmp(&odds[j], &odds_copy[i], sizeof(struct odd)) == 0;
        CHECK(found == 1);
      }

      /* array_count still holds count from the first sort. */
      array_first = (const unsigned char *)wides, element_size = sizeof(long long);
      qsort(wides, count, sizeof(long long), compare_long_long);
      for (unsigned i = 0; i < count; ++i) sorted_sum += wides[i];
      for (unsigned i = 1; i < count; ++i) CHECK(wides[i - 1] <= wides[i]);
      CHECK(sum == sorted_sum);
    }
}

static int compare_key(const void *key, const void *element) {
  int left = *(const int *)key, right = *(const int *)element;
  return (left > right) - (left < right);
}

static void check_searches(void) {
  static const int odd_numbers[] = {1, 3, 5, 7, 9, 11, 13};
  for (int count = 0; count <= 7; ++count)
    for (int key = 0; key <= 14; ++key) {
      const int *found = bsearch(&key, odd_numbers, (size_t)count, sizeof(int), compare_key);
      /* With count 3 the searched part ends at 5: key 5 is below 6 and found at index 2, key 7 is
         not, and even keys are nowhere in the array. */
      if (key % 2 && key < 2 * count)
        CHECK(found == &odd_numbers[key / 2]);
      else
        CHECK(found == 0);
    }
}

static void check_arithmetic(void) {
  CHECK(abs(-5) == 5 && abs(5) == 5 && abs(-2147483647) == 2147483647);
  CHECK(labs(-2147483647L) == 2147483647L &&
        llabs(-9223372036854775807LL) == 9223372036854775807LL);
  /* Quotients are cut toward zero, so the remainder takes the sign of the dividend. */
  div_t d = div(-7, 2);
  CHECK(d.quot == -3 && d.rem == -1);
  d = div(7, -2);
  CHECK(d.quot == -3 && d.rem == 1);
  ldiv_t l = ldiv(-2147483647L, 10);
  CHECK(l.quot == -214748364L && l.rem == -7);
  lldiv_t ll = lldiv(-9223372036854775807LL, 1000000000LL);
  CHECK(ll.quot == -9223372036LL && ll.rem == -854775807LL);
  ll = lldiv(9223372036854775807LL, -3);
  CHECK(ll.quot == -3074457345618258602LL && ll.rem == 1);
}

/* The first numbers of seed 1 are those before any srand; each is within RAND_MAX. */
static void check_random(void) {
  static const int first[] = {16838, 5758, 10113, 17515, 31051};
  for (int i = 0; i < 5; ++i) CHECK(rand() == first[i]);
  srand(7);
  CHECK(rand() == 19564 && rand() == 9806 && rand() == 10868);
  srand(1);
  CHECK(rand() == first[0] && rand() == first[1]);
  int highest = 0;
  for (int i = 0; i < 10000; ++i) {
    int value = rand();
    CHECK(value >= 0 && value <= RAND_MAX);
    if (value > highest) highest = value;
  }
  /* The sequence must also come within 100 of RAND_MAX, which a generator of too narrow a range
     would not. */
  CHECK(RAND_MAX >= 32767 && highest > RAND_MAX - 100);
}

int main(void) {
  check_sorts();
  check_searches();
  check_arithmetic();
  check_random();
  return failures;
}
