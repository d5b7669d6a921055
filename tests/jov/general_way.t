The plain ways of entering symbols, writing them and relocating restate, for speed, what the
general way does in the cases they take. With KRO_LINK_GENERAL_WAY set, every link takes the
general way instead; each link below is made both ways, in every emulation, and must come out
the same to the byte.

A hand-written program with global, weak, common, hidden and archived symbols, references
before and after their definitions, a global in a section that a small common is then put in, and
the relocations of code and data:

  $ cat > main.s <<'END'
  > 	.globl	__start
  > 	.ent	__start
  > __start:
  > 	lui	$4, %hi(table+8)
  > 	addiu	$4, $4, %lo(table+8)
  > 	lw	$5, small
  > 	jal	helper
  > 	jal	weak_one
  > 	jal	archived
  > 	b	1f
  > 	j	__start
  > 1:	lui	$6, %hi(buffer)
  > 	addiu	$6, $6, %lo(buffer)
  > 	jr	$31
  > 	.end	__start
  > 	.weak	weak_one
  > weak_one:
  > 	jr	$31
  > 	.data
  > 	.globl	table
  > table:	.word	1, 2, 3, helper, weak_one+4, later
  > 	.sdata
  > small:	.word	table
  > 	.comm	buffer, 64, 8
  > 	.lcomm	mine, 16
  > END
  $ cat > helper.s <<'END'
  > 	.globl	helper, weak_one, later
  > 	.hidden	later
  > 	.ent	helper
  > helper:	lui	$2, %hi(table)
  > 	lw	$2, %lo(table)($2)
  > 	jr	$31
  > 	.end	helper
  > weak_one:	jr	$31
  > 	.comm	buffer, 32, 4
  > 	.data
  > later:	.word	helper, __start
  > 	.type	later, @object
  > 	.size	later, 8
  > 	.comm	tiny, 4
  > 	.section .scommon, "aw", @nobits
  > 	.globl	in_small_common
  > in_small_common:
  > 	.space	4
  > END
  $ printf '\t.globl archived\narchived: jr $31\n\t.globl unused\nunused: jal helper\n' > member.s
  $ cat > corpus.sh <<'END'
  > # corpus.sh EMULATION AS-OPTIONS...: links the hand-written program both ways.
  > emulation=$1
  > shift
  > for file in main helper member; do as "$@" $file.s -o $file.o || exit 1; done
  > rm -f lib.a && pek rc lib.a member.o || exit 1
  > jov -m $emulation main.o helper.o lib.a -o plain || exit 1
  > KRO_LINK_GENERAL_WAY=1 jov -m $emulation main.o helper.o lib.a -o general || exit 1
  > cmp plain general && echo $emulation
  > END
  $ sh corpus.sh elf32btsmip -32 -EB
  elf32btsmip
  $ sh corpus.sh elf32ltsmip -32 -EL
  elf32ltsmip
  $ sh corpus.sh elf32btsmipn32 -n32 -EB
  elf32btsmipn32
  $ sh corpus.sh elf32ltsmipn32 -n32 -EL
  elf32ltsmipn32
  $ sh corpus.sh elf64btsmip -64 -EB
  elf64btsmip
  $ sh corpus.sh elf64ltsmip -64 -EL
  elf64ltsmip

The compiler's output: the test programs, the examples and a C++ program whose inline functions
and templates are defined in both of its files, each linked with the run time for the simulator
in each ABI and byte order, with and without debugging information.

  $ cat > inl.h <<'END'
  > template <class T> struct box { T value; T get() const { return value; } };
  > inline int twice(int x) { return 2 * x; }
  > int other();
  > END
  $ printf '#include "inl.h"\nint main() { box<int> b{3}; return twice(b.get()) + other() - 16; }\n' > one.cc
  $ printf '#include "inl.h"\nint other() { box<int> b{5}; return twice(b.get()); }\n' > two.cc
  $ cat > programs.sh <<'END'
  > # programs.sh YRC-OPTIONS...: links each program both ways.
  > examples=$TESTDIR/../../examples
  > link() {
  >   "$@" -o plain && KRO_LINK_GENERAL_WAY=1 "$@" -o general && cmp plain general ||
  >     echo "differs: $*"
  > }
  > for program in $SUPPORT/programs/*.c $examples/fact.c; do
  >   link yrc "$@" -T sim.lds $program
  > done
  > link yrc "$@" -T sim.lds -I$examples/library $examples/library/*.c
  > link yrc++ "$@" -T sim.lds one.cc two.cc
  > END
  $ for abi in 32 n32 64; do
  >   for order in -EB -EL; do
  >     sh programs.sh -mabi=$abi $order -O2 && sh programs.sh -mabi=$abi $order -g -O0
  >   done
  > done

Words of an executable's data that name a shared library's symbols are left to the loader, in
writable data always; in read-only data only of position-independent code, or where the link is
told not to copy, and otherwise the link is refused. A word of `__gnu_local_gp` is the link's own.

  $ printf '\t.globl sv, sf\n\t.data\n\t.type sv, @object\n\t.size sv, 4\nsv: .word 7\n\t.text\n\t.type sf, @function\nsf: jr $31\n' > lib.s
  $ as -n32 -KPIC lib.s -o lib.o && jov -shared lib.o -o lib.so
  $ printf '\t.globl __start\n__start: jr $31\n\t.data\n\t.word sv, sf, __gnu_local_gp\n\t.section .rodata, "a"\n\t.word sv\n' > words.s
  $ as -n32 words.s -o words.o && as -n32 -KPIC words.s -o pic.o
  $ for link in 'words.o' '-z nocopyreloc words.o' 'pic.o'; do
  >   jov $link lib.so -o plain || continue
  >   KRO_LINK_GENERAL_WAY=1 jov $link lib.so -o general && cmp plain general && echo "$link:" &&
  >     kodrim -R plain | grep REL32
  > done
  jov: non-dynamic relocations refer to dynamic symbol sv
  jov: failed to set dynamic section sizes: Bad value
  -z nocopyreloc words.o:
  100103e4 R_MIPS_REL32      sf
  100003d0 R_MIPS_REL32      sv
  100103e0 R_MIPS_REL32      sv
  pic.o:
  100103e4 R_MIPS_REL32      sf
  100003d0 R_MIPS_REL32      sv
  100103e0 R_MIPS_REL32      sv
