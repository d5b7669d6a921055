int total;
void f(int i) {
  total += i;
}
int main(void) {
  int i;
  for (i = 0; i < 5000; i++)
    f(i);
  return 0;
}
