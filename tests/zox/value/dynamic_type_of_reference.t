With `set print object on`, `whatis` and `ptype` of a reference to a class with virtual functions
name the dynamic object's class as they do for a pointer to it; a reference to a type without
one prints its static type alone.

  $ cat > r.cc <<'END'
  > struct Base { virtual ~Base() {} int b = 1; };
  > struct Derived : Base { int d = 2; };
  > Derived obj;
  > Base &ref = obj;
  > Base *ptr = &obj;
  > int n = 5;
  > int &nref = n;
  > int main() { return ref.b + nref + ptr->b; }
  > END
  $ yrc++ -g -O0 -T sim.lds r.cc -o r
  $ zox -nx -batch r -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'set print object on' \
  >   -ex 'whatis ptr' -ex 'whatis ref' -ex 'ptype ref' -ex 'whatis nref' \
  >   -ex 'set print object off' -ex 'whatis ref' 2>&1 | sed -n '/^type/,$p'
  type = /* real type = Derived * */
  Base *
  type = /* real type = Derived & */
  Base &
  type = /* real type = Derived & */
  class Base {
    public:
      int b;
  
      virtual ~Base(void);
  } &
  type = int &
  type = Base &
