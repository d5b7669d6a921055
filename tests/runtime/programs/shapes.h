// The classes of the dynamic_cast checks.  Their virtual functions are inline, so that each unit
// that uses them writes their type information.
struct Base {
  virtual ~Base() {}
  int base = 1;
};
struct Rect : Base {
  int rect = 2;
};
struct Square : Rect {
  int square = 4;
};
struct Circle : Base {};
struct Other {
  virtual ~Other() {}
  int other = 7;
};
struct Both : Base, Other {
  int both = 9;
};

struct Root {
  virtual ~Root() {}
  int root = 1;
};
struct Left : virtual Root {
  int left = 2;
};
struct Right : virtual Root {
  int right = 3;
};
struct Join : Left, Right {
  int join = 5;
};

struct One : Base {};
struct Two : Base {};
struct Twice : One, Two, Other {};

struct Hidden : private Base, public Other {
  friend Base *hidden_base(Hidden *);
};

Base *make_base();
Both *make_both();
Join *make_join();
Left *make_left();
Twice *make_twice();
Hidden *make_hidden();
Base *hidden_base(Hidden *);
