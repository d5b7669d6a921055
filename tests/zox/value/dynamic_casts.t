dynamic_cast finds the most-derived object through the run-time type, and from there the one
sub-object of the wanted class: a down-cast from a second base, a cross-cast between siblings,
void * giving the whole object's address, and failures (a null pointer, or an error for a
reference) where the object has no such part or more than one.

  $ cat > d.cc <<'END'
  > struct A { virtual ~A() {} int a = 1; };
  > struct B { virtual ~B() {} int b = 2; };
  > struct C : A, B { int c = 3; };
  > struct L : A { int l = 4; };
  > struct R : A { int r = 5; };
  > struct D : L, R { int d = 6; };
  > C c;
  > D d;
  > B *pb = &c;
  > A *pa = &c;
  > A *pl = static_cast<L *>(&d);
  > int main() { return pb->b + pa->a + pl->a; }
  > END
  $ yrc++ -g -T sim.lds d.cc -o d
  $ zox -nx -batch -ex 'file d' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'print dynamic_cast<C*>(pb)->c' -ex 'print dynamic_cast<A*>(pb)->a' \
  >   -ex 'print dynamic_cast<void*>(pb) == (void*)&c' -ex 'print dynamic_cast<B*>(pa)->b' \
  >   -ex 'print dynamic_cast<D*>(pl)->d' -ex 'print dynamic_cast<R*>(pl)->r' \
  >   -ex 'print dynamic_cast<L*>(pl)->l' -ex 'print dynamic_cast<C*>(pl)' \
  >   -ex 'print dynamic_cast<C&>(*pl)' -ex 'print dynamic_cast<A*>(&d)' 2>&1 |
  >   grep -v '^Breakpoint\|^Loading\|^Start \|^Transfer\|^Connected\|^$\|^[0-9]'
  $1 = 3
  $2 = 1
  $3 = true
  $4 = 2
  $5 = 6
  $6 = 5
  $7 = 4
  $8 = (C *) 0x0
  dynamic_cast failed
  Ambiguous dynamic_cast
