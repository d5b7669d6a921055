#include <stdio.h>
#include "stats.h"

static const int readings[] = {12, 7, 30, 21};

int main(void) {
  int m = mean(readings, 4);
  puts(m == 17 ? "mean 17" : "wrong mean");
  return m == 17 ? 0 : 1;
}
