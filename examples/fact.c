/* Computes a factorial by recursion, giving 1 for anything below 2; the program exits with 24 - 14
   = 10. */
int fact(int n) {
  if (n <= 1)
    return 1;
  return n * fact(n - 1);
}

int main(void) {
  int result = fact(4);
  return result - 14;
}
