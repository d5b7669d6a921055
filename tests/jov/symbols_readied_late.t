A section's relocations against symbols that the output defines are applied at once; one whose
symbol must first be readied (a symbol of a discarded section, one given by an expression) is
readied and applied as before when it comes after them, and anything said of it is said.

  $ . $SUPPORT/linking.sh

Each reference to a local symbol of a discarded section is reported, after a call and an address of
symbols that the output keeps, and the link fails.

  $ cat > l.s <<'END'
  > 	.set noreorder
  > 	.text
  > 	.globl __start
  > __start:
  > 	jal h
  > 	nop
  > 	lui $4,%hi(h)
  > 	addiu $4,$4,%lo(h)
  > 	lui $4,%hi(loc)
  > 	addiu $4,$4,%lo(loc)
  > 	.section .text.loc,"ax",@progbits
  > loc:	nop
  > END
  $ printf '\t.text\n\t.globl h\nh:\tjr $31\n\tnop\n' > h.s
  $ as -n32 l.s -o l.o && as -n32 h.s -o h.o
  $ printf 'SECTIONS { .text : { *(.text) } /DISCARD/ : { *(.text.loc) } }\n' > x.ld
  $ jov -T x.ld l.o h.o -o x; echo $?
  `.text.loc' referenced in section `.text' of l.o: defined in discarded section `.text.loc' of l.o
  `.text.loc' referenced in section `.text' of l.o: defined in discarded section `.text.loc' of l.o
  1

Kept, the same section links, each field aimed at its symbol.

  $ printf 'SECTIONS { .text 0x10000 : { *(.text) *(.text.loc) } }\n' > k.ld
  $ jov -T k.ld l.o h.o -o k && mnemonics k | head -6
  jal 10020 <h>
  nop
  lui a0,0x1
  addiu a0,a0,32
  lui a0,0x1
  addiu a0,a0,48

A word given by an expression, after words that name a defined symbol, takes the expression's value,
and the words before it theirs.

  $ printf '\t.text\nrelc_placeholder_name:\n\t.globl __start\n__start:\tnop\n\t.data\n\t.globl foo\nfoo:\t.word foo\n\t.word __start\n\t.word relc_placeholder_name\n' |
  >   as -32 -o base.o
  $ python3 -m elf_patch reloc base.o .rel.data 2 sym \
  >   "$(python3 -m elf_patch symbol base.o relc_placeholder_name 8 '+:s3:foo:#10')"
  $ jov -m elf32btsmip base.o -o e && symbols e 'foo|__start'
  __start 100000b0
  foo 100100c0
  $ section-bytes e .data | cut -d' ' -f1-3
  100100c0 100000b0 100100d0

So does the address of a global symbol given by an expression, after that of a defined one.

  $ cat > global.s <<'END'
  > 	.set noreorder
  > 	.text
  > 	.globl __start
  > __start:
  > 	lui $2,%hi(foo)
  > 	addiu $2,$2,%lo(foo)
  > 	lui $2,%hi(relc_placeholder_name)
  > 	addiu $2,$2,%lo(relc_placeholder_name)
  > 	.globl relc_placeholder_name
  > relc_placeholder_name:
  > 	nop
  > 	.data
  > 	.globl foo
  > foo:	.word 0
  > END
  $ as -n32 global.s -o global.o
  $ python3 -m elf_patch symbol global.o relc_placeholder_name 8 '+:s3:foo:#10' > /dev/null
  $ jov global.o -o g && symbols g foo && mnemonics g | head -4
  foo 100100d0
  lui v0,0x1001
  addiu v0,v0,208
  lui v0,0x1001
  addiu v0,v0,224
