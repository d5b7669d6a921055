struct pair { int first; char second; };
struct pair global_pair;
int table[3];

int add(int x, int y) {
  int sum = x + y;
  return sum * 2;
}

int main(void) {
  global_pair.first = add(1, 2);
  return table[0];
}
