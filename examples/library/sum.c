/*
 * Adds up `count` integers in an int; a count of zero or less gives 0.
 */
#include "stats.h"

int sum(const int *values, int count) {
  int total = 0;
  for (int i = 0; i < count; ++i)
    total += values[i];
  return total;
}
