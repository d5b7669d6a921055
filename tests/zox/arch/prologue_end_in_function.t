A breakpoint on a function without line information goes after the prologue that the scan finds,
and never outside the function: not before its start when its body loads constants with the
instructions that build a large frame size (f2), and not in the next function when the function
is all prologue and runs into it (f5 into f6).  f3 builds a large frame in a register, so its
prologue ends before the loads; f4 has an ordinary frame.  The same in each ABI and byte order.

  $ cat > shapes.s <<'END'
  > 	.text
  > 	.set	noreorder
  > 	.set	noat
  > 	.globl	_start
  > _start:	lui	$sp,0x8080
  > 	jal	f1
  > 	nop
  > 	jal	f2
  > 	nop
  > 	jal	f3
  > 	nop
  > 	jal	f4
  > 	nop
  > 	jal	f5
  > 	nop
  > 	jal	f6
  > 	nop
  > 	break
  > f1:	addiu	$2,$0,1
  > 	jr	$ra
  > 	nop
  > f2:	addu	$2,$4,$5
  > 	lui	$8,0x1234
  > 	ori	$8,$8,0x5678
  > 	addu	$2,$2,$8
  > 	jr	$ra
  > 	nop
  > f3:	lui	$1,1
  > 	ori	$1,$1,0x10
  > 	subu	$sp,$sp,$1
  > 	SAVE	$ra,0($sp)
  > 	addu	$sp,$sp,$1
  > 	jr	$ra
  > 	nop
  > f4:	ADJUST	$sp,$sp,-32
  > 	SAVE	$ra,24($sp)
  > 	lui	$8,0x1234
  > 	RESTORE	$ra,24($sp)
  > 	jr	$ra
  > 	ADJUST	$sp,$sp,32
  > f5:	SAVE	$4,0($sp)
  > f6:	addiu	$2,$0,6
  > 	jr	$ra
  > 	nop
  > END
  $ lib=$BUILD/lib/yrc/mips64-kaldrunex/1.0.0
  $ stops() {
  >   sed "$3" shapes.s > $1.s && as $2 -o $1.o $1.s && jov $4 -o p$1 $1.o &&
  >   zox -nx -batch -ex 'target sim' -ex load -ex 'break f1' -ex 'break f2' -ex 'break f3' \
  >     -ex 'break f4' -ex 'break f5' -ex 'break f6' -ex run -ex c -ex c -ex c -ex c -ex c -ex c \
  >     p$1 2>&1 | grep '^Breakpoint' | sed 's/0xffffffff8/0x8/'
  > }
  $ words='s/SAVE/sw/; s/RESTORE/lw/; s/ADJUST/addiu/'
  $ doubles='s/SAVE/sd/; s/RESTORE/ld/; s/ADJUST/addiu/'
  $ n64='s/SAVE/sd/; s/RESTORE/ld/; s/ADJUST/daddiu/'
  $ stops o32 -32 "$words" "-m elf32btsmip -T $lib/o32/sim.lds" > o32
  $ stops o32el '-32 -EL' "$words" "-m elf32ltsmip -T $lib/el/o32/sim.lds" > o32el
  $ stops n32 -n32 "$doubles" "-T $lib/sim.lds" > n32
  $ stops n32el '-n32 -EL' "$doubles" "-m elf32ltsmipn32 -T $lib/el/sim.lds" > n32el
  $ stops n64 -64 "$n64" "-m elf64btsmip -T $lib/n64/sim.lds" > n64
  $ stops n64el '-64 -EL' "$n64" "-m elf64ltsmip -T $lib/el/n64/sim.lds" > n64el
  $ for abi in o32el n32 n32el n64 n64el; do cmp o32 $abi; done; cat o32
  Breakpoint 1 at 0x80010038
  Breakpoint 2 at 0x80010044
  Breakpoint 3 at 0x8001005c
  Breakpoint 4 at 0x80010080
  Breakpoint 5 at 0x80010090
  Breakpoint 6 at 0x80010094
  Breakpoint 1, 0x80010038 in f1 ()
  Breakpoint 2, 0x80010044 in f2 ()
  Breakpoint 3, 0x8001005c in f3 ()
  Breakpoint 4, 0x80010080 in f4 ()
  Breakpoint 5, 0x80010090 in f5 ()
  Breakpoint 6, 0x80010094 in f6 ()
  Breakpoint 6, 0x80010094 in f6 ()
