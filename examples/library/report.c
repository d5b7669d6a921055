/*
 * Prints the mean of four fixed readings, 70 / 4 = 17 after truncation, and exits with 0 only for
 * that result.
 */
#include <stdio.h>
#include "stats.h"

static const int readings[] = {12, 7, 30, 21};

int main(void) {
  int count = sizeof readings / sizeof readings[0];
  int m = mean(readings, count);
  printf("mean of %d readings: %d (%.1f%% of the largest)\n", count, m, 100.0 * m / 30);
  return m == 17 ? 0 : 1;
}
