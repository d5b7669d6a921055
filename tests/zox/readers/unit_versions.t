The reader reads units of DWARF 2 and 3.  A unit of a later version (a start file built by
another compiler, say) is left out alone: the other units are read, the ELF symbols stay, and
the first such unit of the file is told as a warning.  Here "fact" is described only by two
hand-made units of version 5, and "main" by our compiler's unit of version 3.

  $ cat > fact.s <<'EOF'
  > 	.text
  > 	.globl	fact
  > 	.ent	fact
  > 	.type	fact, @function
  > fact:	li	$2,1
  > 1:	slt	$8,$4,2
  > 	bnez	$8,2f
  > 	mul	$2,$2,$4
  > 	addiu	$4,$4,-1
  > 	b	1b
  > 2:	jr	$31
  > 	.end	fact
  > 	.size	fact, .-fact
  > .Lfact_end:
  > 	.section .debug_abbrev
  > .Labbrev:
  > 	.uleb128 1, 0x11
  > 	.byte	1
  > 	.uleb128 0x03, 0x08, 0x11, 0x01, 0x12, 0x01
  > 	.byte	0, 0
  > 	.uleb128 2, 0x2e
  > 	.byte	0
  > 	.uleb128 0x03, 0x08, 0x3f, 0x19, 0x11, 0x01, 0x12, 0x01
  > 	.byte	0, 0
  > 	.uleb128 3, 0x11
  > 	.byte	0
  > 	.uleb128 0x03, 0x08
  > 	.byte	0, 0
  > 	.byte	0
  > 	.section .debug_info
  > 	.4byte	.Lend1 - .Lstart1
  > .Lstart1:
  > 	.2byte	5
  > 	.byte	1, 4
  > 	.4byte	.Labbrev
  > 	.uleb128 1
  > 	.asciz	"fact.c"
  > 	.4byte	fact, .Lfact_end
  > 	.uleb128 2
  > 	.asciz	"fact"
  > 	.4byte	fact, .Lfact_end
  > 	.byte	0
  > .Lend1:
  > 	.4byte	.Lend2 - .Lstart2
  > .Lstart2:
  > 	.2byte	5
  > 	.byte	1, 4
  > 	.4byte	.Labbrev
  > 	.uleb128 3
  > 	.asciz	"crti.c"
  > .Lend2:
  > EOF
  $ printf 'int fact(int n);\nint main(void) { return fact(5) - 120; }\n' > main.c
  $ yrc -c fact.s -o fact.o
  $ yrc -g -T sim.lds main.c fact.o -o p
  $ zox -nx -batch -ex 'file p' -ex 'break fact' -ex 'target sim' \
  >   -ex load -ex run -ex bt -ex 'info symbol fact' -ex 'info line main' 2>&1 \
  >   | sed -e 's|/[^ ]*/p\]|DIR/p]|' -e '/^Loading section/d' \
  >   -e '/^Transfer rate/d' -e 's|^/.*/||'
  warning: Dwarf Error: wrong version in compilation unit header (is 5, should be 2) [in module DIR/p]
  Breakpoint 1 at 0x80010140
  Connected to the simulator.
  Start address 0x80010020
  
  Breakpoint 1, 0x80010140 in fact ()
  #0  0x80010140 in fact ()
  #1  0x80010120 in main () at main.c:2
  fact in section .text
  Line 2 of "main.c" starts at address 0x80010100 <main>
     and ends at 0x80010118 <main+24>.

The warning does not wait for `set complaints`, and a program whose every unit is of a later
version says why it has no source.

  $ printf 'int twice(int x) { return 2 * x; }\nint main(void) { return twice(3) - 6; }\n' > d4.c
  $ yrc -gdwarf-4 -T sim.lds d4.c -o d4
  $ zox -nx -batch -ex 'file d4' -ex 'info line main' -ex 'info symbol twice' 2>&1 \
  >   | sed 's|/[^ ]*/d4\]|DIR/d4]|'
  warning: Dwarf Error: wrong version in compilation unit header (is 4, should be 2) [in module DIR/d4]
  No line number information available for address 0x80010140 <main>
  twice in section .text
