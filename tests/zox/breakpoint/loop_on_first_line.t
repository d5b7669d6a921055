A function whose first line also holds a loop has code of that line in two blocks, and both
reach the same address once the prologue is skipped: a breakpoint on the function, on the method
or on the line has one location there, and stops once.

  $ cat > loop.cc <<'END'
  > struct row { int d[4]; int used;
  >   int find(int v) const { for (int i = 0; i < used; ++i) if (d[i] == v) return i; return -1; }
  > };
  > int index_of(int v, const int *d) { for (int i = 0; i < 4; ++i) if (d[i] == v) return i; return -1; }
  > int main() { row r{{1, 2, 3, 4}, 4}; return r.find(3) + index_of(2, r.d) - 3; }
  > END
  $ yrc++ -g -T sim.lds loop.cc -o loop
  $ zox -nx -batch -ex 'set width 0' -ex 'break row::find' -ex 'break index_of' -ex 'break 2' \
  >   -ex 'info breakpoints' -ex 'target sim' -ex load -ex run -ex continue -ex continue loop 2>&1 |
  >   grep -vE '^(Loading section|Start address|Transfer rate|Connected to|$)' |
  >   sed 's/0x80[0-9a-f]*/ADDR/g'
  Breakpoint 1 at ADDR: file loop.cc, line 2.
  Breakpoint 2 at ADDR: file loop.cc, line 4.
  Breakpoint 3 at ADDR: file loop.cc, line 2.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in row::find(int) const at loop.cc:2
  2       breakpoint     keep y   ADDR in index_of(int, int const*) at loop.cc:4
  3       breakpoint     keep y   ADDR in row::find(int) const at loop.cc:2
  Breakpoint 1, row::find (this=ADDR, v=3) at loop.cc:2
  2\t  int find(int v) const { for (int i = 0; i < used; ++i) if (d[i] == v) return i; return -1; } (esc)
  Breakpoint 2, index_of (v=2, d=ADDR) at loop.cc:4
  4\tint index_of(int v, const int *d) { for (int i = 0; i < 4; ++i) if (d[i] == v) return i; return -1; } (esc)
  Program exited normally.
