// dynamic_cast down, across and to the whole object, through single, multiple and virtual bases,
// public and private; every failed pointer cast gives null.  The classes' type information is
// written in this unit and in shapes.cpp, which makes the objects.
#include "check.h"
#include "shapes.h"

int main() {
  // Single inheritance: down to the right class, and refused to a sibling.
  Square square;
  Base *as_base = &square;
  CHECK(dynamic_cast<Square *>(as_base) == &square);
  CHECK(dynamic_cast<Rect *>(as_base) == &square);
  CHECK(dynamic_cast<Circle *>(as_base) == nullptr);
  Base *plain = make_base();
  CHECK(dynamic_cast<Rect *>(plain) == nullptr);
  CHECK(dynamic_cast<Base *>(plain) == plain);
  CHECK(dynamic_cast<Square *>(static_cast<Base *>(nullptr)) == nullptr);

  // Multiple inheritance: the second base lies at an offset, which each cast must apply.
  Both *both = make_both();
  Base *first = both;
  Other *second = both;
  CHECK(static_cast<void *>(second) != static_cast<void *>(both));
  CHECK(dynamic_cast<Other *>(first) == second);
  CHECK(dynamic_cast<Both *>(second) == both);
  CHECK(dynamic_cast<Base *>(second) == first);
  CHECK(dynamic_cast<void *>(second) == static_cast<void *>(both));
  CHECK(dynamic_cast<const void *>(static_cast<const Other *>(second)) == both);
  CHECK(dynamic_cast<Square *>(second) == nullptr);
  CHECK(dynamic_cast<Other *>(static_cast<Base *>(&square)) == nullptr);
  CHECK(dynamic_cast<Both *>(second)->other == 7 && dynamic_cast<Both *>(first)->both == 9);

  // Virtual bases: one Root shared by Left and Right, reached only at run time.
  Join *join = make_join();
  Root *root = join;
  Left *left = join;
  Right *right = join;
  CHECK(dynamic_cast<Join *>(root) == join);
  CHECK(dynamic_cast<Left *>(root) == left);
  CHECK(dynamic_cast<Right *>(root) == right);
  CHECK(dynamic_cast<Right *>(left) == right);
  CHECK(dynamic_cast<Left *>(right) == left);
  CHECK(dynamic_cast<void *>(root) == static_cast<void *>(join));
  CHECK(dynamic_cast<Join *>(root)->join == 5 && dynamic_cast<Right *>(root)->right == 3);
  Left *lone = make_left();
  CHECK(dynamic_cast<Left *>(static_cast<Root *>(lone)) == lone);
  CHECK(dynamic_cast<Right *>(static_cast<Root *>(lone)) == nullptr);
  CHECK(dynamic_cast<Join *>(static_cast<Root *>(lone)) == nullptr);

  // Two Base subobjects in one object: a cast to Base from elsewhere is ambiguous, but from
  // within one of them down to its own Twice part is not.
  Twice *twice = make_twice();
  Other *twice_other = twice;
  Base *via_one = static_cast<One *>(twice);
  Base *via_two = static_cast<Two *>(twice);
  CHECK(via_one != via_two);
  CHECK(dynamic_cast<Base *>(twice_other) == nullptr);
  CHECK(dynamic_cast<Twice *>(via_one) == twice && dynamic_cast<Twice *>(via_two) == twice);
  CHECK(dynamic_cast<Two *>(via_one) == static_cast<Two *>(twice));
  CHECK(dynamic_cast<One *>(via_two) == static_cast<One *>(twice));

  // A private base is no way in or out.
  Hidden *hidden = make_hidden();
  Other *open = hidden;
  CHECK(dynamic_cast<Hidden *>(open) == hidden);
  CHECK(dynamic_cast<Base *>(open) == nullptr);
  CHECK(dynamic_cast<Other *>(hidden_base(hidden)) == nullptr);
  CHECK(dynamic_cast<Hidden *>(hidden_base(hidden)) == nullptr);

  // References that succeed.
  Both &both_ref = dynamic_cast<Both &>(*second);
  CHECK(&both_ref == both);
  Right &right_ref = dynamic_cast<Right &>(*left);
  CHECK(&right_ref == right);
  return failures;
}
