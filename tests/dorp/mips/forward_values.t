An operand whose value is known only at the end of the file, such as the distance to a later
label, gives the same bytes as the same value known at once. %highest and %higher fold the
carries of the lower parts:

  $ cat > parts.s <<'END'
  > a:	lui	$6, %highest(b-a+0x300047FFF7FF7)
  > 	daddiu	$6, $6, %higher(b-a+0x300047FFF7FF7)
  > b:
  > 	lui	$7, %highest(b-a+0x300047FFF7FF7)
  > 	daddiu	$7, $7, %higher(b-a+0x300047FFF7FF7)
  > END
  $ as -64 parts.s -o parts.o && section-bytes parts.o .text
  3c060003 64c60004 3c070003 64e70004
  $ kodrim -r parts.o | sed -n '/R_MIPS/p'

and %lo is the low halfword taken as signed, whatever the value:

  $ printf 'a: lui $7, %%hi(b-a+0x12348000)\naddiu $7, $7, %%lo(b-a+0x12348000)\nb:\n' > lo.s
  $ as -32 lo.s -o lo.o && section-bytes lo.o .text
  3c071235 24e78008 00000000 00000000

A high part of such a value is not paired with a low part as a relocation would be, since it
needs none: each takes its own offset.

  $ printf 'a: lui $2,%%hi(b-a+0x7ff0)\naddiu $2,$2,%%lo(b-a+0x8000)\nb:\n' > pair.s
  $ printf 'lui $3,%%hi(v+0x7ff0)\naddiu $3,$3,%%lo(v+0x8000)\nv = 8\n' >> pair.s
  $ as -32 pair.s -o pair.o && section-bytes pair.o .text
  3c020000 24428008 3c030000 24638008

Every operator, in each ABI that has it, gives the same answer both ways: the forward form's
difference is 4 at the end, the backward form's at once. The operators that make no sense for
a plain number refuse it both ways. `both_ways` assembles forward.s and backward.s and gives
their one answer, or each way's where they differ.

  $ cat > both_ways.sh <<'END'
  > answer() {
  >   way=$1
  >   if as $AS_OPTIONS $way.s -o $way.o 2> $way.err; then
  >     set -- $(section-bytes $way.o .text)
  >     echo "$1 $(kodrim -r $way.o | grep -c R_MIPS)"
  >   else
  >     sed -n 's/.*Error: //p' $way.err
  >   fi
  > }
  > both_ways() {
  >   forward=$(answer forward)
  >   backward=$(answer backward)
  >   if [ "$forward" = "$backward" ]; then
  >     echo "$1 $forward"
  >   else
  >     echo "$1 forward $forward"; echo "$1 backward $backward"
  >   fi
  > }
  > END
  $ cat > table.sh <<'END'
  > . ./both_ways.sh
  > for op in "$@"; do
  >   printf 'a: addiu $4,$5,%%%s(b-a+%s)\nb:\n' $op $K > forward.s
  >   printf 'b: a=b-4\naddiu $4,$5,%%%s(b-a+%s)\n' $op $K > backward.s
  >   both_ways $op
  > done
  > END
  $ AS_OPTIONS=-32 K=0x12348000 sh table.sh hi lo gp_rel got call16 got_disp got_page got_ofst
  hi 24a41235 0
  lo 24a48004 0
  gp_rel Can not represent QUV_RELOC_GPREL16 relocation in this object file format
  got Can not represent QUV_RELOC_MIPS_GOT16 relocation in this object file format
  call16 Can not represent QUV_RELOC_MIPS_CALL16 relocation in this object file format
  got_disp 24a48004 0
  got_page Can not represent QUV_RELOC_MIPS_GOT_PAGE relocation in this object file format
  got_ofst Can not represent QUV_RELOC_MIPS_GOT_OFST relocation in this object file format
  $ ops='hi lo higher highest gp_rel got call16 got_disp got_page got_ofst'
  $ AS_OPTIONS=-n32 K=0x300047FFF7FF7 sh table.sh $ops > n32.txt
  $ AS_OPTIONS=-64 K=0x300047FFF7FF7 sh table.sh $ops > n64.txt
  $ cmp n32.txt n64.txt && grep -v 'Can not represent' n64.txt
  hi 24a47fff 0
  lo 24a47ffb 0
  higher 24a40004 0
  highest 24a40003 0
  got_disp 24a47ffb 0
  $ grep -c 'Can not represent' n64.txt
  5

