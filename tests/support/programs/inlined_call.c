volatile int sink;
static inline __attribute__((always_inline)) int inner(int x) {
  sink = x;
  return x * 3;
}
__attribute__((noinline)) int outer(int y) {
  int r = inner(y + 1);
  sink = r;
  return r;
}
int main(void) { return outer(4) - 15; }
