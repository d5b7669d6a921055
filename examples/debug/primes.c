/* Counts the primes below a limit with a sieve. */
#include <stdio.h>

/* Must stay above 49 and no more than 53 for the expected count of 15 to hold. */
#define LIMIT 50

static char composite[LIMIT];

int is_prime(int n) {
  return n >= 2 && !composite[n];
}

void sieve(void) {
  for (int p = 2; p * p < LIMIT; ++p) {
    if (composite[p])
      continue;
    /* Smaller multiples of p have a smaller prime factor, so an earlier pass has marked them: for
       5, the marking starts at 25. */
    for (int multiple = p * p; multiple < LIMIT; multiple += p)
      composite[multiple] = 1;
  }
}

int main(void) {
  int count = 0;
  /* Has to run first: the array starts zeroed, which would make every number from 2 up count as
     prime. */
  sieve();
  for (int n = 0; n < LIMIT; ++n)
    if (is_prime(n))
      ++count;
  puts(count == 15 ? "15 primes below 50" : "miscounted");
  return count;
}