A jump to an absolute address defined later goes there, as one to the number itself.

  $ printf 'j v\nnop\nj 0x1000\nnop\nv = 0x1000\n' | as -32 -o j.o && mnemonics j.o | sed -n '1p;3p'
  j 1000 <v>
  j 1000 <v>

An absolute value defined later is applied when the file ends, and must then fit the field:
a signed immediate takes -0x8000 to 0x7fff (an unsigned halfword would read back as another
value), an unsigned one 0 to 0xffff. No relocation is left against the absolute symbol, in any
ABI.

  $ cat > late.s <<'END'
  > 	addiu	$4, $5, v_32769
  > 	addiu	$4, $5, v65535+1
  > 	addiu	$4, $5, v_32768
  > 	addiu	$4, $5, v65535
  > 	ori	$4, $5, v65535
  > 	ori	$4, $5, v_1
  > v_32769 = -32769
  > v_32768 = -32768
  > v65535 = 65535
  > v_1 = -1
  > END
  $ for abi in -32 -n32 -64; do as $abi late.s -o late.o 2> $abi.err; echo $?; done
  1
  1
  1
  $ cmp -- -32.err -n32.err && cmp -- -32.err -64.err && cat -- -32.err
  late.s: Assembler messages:
  late.s:1: Error: relocation overflow
  late.s:2: Error: relocation overflow
  late.s:4: Error: relocation overflow
  late.s:6: Error: relocation overflow
  $ sed -i '1,2d;4d;6d' late.s
  $ for abi in -32 -n32 -64; do
  >   as $abi late.s -o late.o && section-bytes late.o .text && kodrim -r late.o | sed -n '/R_MIPS/p'
  > done | uniq -c | sed 's/^ *//'
  3 24a48000 34a4ffff 00000000 00000000

Each field that takes a value defined later, at the edges of its range: the signed immediates
of the arithmetic, comparison and trap instructions, the unsigned ones of the logical
instructions, and the offsets of loads and stores, which become an address built from its
halves and so take any value.

  $ cat > edges.sh <<'END'
  > for insn in 'addiu $2,$3,v' 'daddiu $2,$3,v' 'slti $2,$3,v' 'sltiu $2,$3,v' 'teqi $2,v' \
  >             'ori $2,$3,v' 'andi $2,$3,v' 'xori $2,$3,v' 'lw $2,v($3)' 'sd $2,v($3)'; do
  >   line="$insn:"
  >   for v in -32769 -32768 -1 32767 32768 65535 65536; do
  >     printf '\t%s\nv = %s\n' "$insn" $v > e.s
  >     if as $1 -mips64 e.s -o e.o 2> e.err; then line="$line $v"
  >     else grep -q 'relocation overflow' e.err || cat e.err; fi
  >   done
  >   echo "$line"
  > done
  > END
  $ sh edges.sh -32 > o32 && sh edges.sh -n32 > n32 && sh edges.sh -64 > n64
  $ cmp o32 n32 && cmp o32 n64 && cat o32
  addiu $2,$3,v: -32768 -1 32767
  daddiu $2,$3,v: -32768 -1 32767
  slti $2,$3,v: -32768 -1 32767
  sltiu $2,$3,v: -32768 -1 32767
  teqi $2,v: -32768 -1 32767
  ori $2,$3,v: 32767 32768 65535
  andi $2,$3,v: 32767 32768 65535
  xori $2,$3,v: 32767 32768 65535
  lw $2,v($3): -32769 -32768 -1 32767 32768 65535 65536
  sd $2,v($3): -32769 -32768 -1 32767 32768 65535 65536

