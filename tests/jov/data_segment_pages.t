When the partly filled pages at the two ends of the data segment fit into one, the segment moves
down to start with a page and the sections are laid out once more. Here text ends at 0x100007c0,
so the data would start at 0x100107c0 and reach into the next page: it moves to 0x10011000, the
padding before `second`, `last` and `zeros` goes with it, and `_gp` follows.

  $ cat > a.s <<'END'
  > 	.globl	__start
  > __start:
  > 	lui	$4, %hi(second)
  > 	jr	$31
  > 	addiu	$4, $4, %lo(second)
  > 	.space	0x700
  > 	.data
  > 	.globl	first, second
  > first:	.byte	1
  > 	.align	4
  > second:	.word	first
  > 	.section .data.more, "aw", @progbits
  > 	.globl	third
  > third:	.byte	3
  > 	.bss
  > 	.globl	zeros
  > zeros:	.space	0x20
  > END
  $ cat > b.s <<'END'
  > 	.data
  > 	.globl	big
  > big:	.space	0xa00
  > 	.section .data.more, "aw", @progbits
  > 	.align	3
  > 	.globl	last
  > last:	.word	big
  > END
  $ as -n32 a.s -o a.o && as -n32 b.s -o b.o
  $ jov a.o b.o -o program -Map program.map
  $ vyn -n program | grep -v ' [a-z] '
  100000b0 T __start
  100000b0 T _ftext
  10011000 D _fdata
  10011000 D first
  10011010 D second
  10011020 D third
  10011030 D big
  10011a30 D last
  10011a38 A __bss_start
  10011a38 A _edata
  10011a38 A _fbss
  10011a40 B zeros
  10011a60 A _end
  10019a30 A _gp
  $ grep -E 'DATA_SEGMENT_(ALIGN|END)' program.map
                  0x0000000010011000                . = (0x10000 DATA_SEGMENT_ALIGN 0x1000)
                  0x0000000010011a60                . = DATA_SEGMENT_END (.)

Sizing everything again on each pass, as the general way does, places every byte the same:

  $ KRO_LINK_GENERAL_WAY=1 jov a.o b.o -o general -Map general.map
  $ cmp program general
  $ sed 's/^OUTPUT(general /OUTPUT(program /' general.map | cmp - program.map

A script that aligns dot between two patterns of the moved `.data`: the padding is sized afresh
for the new start, 0xe0 bytes up to 0x10011b00, and nothing of the first layout is left behind.

  $ cat > paged.ld <<'END'
  > SECTIONS {
  >   . = 0x10000000 + SIZEOF_HEADERS;
  >   .text : { *(.text) }
  >   . = DATA_SEGMENT_ALIGN(0x10000, 0x1000);
  >   .data : { *(.data) . = ALIGN(0x100); middle = .; *(.data.more) }
  >   .bss : { *(.bss) }
  >   . = DATA_SEGMENT_END(.);
  > }
  > END
  $ jov -T paged.ld a.o b.o -o scripted
  $ vyn -n scripted | grep -v ' [a-z] '
  100000a0 T __start
  10011000 D first
  10011010 D second
  10011020 D big
  10011b00 D middle
  10011b00 D third
  10011b08 D last
  10011b10 B zeros
  $ KRO_LINK_GENERAL_WAY=1 jov -T paged.ld a.o b.o -o scripted.general
  $ cmp scripted scripted.general

With `-z relro` the segment moves instead so that the part made read-only after relocation ends on
a page: `fixed` and the 64-byte aligned `aligned` lie before 0x10011000, and what is written to
later starts there, the aligned `middle` sized afresh as before.

  $ printf '\t.section .data.rel.ro,"aw",@progbits\n\t.globl\tfixed\nfixed:\t.word\tbig\n\t.space\t0x321\n' > c.s
  $ printf '\t.section .data.rel.ro.late,"aw",@progbits\n\t.align\t6\n\t.globl\taligned\naligned:\t.word\tfixed\n' >> c.s
  $ as -n32 c.s -o c.o
  $ cat > relro.ld <<'END'
  > SECTIONS {
  >   . = 0x10000000 + SIZEOF_HEADERS;
  >   .text : { *(.text) }
  >   . = DATA_SEGMENT_ALIGN(0x10000, 0x1000);
  >   .data.rel.ro : { *(.data.rel.ro) *(.data.rel.ro.*) }
  >   . = DATA_SEGMENT_RELRO_END(0, .);
  >   .data : { *(.data) . = ALIGN(0x100); middle = .; *(.data.more) }
  >   .bss : { *(.bss) }
  >   . = DATA_SEGMENT_END(.);
  > }
  > END
  $ jov -z relro -T relro.ld a.o b.o c.o -o relro -Map relro.map
  $ vyn -n relro | grep -E ' (fixed|aligned|first|middle|zeros)$'
  10010c80 D fixed
  10010fc0 D aligned
  10011000 D first
  10011b00 D middle
  10011b10 B zeros
  $ grep -E 'DATA_SEGMENT_(ALIGN|RELRO_END)' relro.map
                  0x0000000010010c68                . = (0x10000 DATA_SEGMENT_ALIGN 0x1000)
                  0x0000000010011000                . = (. DATA_SEGMENT_RELRO_END 0x0)
  $ KRO_LINK_GENERAL_WAY=1 jov -z relro -T relro.ld a.o b.o c.o -o relro.general
  $ cmp relro relro.general
