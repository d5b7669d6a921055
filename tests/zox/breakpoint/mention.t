The mention of a new breakpoint gives its address while the "address" print setting is on, or
when there is no source file to name; with the setting off a place in the source is named alone.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int g;\nint main(void)\n{\n  g = 1;\n  return g;\n}\n' > m.c
  $ yrc -g -T sim.lds m.c -o m
  $ zox -nx -batch m -ex 'break m.c:4' -ex 'set print address off' -ex 'break m.c:5' \
  >   -ex 'tbreak main' -ex 'info breakpoints' 2>&1
  Breakpoint 1 at 0x80010114: file m.c, line 4.
  Breakpoint 2: file m.c, line 5.
  Temporary breakpoint 3: file m.c, line 4.
  Num     Type           Disp Enb What
  1       breakpoint     keep y   in main at m.c:4
  2       breakpoint     keep y   in main at m.c:5
  3       breakpoint     del  y   in main at m.c:4

Code without line information has only its address to show.

  $ printf '\t.text\n\t.globl main\nmain:\tnop\n\tjr $31\n\tnop\n' > t.s
  $ as -n32 -o t.o t.s && jov -e main -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o t t.o
  $ zox -nx -batch t -ex 'set print address off' -ex 'break *0x80010004' 2>&1
  Breakpoint 1 at 0x80010004