MIPS16 code checks its extended fields the same way when the value comes at the end: the
signed ones take 16 bits (15 for the three-operand addiu), li and cmpi 16 unsigned.

  $ cat > edges16.sh <<'END'
  > for insn in 'addiu $2,v' 'addiu $2,$3,v' 'addiu $sp,v' 'slti $2,v' 'sltiu $2,v' 'li $2,v' \
  >             'cmpi $2,v' 'lw $2,v($3)' 'sb $2,v($3)' 'daddiu $2,v'; do
  >   line="$insn:"
  >   for v in -32769 -32768 -16385 -16384 -1 16383 16384 32767 32768 65535 65536; do
  >     printf '\t.set mips16\n\t%s\nv = %s\n' "$insn" $v > e.s
  >     if as $1 -mips3 e.s -o e.o 2> e.err; then line="$line $v"
  >     else grep -q 'operand value out of range' e.err || cat e.err; fi
  >   done
  >   echo "$line"
  > done
  > END
  $ sh edges16.sh -32 > o32 && sh edges16.sh -n32 > n32 && cmp o32 n32 && cat o32
  addiu $2,v: -32768 -16385 -16384 -1 16383 16384 32767
  addiu $2,$3,v: -16384 -1 16383
  addiu $sp,v: -32768 -16385 -16384 -1 16383 16384 32767
  slti $2,v: -32768 -16385 -16384 -1 16383 16384 32767
  sltiu $2,v: -32768 -16385 -16384 -1 16383 16384 32767
  li $2,v: 16383 16384 32767 32768 65535
  cmpi $2,v: 16383 16384 32767 32768 65535
  lw $2,v($3): -32768 -16385 -16384 -1 16383 16384 32767
  sb $2,v($3): -32768 -16385 -16384 -1 16383 16384 32767
  daddiu $2,v: -32768 -16385 -16384 -1 16383 16384 32767

The values those take arrive whole.

  $ printf '\tlw $2,%s($3)\n' a b c > loads.s && printf 'a = -32769\nb = 32768\nc = 65536\n' >> loads.s
  $ as -32 loads.s -o loads.o && mnemonics loads.o | grep -v nop
  lui v0,0xffff
  addu v0,v0,v1
  lw v0,32767(v0)
  lui v0,0x1
  addu v0,v0,v1
  lw v0,-32768(v0)
  lui v0,0x1
  addu v0,v0,v1
  lw v0,0(v0)

In MIPS16 code an operator's field is split between the extension and the instruction, and a
jump's target between its two halfwords; a value known at the end fills them as one known at
once, in either byte order, and the operators of the GOT and $gp refuse it.

  $ cat > mips16.sh <<'END'
  > . ./both_ways.sh
  > for insn in 'li $2,%hi(v)' 'addiu $2,%lo(v)' 'lw $2,%lo(v)($3)' 'jal w' 'li $2,%got(v)'; do
  >   printf '.set mips16\n%s\nv = 0x12341234\nw = 0x2345678\n' "$insn" > forward.s
  >   printf '.set mips16\nv = 0x12341234\nw = 0x2345678\n%s\n' "$insn" > backward.s
  >   both_ways "$insn"
  > done
  > END
  $ AS_OPTIONS='-32 -EB' sh mips16.sh
  li $2,%hi(v) f2226a14 0
  addiu $2,%lo(v) f2224a14 0
  lw $2,%lo(v)($3) f2229b54 0
  jal w 19a4159e 0
  li $2,%got(v) forward Can not represent QUV_RELOC_MIPS16_GOT16 relocation in this object file format
  li $2,%got(v) backward invalid relocation operator for a constant
  operand value out of range for instruction
  $ AS_OPTIONS='-32 -EL' sh mips16.sh | sed -n '1,4p'
  li $2,%hi(v) 22f2146a 0
  addiu $2,%lo(v) 22f2144a 0
  lw $2,%lo(v)($3) 22f2549b 0
  jal w a4199e15 0

A MIPS16 jump to an address that is no multiple of four is refused, known at once or at the end.

  $ printf '.set mips16\njal v\nnop\nv = 0x1002\n' | as -32 -o j16.o
  {standard input}: Assembler messages:
  {standard input}:2: Error: jump to misaligned address (0x1002)
  [1]
