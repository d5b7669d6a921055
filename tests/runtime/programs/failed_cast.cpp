/*
 * Casts a plain Base to Derived & when argc is nonzero, ending on an uncaught std::bad_cast before
 * printing.
 */
#include <stdio.h>

struct Base {
  virtual ~Base() {}
};
struct Derived : Base {
  int value = 1;
};

static Base *make(bool derived) { return derived ? new Derived : new Base; }

int main(int argc, char **) {
  printf("%d\n", dynamic_cast<Derived &>(*make(argc == 0)).value);
  printf("%d\n", dynamic_cast<Derived &>(*make(argc != 0)).value);
  return 0;
}
