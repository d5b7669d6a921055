/* Floating-point values converted to a 64-bit integer and stored narrower: each store must write
   its own bytes, the low half of the conversion, and nothing around them.  Prints each check that
   fails and exits with their count. */
#include <stdio.h>

static int failures;
#define CHECK(condition)                                                                           \
  ((condition) ? (void)0 : (void)(printf("line %d: %s\n", __LINE__, #condition), ++failures))

/* Returned in memory under every ABI; `b` lies at an odd word, `c` at an even one. */
struct record {
  int a;
  int b;
  int c;
  long d;
  unsigned e;
  long double f;
};

__attribute__((noinline)) struct record make_record(double x, float y) {
  struct record r;
  r.a = 7;
  r.b = (int)(long long)(x - 78);
  r.c = (int)(long long)y;
  r.d = (long)(long long)(x * 2);
  r.e = (unsigned)(long long)(y * 4);
  r.f = 0;
  return r;
}

struct guarded {
  int before;
  int value;
  int after;
  int last;
} guarded = {1, 2, 3, 4};

__attribute__((noinline)) void store_global(double x) { guarded.value = (int)(long long)x; }
__attribute__((noinline)) void store_through(int *to, double x) { *to = (int)(long long)x; }

int main(void) {
  struct record r = make_record(-254.5, -3.75f);
  CHECK(r.a == 7);
  CHECK(r.b == -332);
  CHECK(r.c == -3);
  CHECK(r.d == -509);
  CHECK(r.e == (unsigned)-15);
  CHECK(r.f == 0);

  store_global(-5e9);
  CHECK(guarded.before == 1);
  CHECK(guarded.value == (int)-5000000000LL);
  CHECK(guarded.after == 3);

  int pair[4] = {10, 11, 12, 13};
  store_through(&pair[1], -6.5);
  store_through(&pair[2], 123456.0);
  CHECK(pair[0] == 10 && pair[1] == -6 && pair[2] == 123456 && pair[3] == 13);
  return failures;
}
