/* The arithmetic mean of a list of integers, rounded towards zero. */
#include "stats.h"

int mean(const int *values, int count) {
  return count > 0 ? sum(values, count) / count : 0;
}
