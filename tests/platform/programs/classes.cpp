/*
 * Exercises virtual calls, deletion through a base pointer, templates, array new, and a global
 * object built before main and destroyed after it. Failed checks are counted and become the exit
 * status, capped at 100.
 */
#include <stdio.h>
#include <stdlib.h>

static int failures;
/* A failed check prints its line, and the program exits with the count of failures. */
static void failed(int line) {
  ++failures;
  char text[] = "check failed at line 000";
  // Fills the three zeros from the right, so 45 gives 045; higher digits are dropped.
  for (int i = 0; i < 3; ++i, line /= 10) text[sizeof text - 2 - i] = char('0' + line % 10);
  puts(text);
}
#define CHECK(condition) ((condition) ? (void)0 : failed(__LINE__))

struct shape {
  // Runs once per object whatever its derived type, so three deletes count 3.
  virtual ~shape() { ++destroyed; }
  virtual int area() const = 0;
  static int destroyed;
};
int shape::destroyed;

struct square : shape {
  explicit square(int side) : side(side) {}
  int area() const override { return side * side; }
  int side;
};

struct rectangle : square {
  rectangle(int w, int h) : square(w), height(h) {}
  int area() const override { return side * height; }
  int height;
};

template <typename T>
T largest(const T *values, int count) {
  // Needs a count of at least 1, since the first element is read before the loop.
  T best = values[0];
  for (int i = 1; i < count; ++i)
    if (values[i] > best) best = values[i];
  return best;
}

struct counted {
  counted() { ++alive; }
  ~counted() {
    --alive;
    if (alive == 0) puts("all gone");
  }
  static int alive;
};
int counted::alive;

// Its destructor runs after main returns, so "all gone" follows the greeting.
counted global_object;

int &calls() {
  static int count = 100;
  return ++count, count;
}

int main() {
  CHECK(counted::alive == 1);
  shape *shapes[] = {new square(3), new rectangle(2, 5), new square(4)};
  int total = 0;
  for (shape *s : shapes) total += s->area();
  CHECK(total == 9 + 10 + 16);
  for (shape *s : shapes) delete s;
  CHECK(shape::destroyed == 3);
  int *numbers = new int[5]{4, 9, 2, 7, 1};
  CHECK(largest(numbers, 5) == 9);
  delete[] numbers;
  long long wide[] = {-5, 1LL << 40, 3};
  CHECK(largest(wide, 3) == 1LL << 40);
  // The && fixes the order of the calls, so the first returns 101.
  CHECK(calls() == 101 && calls() == 102);
  puts("hello from C++");
  return failures < 100 ? failures : 100;
}
