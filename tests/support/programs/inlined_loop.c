volatile int sink;
static int leaf(int a)
{
  if (a > 5)
    return a * 3 + 5;
  return a - 5;
}
static int middle(int a, int b)
{
  int i;
  for (i = 0; i < b; i++)
    a += leaf(a + i);
  return a;
}
static int top(int a)
{
  int r = middle(a, 5);
  return r ^ a;
}
__attribute__((noinline)) int outer(int x, int y)
{
  int r = top(x);
  if (r > y)
    r -= y;
  sink = r;
  return r;
}
int main(void) { return outer(-5, 2) & 1; }
