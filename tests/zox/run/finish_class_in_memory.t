A C++ class that cannot be copied bit for bit (it has a destructor of its own) comes back through
a hidden pointer in every ABI, however small: `finish` out of a function returning one does not
read it from the result registers, while a plain structure of the same size is still read there.

  $ cat > tag.cc <<'END'
  > struct Tag { int v; __attribute__((noinline)) ~Tag() { v = -1; } };
  > struct Plain { int v; };
  > __attribute__((noinline)) Tag make(int v) { Tag t; t.v = v * 3; return t; }
  > __attribute__((noinline)) Plain plain(int v) { return Plain{v * 5}; }
  > int main() { Tag t = make(4); Plain p = plain(2); return t.v + p.v - 22; }
  > END
  $ for abi in 32 n32 64; do
  >   yrc++ -mabi=$abi -g -T sim.lds tag.cc -o tag
  >   zox -nx -batch tag -ex 'target sim' -ex load -ex 'break make' -ex 'break plain' -ex run \
  >     -ex finish -ex continue -ex finish -ex delete -ex 'print make(2)' 2>&1 | grep -E '^(Value|\$)'
  > done
  Value returned has type: Tag. Cannot determine contents
  Value returned has type: Plain. Cannot determine contents
  $1 = {v = 6}
  Value returned has type: Tag. Cannot determine contents
  Value returned is $1 = {v = 10}
  $2 = {v = 6}
  Value returned has type: Tag. Cannot determine contents
  Value returned is $1 = {v = 10}
  $2 = {v = 6}

`return` with such a value warns that the value cannot be stored, as for a structure returned in
memory, rather than writing it into the result registers where the caller does not look.

  $ yrc++ -mabi=n32 -g -T sim.lds tag.cc -o tag
  $ zox -nx -ex 'target sim' -ex load -ex 'break make' -ex 'break plain' -ex run -ex 'return t' \
  >   -ex continue -ex kill -ex quit tag < /dev/null 2>&1 | grep -A2 -E '^(The location|Make)'
  The location at which to store the function's return value is unknown.
  If you continue, the return value that you specified will be ignored.
  Make make(int) return now? (y or n) [answered Y; input not from terminal]
  #0  0x[0-9a-f]+ in main \(\) at tag.cc:5 (re)
  5\tint main() { Tag t = make(4); Plain p = plain(2); return t.v + p.v - 22; } (esc)
