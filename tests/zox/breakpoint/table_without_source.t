A breakpoint in code without debugging information shows its place symbolically in the table,
the function named as the "print demangle" setting says, as for one with a source position.

  $ cat > over.cc <<'END'
  > int f(int a) { return a + 1; }
  > int f(long a) { return (int)a + 2; }
  > int main() { return f(1) + f(2L) - 6; }
  > END
  $ yrc++ -T sim.lds over.cc -o over
  $ zox -nx -batch -ex "break 'f(long)'" -ex 'info breakpoints' -ex 'set print demangle off' \
  >   -ex 'info breakpoints' -ex 'set print demangle on' -ex 'set print asm-demangle off' \
  >   -ex 'info breakpoints' over 2>&1 | sed 's/0x800[0-9a-f]*/ADDR/g'
  Breakpoint 1 at ADDR
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR <f(long)+16>
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR <_Z1fl+16>
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR <f(long)+16>
