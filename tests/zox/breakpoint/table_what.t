The What column of the breakpoint table names the place: a function and a line where the
program has source, otherwise the symbol and offset alone, since the Address column already
holds the address.

  $ printf '\t.text\n\t.globl main\nmain:\tnop\n\tnop\n\t.globl __jit_debug_register_code\n__jit_debug_register_code:\tnop\n\tjr $31\n\tnop\n' > t.s
  $ as -n32 -o t.o t.s && jov -e main -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o t t.o
  $ zox -nx -batch t -ex 'break *0x80010008' -ex 'break *0x8001000c' -ex 'info breakpoints' \
  >   -ex 'maintenance info breakpoints' -ex 'set print address off' -ex 'info breakpoints' 2>&1
  Breakpoint 1 at 0x80010008
  Breakpoint 2 at 0x8001000c
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80010008 <__jit_debug_register_code>
  2       breakpoint     keep y   0x8001000c <__jit_debug_register_code+4>
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80010008 <__jit_debug_register_code> inf 1
  2       breakpoint     keep y   0x8001000c <__jit_debug_register_code+4> inf 1
  Num     Type           Disp Enb What
  1       breakpoint     keep y   <__jit_debug_register_code>
  2       breakpoint     keep y   <__jit_debug_register_code+4>

A C++ function is named as the source names it while demangling is on, and by its linkage name
when it is off.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > geo.cc <<'END'
  > namespace geo {
  > struct Shape { int sides; };
  > int total_area(const Shape &s, int n) { return s.sides * n; }
  > }
  > int main() { geo::Shape s = {4}; return geo::total_area(s, 2); }
  > END
  $ yrc++ -g -T sim.lds geo.cc -o geo
  $ zox -nx -batch geo -ex 'set width 0' -ex 'break geo::total_area' -ex 'info breakpoints' \
  >   -ex 'set print demangle off' -ex 'info breakpoints' 2>&1 | grep '^1 '
  1       breakpoint     keep y   0x80010124 in geo::total_area(geo::Shape const&, int) at geo.cc:3
  1       breakpoint     keep y   0x80010124 in _ZN3geo10total_areaERKNS_5ShapeEi at geo.cc:3
