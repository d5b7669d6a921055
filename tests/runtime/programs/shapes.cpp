/*
 * Makes a new object per call, owned by the caller, and reaches Hidden's private Base as its
 * friend.
 */
#include "shapes.h"

Base *make_base() { return new Base; }
Both *make_both() { return new Both; }
Join *make_join() { return new Join; }
Left *make_left() { return new Left; }
Twice *make_twice() { return new Twice; }
Hidden *make_hidden() { return new Hidden; }
Base *hidden_base(Hidden *hidden) { return hidden; }
