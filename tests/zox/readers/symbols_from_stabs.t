Stabs, from the assembler's --gstabs and from hand-written .stabs directives: lines, functions,
types and the source's debugging format.

  $ printf '\t.text\n\t.globl\tmain\n\t.ent\tmain\nmain:\n\taddiu\t$2,$0,3\n\taddiu\t$2,$2,4\n\tjr\t$31\n\tnop\n\t.end\tmain\n' > s.s
  $ as -n32 --gstabs -o s.o s.s
  $ jov -e main -Ttext 0x80010000 -o s s.o
  $ zox -nx -batch -ex 'file s' -ex 'info line main' -ex 'info line s.s:7' -ex 'list 5,6' \
  >   -ex 'info source' | sed 's|/.*/s.s|DIR/s.s|'
  Line 5 of "s.s" starts at address 0x80010000 <main>
     and ends at 0x80010004 <main+4>.
  Line 7 of "s.s" starts at address 0x80010008 <main+8>
     and ends at 0x80010010 <main+16>.
  5\t\taddiu\t$2,$0,3 (esc)
  6\t\taddiu\t$2,$2,4 (esc)
  Current source file is s.s
  Located in DIR/s.s
  Contains 9 lines.
  Source language is asm.
  Compiled with stabs debugging format.
  Does not include preprocessor macro info.

A unit written by hand, with types: a range for int and char, a structure, a typedef of it and
an enumeration.

  $ cat > h.s <<'SOURCE'
  > 	.stabs	"h.c",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"char:t2=r2;0;127;",128,0,0,0
  > 	.stabs	"pair:T3=s8first:1,0,32;second:2,32,8;;",128,0,0,0
  > 	.stabs	"pair_t:t4=3",128,0,0,0
  > 	.stabs	"colour:T5=eRED:0,GREEN:1,BLUE:2,;",128,0,0,0
  > 	.stabs	"gp:G3",32,0,0,0
  > 	.text
  > .Ltext:
  > 	.globl	main
  > 	.ent	main
  > main:
  > 	.stabs	"main:F1",36,0,0,main
  > 	.stabn	68,0,3,.L1-main
  > .L1:	addiu	$2,$0,3
  > 	.stabn	68,0,4,.L2-main
  > .L2:	addiu	$2,$2,4
  > 	.stabn	68,0,5,.L3-main
  > .L3:	jr	$31
  > 	nop
  > 	.end	main
  > .Lend:
  > 	.stabs	"",36,0,0,.Lend-main
  > 	.data
  > 	.globl	gp
  > gp:	.word	1, 2
  > SOURCE
  $ as -n32 -o h.o h.s
  $ jov -e main -Ttext 0x80010000 -o h h.o
  $ zox -nx -batch -ex 'file h' -ex 'info functions main' -ex 'info line h.c:4' \
  >   -ex 'ptype struct pair' -ex 'whatis pair_t' -ex 'ptype pair_t' -ex 'whatis gp' \
  >   -ex 'ptype enum colour' -ex 'info types colour' -ex 'info address gp'
  All functions matching regular expression "main":
  
  File h.c:
  int main(void);
  Line 4 of "h.c" starts at address 0x80010004 <main+4>
     and ends at 0x80010008 <main+8>.
  type = struct pair {
      int first;
      char second;
  }
  type = struct pair
  type = struct pair {
      int first;
      char second;
  }
  type = struct pair
  type = enum colour {RED, GREEN, BLUE}
  All types matching regular expression "colour":
  
  File h.c:
  enum colour;
  Symbol "gp" is static storage at address 0x80020020.

A block's locals come before its N_LBRAC: `count` belongs to the function, `inner` to the block
at main+4; `late`, after the inner N_LBRAC, belongs to no block and is dropped.

  $ cat > b.s <<'SOURCE'
  > 	.stabs	"b.c",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.text
  > .Ltext:
  > 	.globl	main
  > 	.ent	main
  > main:
  > 	.stabs	"main:F1",36,0,0,main
  > 	.stabs	"count:1",128,0,0,-4
  > 	.stabn	192,0,1,.L1-main
  > 	.stabn	68,0,3,.L1-main
  > .L1:	addiu	$2,$0,3
  > 	.stabs	"inner:1",128,0,0,-12
  > 	.stabn	192,0,2,.L2-main
  > 	.stabs	"late:1",128,0,0,-8
  > 	.stabn	68,0,4,.L2-main
  > .L2:	addiu	$2,$2,4
  > 	.stabn	224,0,2,.L3-main
  > 	.stabn	68,0,5,.L3-main
  > .L3:	jr	$31
  > 	nop
  > 	.stabn	224,0,1,.Lend-main
  > 	.end	main
  > .Lend:
  > 	.stabs	"",36,0,0,.Lend-main
  > SOURCE
  $ as -n32 -o b.o b.s && jov -e main -Ttext 0x80010000 -o b b.o
  $ zox -nx -batch -ex 'set complaints 5' -ex 'file b' -ex 'info scope *0x80010000' \
  >   -ex 'info scope *0x80010004'
  During symbol reading, misplaced N_LBRAC entry; discarding local symbols which have no enclosing block.
  Scope for *0x80010000:
  Symbol count is a local variable at frame offset -4, length 4.
  Scope for *0x80010004:
  Symbol inner is a local variable at frame offset -12, length 4.
  Symbol count is a local variable at frame offset -4, length 4.

