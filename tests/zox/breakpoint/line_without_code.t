A breakpoint on a line without code is placed at the next line that has some, and names that
line wherever its line shows: in its mention, in the table, to the machine interface, and when
the program stops there.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > bl.c <<'END'
  > int g;
  > int main(void)
  > {
  >   g = 1;
  > 
  >   g = 2;
  >   return g;
  > }
  > END
  $ yrc -g -O0 -T sim.lds bl.c -o bl
  $ zox -nx -batch bl -ex 'break bl.c:5' -ex 'tbreak 5' -ex 'info breakpoints' -ex 'target sim' \
  >   -ex load -ex run 2>&1 | grep -vE '^(Loading section|Start address|Transfer rate|Connected to)'
  Breakpoint 1 at 0x80010124: file bl.c, line 6.
  Temporary breakpoint 2 at 0x80010124: file bl.c, line 6.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80010124 in main at bl.c:6
  2       breakpoint     del  y   0x80010124 in main at bl.c:6
  
  Breakpoint 1, main () at bl.c:6
  6\t  g = 2; (esc)
  $ printf '%s\n' '-break-insert bl.c:5' '-break-info 1' | zox -q -nx -i=mi bl | mi-check |
  >   grep -o 'line="[0-9]*"'
  line="6"
  line="6"

A line of a header that two files include, blank in front of the code, gives both copies of the
code after it, with that code's line.

  $ printf 'static int helper(int x) {\n\n  return x + 1;\n}\n' > h.h
  $ printf '#include "h.h"\nint from_a(int x) { return helper(x); }\n' > a.c
  $ printf '#include "h.h"\nint from_a(int);\nint main(void) { return from_a(1) + helper(2); }\n' > b.c
  $ yrc -g -T sim.lds a.c b.c -o ab
  $ zox -nx -batch ab -ex 'set width 0' -ex 'break h.h:2' -ex 'info breakpoints' 2>&1 |
  >   sed "s|$PWD/./||"
  Breakpoint 1 at 0x80010158: file h.h, line 3. (2 locations)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                     y     0x80010158 in helper at h.h:3
  1.2                     y     0x800101f0 in helper at h.h:3
