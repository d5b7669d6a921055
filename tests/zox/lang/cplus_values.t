C++ objects on the simulator: virtual bases once, a second base seen as its whole object, calls
through virtual functions and pointers to them, static members of a class's own type, and
writes to parts of a copy held in a convenience variable.

  $ cat > p.cc <<'END'
  > struct Plain { int a; int b; };
  > struct A { int x; virtual int virt() { return 1; } virtual int other() { return 7; } };
  > struct B { int y; virtual int bv() { return 2; } };
  > struct C : A, B { int z; int virt() override { return 3; } int bv() override { return 4; } };
  > struct V { int v; };
  > struct L : virtual V { int l; };
  > struct R : virtual V { int r; };
  > struct D : L, R { int d; };
  > struct S { static S self; static S arr[2]; int k; };
  > S S::self;
  > S S::arr[2];
  > struct Inner { int f; unsigned bits : 3; int g; };
  > struct Outer { int pad; Inner inner; };
  > Outer o = {9, {1, 2, 3}};
  > Plain plain = {1, 2};
  > Plain *pp = &plain;
  > C c;
  > B *pb = &c;
  > A *pa = &c;
  > D dd;
  > S s;
  > int main()
  > {
  >   c.x = 10; c.y = 20; c.z = 30;
  >   dd.v = 5; dd.l = 6; dd.r = 7; dd.d = 8;
  >   return pa->virt() + pb->bv();
  > }
  > END
  $ yrc++ -g -T sim.lds p.cc -o p
  $ z() {
  >   zox -nx -batch -ex 'file p' -ex 'target sim' -ex load -ex 'break main' -ex run -ex next \
  >     -ex next "$@" 2>&1 |
  >     sed -E '/^(Loading section|Start address|Transfer rate|Connected|Breakpoint|$)|re-reading symbols|^2[0-9]/d; s/0x[0-9a-f]+/ADDR/g'
  > }

  $ z -ex 'print dd' -ex 'print *pb' -ex 'set print object on' -ex 'print pb' \
  >   -ex 'print dynamic_cast<C*>(pb)' -ex 'print dynamic_cast<void*>(pb) == &c' \
  >   -ex 'print (char *) pb - (char *) &c' -ex 'print pa->virt()' -ex 'print (pa->*&A::other)()' \
  >   -ex 'print &A::other' -ex 'print *pp' -ex 'ptype pp'
  $1 = {<L> = {<V> = {v = 5}, _vptr$L = ADDR, l = 6}, <R> = {
      _vptr$R = ADDR, r = 7}, d = 8}
  $2 = {_vptr$B = ADDR, y = 20}
  $3 = (C *) ADDR
  $4 = (C *) ADDR
  $5 = true
  $6 = 8
  $7 = 3
  $8 = 7
  $9 = &virtual A::other()
  $10 = {a = 1, b = 2}
  type = struct Plain {
      int a;
      int b;
  } *

A static member is shown once in one print: where it comes again, and in the later elements of
an array, it is named as already seen.

  $ z -ex 'print s' -ex 'print S::arr' -ex 'set print static-members off' -ex 'print s'
  $1 = {static self = {
      static self = <same as static member of an already seen type>, 
      static arr = {{
          static self = <same as static member of an already seen type>, 
          static arr = <same as static member of an already seen type>, k = 0}, {
          static self = <same as static member of an already seen type>, 
          static arr = <same as static member of an already seen type>, k = 0}}, 
      k = 0}, static arr = <same as static member of an already seen type>, 
    k = 0}
  $2 = {{static self = {
        static self = <same as static member of an already seen type>, 
        static arr = {{
            static self = <same as static member of an already seen type>, 
            static arr = <same as static member of an already seen type>, 
            k = 0}, {
            static self = <same as static member of an already seen type>, 
            static arr = <same as static member of an already seen type>, 
            k = 0}}, k = 0}, 
      static arr = <same as static member of an already seen type>, k = 0}, {
      static self = <same as static member of an already seen type>, 
      static arr = <same as static member of an already seen type>, k = 0}}
  $3 = {k = 0}

A part of a structure copied into a convenience variable is written in the copy, bit-fields
included; the program's structure keeps its values.

  $ z -ex 'set $x = o.inner' -ex 'set $x.f = 11' -ex 'print $x' -ex 'set $o = o' \
  >   -ex 'set $o.inner.bits = 5' -ex 'print $o' -ex 'print o'
  $1 = {f = 11, bits = 2, g = 3}
  $2 = {pad = 9, inner = {f = 1, bits = 5, g = 3}}
  $3 = {pad = 9, inner = {f = 1, bits = 2, g = 3}}
