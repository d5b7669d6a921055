Two objects whose call-frame CIEs have 55 bytes of initial instructions that differ only at the
end keep both CIEs; equal ones are merged.

  $ entry() {
  >   cat <<END
  > 	.text
  > 	.globl $1
  > $1:	jr \$31
  > 	nop
  > 	.section .eh_frame,"a",@progbits
  > cie:	.word 64
  > 	.word 0
  > 	.byte 1, 0, 1, 0x7c, 0x1f
  > 	.fill 52, 1, 0
  > 	.byte 0x0c, 0x1d, $2
  > fde:	.word 12
  > 	.word fde + 4 - cie
  > 	.word $1
  > 	.word 8
  > END
  > }
  $ entry __start 0 > a.s && entry other 8 > b.s && entry third 0 > c.s
  $ as -32 a.s -o a.o && as -32 b.s -o b.o && as -32 c.s -o c.o
  $ jov -m elf32btsmip -o e a.o b.o c.o
  $ kodrim --dwarf=frames e | grep -E 'CIE|FDE|DW_CFA_def_cfa'
  00000000 00000040 00000000 CIE
    DW_CFA_def_cfa: r29 ofs 0
  00000044 0000000c 00000048 FDE cie=00000000 pc=10000090..10000098
  00000054 00000040 00000000 CIE
    DW_CFA_def_cfa: r29 ofs 8
  00000098 0000000c 00000048 FDE cie=00000054 pc=100000a0..100000a8
  000000a8 0000000c 000000ac FDE cie=00000000 pc=100000b0..100000b8

64-bit objects whose .eh_frame ends in a 4-byte terminator, so that its size is no multiple of
the address size, still link: the CIEs are merged, only the last terminator stays, and the
header's table is made.

  $ entry64() {
  >   cat <<END
  > 	.text
  > 	.globl $1
  > $1:	jr \$31
  > 	nop
  > 	.section .eh_frame,"a",@progbits
  > cie:	.word 68
  > 	.word 0
  > 	.byte 1, 0, 1, 0x7c, 0x1f
  > 	.fill 56, 1, 0
  > 	.byte 0x0c, 0x1d, 0
  > fde:	.word 20
  > 	.word fde + 4 - cie
  > 	.dword $1
  > 	.dword 8
  > 	.4byte 0
  > END
  > }
  $ for f in __start other; do
  >   entry64 $f > $f.s && as -64 $f.s -o $f.o
  >   python3 -m elf_patch header $f.o .eh_frame size 0x64
  > done
  $ jov -m elf64btsmip --eh-frame-hdr -o e64 __start.o other.o
  $ kodrim --dwarf=frames e64 | grep -E 'CIE|FDE|ZERO'
  00000000 00000044 00000000 CIE
  00000048 00000014 0000004c FDE cie=00000000 pc=10000100..10000108
  00000060 00000014 00000064 FDE cie=00000000 pc=10000110..10000118
  00000078 ZERO terminator
  $ kodrim -h e64 | grep eh_frame_hdr | tr -s ' ' | cut -d' ' -f3-4
  .eh_frame_hdr 0000001c
