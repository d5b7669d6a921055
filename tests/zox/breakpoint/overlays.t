Two overlays share one run area, and each has a breakpoint at its first word. With the second
overlay mapped, the program that jumps there traps at the second one's breakpoint alone: the
first overlay's breakpoint is not at that place while its code is not there, and is not hit.
Clearing the address then deletes the second one's breakpoint alone.

  $ cat > ov.s <<'END'
  > 	.section .ov1,"ax"
  > 	.globl f1
  > f1:	nop
  > 	nop
  > 	.section .ov2,"ax"
  > 	.globl f2
  > f2:	nop
  > 	nop
  > 	.text
  > 	.globl __start
  > __start:
  > 	lui $8, 0x8002
  > 	jr $8
  > 	nop
  > END
  $ as -n32 -o ov.o ov.s && jov -T $SUPPORT/overlays/ov.ld ov.o -o ov
  $ zox -nx -batch -ex 'file ov' -ex 'target sim' -ex load -ex 'break *0x80010004' -ex run \
  >   -ex 'overlay manual' -ex 'overlay map-overlay .ov1' -ex 'break *f1' \
  >   -ex 'overlay map-overlay .ov2' -ex 'break *f2' -ex continue -ex 'info breakpoints' \
  >   -ex 'clear *0x80020000' -ex 'info breakpoints' 2>&1 |
  >   grep -vE '^(Connected|Loading section|Start address|Transfer rate)'
  Breakpoint 1 at 0x80010004
  
  Breakpoint 1, 0x80010004 in __start ()
  Breakpoint 2 at 0x80020000
  Breakpoint 3 at 0x80020000
  
  Breakpoint 3, 0x80020000 in f2 ()
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80010004 <__start+4>
  \tbreakpoint already hit 1 time (esc)
  2       breakpoint     keep y   0x80020000 <f2>
  3       breakpoint     keep y   0x80020000 <f2>
  \tbreakpoint already hit 1 time (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80010004 <__start+4>
  \tbreakpoint already hit 1 time (esc)
  2       breakpoint     keep y   0x80020000 <f2>