An N_RBRAC beyond the N_LBRACs leaves the function open for its own end; when the function's end
comes while a bracket is still open, the bracket that closes the function's context gives the
function its block.

  $ awk '{ print } /224,0,1,.Lend-main/ { print }' b.s > extra.s
  $ awk '/224,0,1,.Lend-main/ { held = $0; next } { print } /"",36,0,0,.Lend-main/ { print held }' \
  >   b.s > early.s
  $ for p in extra early; do as -n32 -o $p.o $p.s && jov -e main -Ttext 0x80010000 -o $p $p.o; done
  $ zox -nx -batch -ex 'set complaints 5' -ex 'file extra' -ex 'info scope *0x80010004' 2>&1
  During symbol reading, misplaced N_LBRAC entry; discarding local symbols which have no enclosing block.
  During symbol reading, N_LBRAC/N_RBRAC symbol mismatch at symtab pos 13.
  Scope for *0x80010004:
  Symbol inner is a local variable at frame offset -12, length 4.
  Symbol count is a local variable at frame offset -4, length 4.
  $ zox -nx -batch -ex 'file early' -ex 'info scope main' -ex 'info symbol main' 2>&1
  Scope for main:
  Symbol inner is a local variable at frame offset -12, length 4.
  Symbol count is a local variable at frame offset -4, length 4.
  main in section .text

The partial symbols of a C++ unit take their names in canonical form.

  $ cat > cc.s <<'SOURCE'
  > 	.stabs	"t.cc",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"pair<int,int>:Tt2=s8a:1,0,32;b:1,32,32;;",128,0,0,0
  > 	.text
  > .Ltext:
  > 	.globl	main
  > main:	jr	$31
  > 	nop
  > SOURCE
  $ as -n32 -o cc.o cc.s && jov -e main -Ttext 0x80010000 -o cc cc.o
  $ zox -nx -batch cc -ex 'maint print psymbols ps.txt' && grep pair ps.txt
      `pair<int, int>', struct domain, type, 0x0
      `pair<int, int>', type, 0x0

Header entries before the first unit belong to none: they are complaints, and the unit after them
is read.

  $ stabs-program early <<'SOURCE'
  > 	.stabs	"early.h",132,0,0,0
  > 	.stabs	"early.h",194,0,0,7
  > 	.stabs	"e.c",100,0,0,.Ltext
  > SOURCE
  $ zox -nx -batch -ex 'set complaints 5' -ex 'file early' -ex 'info line main'
  During symbol reading...N_SOL early.h not in entries for any file, at symtab pos 1...N_EXCL early.h not in entries for any file, at symtab pos 2...
  Line 3 of "e.c" starts at address 0x80010000 <main>
     and ends at 0x8001000c <main+12>.

A stab section whose header claims more bytes than the file holds ends the read with a message.

  $ as -64 --gstabs -o s64.o s.s
  $ python3 -m elf_patch header s64.o .stab size 0xffffffffffffff70
  $ zox -nx -batch -ex 'file s64.o' 2>&1
  ridiculous stab section size: 18446744073709551472 bytes

The members of a common block, offsets within it, get their addresses from the global symbol of
the block's name.

  $ cat > c.s <<'SOURCE'
  > 	.stabs	"c.f",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.text
  > .Ltext:
  > 	.globl	main
  > main:
  > 	.stabs	"main:F1",36,0,0,main
  > 	.stabs	"blk_",226,0,0,0
  > 	.stabs	"a:V1",38,0,0,0
  > 	.stabs	"b:V1",38,0,0,4
  > 	.stabs	"blk_",228,0,0,0
  > 	jr	$31
  > 	nop
  > 	.stabs	"",36,0,0,.Lend-main
  > .Lend:
  > 	.data
  > 	.globl	blk_
  > blk_:	.word	11, 22
  > SOURCE
  $ as -n32 -o c.o c.s && jov -e main -Ttext 0x80010000 -Tdata 0x80020000 -o c c.o
  $ zox -nx -batch -ex 'file c' -ex 'info scope main' 2>&1
  Scope for main:
  Symbol a is in static storage at address 0x80020000, length 4.
  Symbol b is in static storage at address 0x80020004, length 4.
