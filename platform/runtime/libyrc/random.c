/* Pseudo-random numbers from the linear congruential generator that the C standard gives as its
   example, on 32 bits in every ABI so that a seed gives the same numbers everywhere. */
#include <stdint.h>
#include <stdlib.h>

static uint32_t state = 1;

int rand(void) {
  state = state * 1103515245u + 12345u;
  return (int)(state / 65536 % (RAND_MAX + 1u));
}

void srand(unsigned seed) { state = seed; }
