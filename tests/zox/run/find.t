"find" searches the program's memory. Matches may overlap; each is printed with its symbol, the
count goes to $numfound and the last match to $_.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > f.c <<'END'
  > char buf[16] = "aaaa-hello-AB";
  > short h = 0x4142;
  > int main(void) { return buf[0] - 'a'; }
  > END
  $ yrc -g -T sim.lds f.c -o f
  $ z() { zox -nx -batch -ex 'file f' -ex 'target sim' -ex load -ex 'break main' -ex run "$@" 2>&1 |
  >   sed -n '/^Breakpoint 1,/,$p' | tail -n +3 | sed -E 's/0x[0-9a-f]+/ADDR/'; }
  $ z -ex 'find /b &buf[0], +16, 0x61, 0x61' -ex 'p $numfound' -ex 'p $_ == &buf[2]' \
  >   -ex 'find /b1 &buf[0], +16, 0x61' -ex 'p $_ == buf' -ex 'find &buf[0], &buf[3], (char) 97, (char) 97, (char) 97, (char) 97'
  ADDR <buf>
  ADDR <buf+1>
  ADDR <buf+2>
  3 patterns found.
  $1 = 3
  $2 = 1
  ADDR <buf>
  1 pattern found.
  $3 = 1
  ADDR <buf>
  1 pattern found.

A value without a size letter is searched as its type lays it out: a string with its terminating
zero, a short in the target's byte order; "/h" packs an integer the same way.

  $ z -ex 'find &buf[0], +16, "hello"' -ex 'find &buf[0], +16, "AB"' -ex 'find /h buf, +32, 0x4142' \
  >   -ex 'find buf, +32, h' -ex 'find /b buf, +32, 0x41, 0x42'
  Pattern not found.
  ADDR <buf+11>
  1 pattern found.
  ADDR <buf+11>
  ADDR <h>
  2 patterns found.
  ADDR <buf+11>
  ADDR <h>
  2 patterns found.
  ADDR <buf+11>
  ADDR <h>
  2 patterns found.

Arguments are checked before anything is searched; an empty range or a count of 0 finds nothing.

  $ z -ex 'find' -ex 'find /x buf, +4, 1' -ex 'find &buf[4], &buf[0], 1' -ex 'find buf, +-1, 1' \
  >   -ex 'find 0xfffffffffffffff0, +0x20, 1' -ex 'find 0, 0xffffffffffffffff, 1' \
  >   -ex 'find buf, +4' -ex 'find buf, +2, 1' -ex 'find buf, +0, 1' -ex 'p $numfound' \
  >   -ex 'find /0 buf, +16, (char) 97' -ex 'p $numfound'
  Missing search parameters.
  Invalid size granularity.
  Invalid search space, end preceeds start.
  Invalid length.
  Search space too large.
  Overflow in address range computation, choose smaller range.
  Missing search pattern.
  Search space too small to contain pattern.
  Empty search range.
  Pattern not found.
  $1 = 0
  Pattern not found.
  $2 = 0

Memory is read in chunks; a match across the end of a chunk, or at the very end of the range,
is found all the same.

  $ zox -nx -batch -ex 'file f' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'set {int}0x80103e7e = 0x12345678' -ex 'set {int}0x80107d01 = 0x12345678' \
  >   -ex 'set {int}0x8010c000 = 0x12345678' -ex 'find /w 0x80100000, +0xc004, 0x12345678' \
  >   -ex 'find /w 0x80100000, 0x8010c002, 0x12345678' 2>&1 | grep -E '^(0x|[0-9]+ pattern)'
  0x80103e7e
  0x80107d01
  0x8010c000
  3 patterns found.
  0x80103e7e
  0x80107d01
  2 patterns found.
