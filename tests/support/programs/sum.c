int total;
int add(int a, int b) { return a + b; }
int main(void) {
  int i;
  for (i = 0; i < 4; i++) total = add(total, i);
  return total;
}
