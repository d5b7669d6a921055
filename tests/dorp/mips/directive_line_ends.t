Every MIPS directive ends by requiring the rest of its line to be empty: each written as it
should be assembles without a word, and with a further word, or a comma and nothing after it,
draws a message (".set" takes its whole line as the option, and warns of one it does not know).
The directives of the new ABIs' PIC code are tried under n32, inside a procedure.

  $ cat > line_ends.sh <<'END'
  > verdict() {
  >   if grep -q Error e; then echo error; elif grep -q Warning e; then echo warning
  >   else echo silent; fi
  > }
  > while read -r directive; do
  >   line="$directive:"
  >   for tail in "" " junk" ","; do
  >     printf '\t.text\n\t.ent f\nf:\n\t.%s%s\n\t.text\n\tnop\nx:\n\t.end f\n' "$directive" "$tail" > d.s
  >     as -n32 -KPIC d.s -o d.o 2> e; line="$line $(verdict)"
  >   done
  >   echo "$line"
  > done
  > END
  $ sh line_ends.sh <<'END'
  > option pic0
  > option pic2
  > option O2
  > set noreorder
  > set mips3
  > set at=$5
  > rdata
  > sdata
  > bss
  > data
  > text
  > abicalls
  > cpsetup $25,8,f
  > cplocal $4
  > gpvalue 8
  > gpword x
  > gpdword x
  > cpadd $4
  > insn
  > half 1
  > hword 1
  > short 1
  > int 1
  > long 1
  > word 1
  > dword 1
  > quad 1
  > octa 1
  > byte 1
  > single 1.0
  > weakext w2, x
  > align 2,0
  > globl g
  > globl g2 .text
  > global g3
  > section .foo,1,3,0,4
  > section .bar,"a"
  > stabn 1,2,3,4
  > frame $sp,8,$31
  > mask 0,0
  > fmask 0,0
  > file 1 "a.c"
  > END
  option pic0: silent error error
  option pic2: silent error error
  option O2: silent error error
  set noreorder: silent warning error
  set mips3: silent error error
  set at=$5: silent error error
  rdata: silent error error
  sdata: silent error error
  bss: silent error error
  data: silent error error
  text: silent error error
  abicalls: silent error error
  cpsetup $25,8,f: silent error error
  cplocal $4: silent error error
  gpvalue 8: silent error error
  gpword x: silent error error
  gpdword x: silent error error
  cpadd $4: silent error error
  insn: silent error error
  half 1: silent error warning
  hword 1: silent error warning
  short 1: silent error warning
  int 1: silent error warning
  long 1: silent error warning
  word 1: silent error warning
  dword 1: silent error warning
  quad 1: silent error warning
  octa 1: silent error warning
  byte 1: silent error warning
  single 1.0: silent error warning
  weakext w2, x: silent error error
  align 2,0: silent error error
  globl g: silent error silent
  globl g2 .text: silent error silent
  global g3: silent error silent
  section .foo,1,3,0,4: silent error error
  section .bar,"a": silent error error
  stabn 1,2,3,4: silent error error
  frame $sp,8,$31: silent error error
  mask 0,0: silent error error
  fmask 0,0: silent error error
  file 1 "a.c": silent error error

(A list of names may end in a comma, as the core's does; a list of numbers that ends in one
takes a zero for the missing number, and says so.) The names of .option are one each:
a second name, or a comma after one, is refused and not taken for the first.

  $ for line in '.option pic0,' '.option pic0,pic2' '.option pic0 pic2' '.option pic2 pic3'; do
  >   printf '\t%s\n' "$line" | as -32 -o o.o; echo "[$?]"
  > done
  {standard input}: Assembler messages:
  {standard input}:1: Error: junk at end of line, first unrecognized character is `,'
  [1]
  {standard input}: Assembler messages:
  {standard input}:1: Error: junk at end of line, first unrecognized character is `,'
  [1]
  {standard input}: Assembler messages:
  {standard input}:1: Error: junk at end of line, first unrecognized character is `p'
  [1]
  {standard input}: Assembler messages:
  {standard input}:1: Error: junk at end of line, first unrecognized character is `p'
  [1]

A directive that names a symbol needs the name: an empty one is refused rather than entered in
the symbol table.

  $ for line in '.globl' '.globl g, ,h' '.weakext' '.ent' '.aent'; do
  >   printf '\t.text\n\t%s\n\tnop\ng:\n' "$line" | as -32 -o o.o 2>&1 | grep -v 'Assembler messages'
  > done
  {standard input}:2: Error: expected symbol name
  {standard input}:2: Error: expected symbol name
  {standard input}:2: Error: expected symbol name
  {standard input}:2: Error: expected symbol name
  {standard input}:2: Error: expected symbol name
