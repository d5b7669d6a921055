A reference stands for the object it refers to: its size is that object's size, in the
expression and in the type, and its address is a pointer to that object, also in the type that
`whatis` and `ptype` give without reading the program.

  $ cat > ref.cc <<'END'
  > struct Wide { long a, b, c; };
  > Wide w{1, 2, 3};
  > Wide &ref = w;
  > const int &count = w.b == 2 ? 7 : 8;
  > unsigned sizes[] = {sizeof(ref), sizeof(Wide &), sizeof(count)};
  > int main() { return &ref == &w ? 0 : 1; }
  > END
  $ run() {
  >   yrc++ -mabi=$1 -g -T sim.lds ref.cc -o ref && shift
  >   zox -nx -batch -ex 'target sim' -ex load -ex 'break main' -ex run "$@" ref 2>&1 |
  >     sed -n '/^\$1/,$p'
  > }
  $ run 32 -ex 'print sizes' -ex 'print sizeof(ref)' -ex 'print sizeof ref' \
  >   -ex 'print sizeof(Wide &)' -ex 'print sizeof(count)' -ex 'whatis &ref' -ex 'ptype &count' \
  >   -ex 'print &ref == &w' -ex 'print sizeof(&ref)'
  $1 = {12, 12, 4}
  $2 = 12
  $3 = 12
  $4 = 12
  $5 = 4
  type = Wide *
  type = const int *
  $6 = true
  $7 = 4

Under n64 the object is twice as wide and the pointer to it twice as long.

  $ run 64 -ex 'print sizes' -ex 'print sizeof(ref)' -ex 'print sizeof(&ref)'
  $1 = {24, 24, 4}
  $2 = 24
  $3 = 8
