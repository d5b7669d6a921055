Garbage collection drops the code that nothing reaches, with its call-frame entry, and the
table of the frame-entry header stays sorted by address.

  $ cat > gc.s <<'END'
  > 	.section .text.used,"ax",@progbits
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	.cfi_startproc
  > 	jal kept
  > 	nop
  > 	.cfi_endproc
  > 	.end __start
  > 	.section .text.dead,"ax",@progbits
  > 	.globl dead
  > 	.ent dead
  > dead:
  > 	.cfi_startproc
  > 	addiu $29,$29,-16
  > 	.cfi_def_cfa_offset 16
  > 	jr $31
  > 	addiu $29,$29,16
  > 	.cfi_endproc
  > 	.end dead
  > 	.section .text.kept,"ax",@progbits
  > 	.globl kept
  > 	.ent kept
  > kept:
  > 	.cfi_startproc
  > 	jr $31
  > 	nop
  > 	.cfi_endproc
  > 	.end kept
  > END
  $ as -32 gc.s -o gc.o
  $ kodrim --dwarf=frames gc.o | grep -c FDE
  3
  $ jov -m elf32btsmip --gc-sections --print-gc-sections --eh-frame-hdr -o gc gc.o
  jov: Removing unused section '.reginfo' in file 'gc.o'
  jov: Removing unused section '.pdr' in file 'gc.o'
  jov: Removing unused section '.text.dead' in file 'gc.o'
  $ kodrim -t gc | grep -E ' (kept|__start|dead)$' | tr -s '\t' ' '
  10000080 g F .text 0000000c kept
  10000074 g F .text 0000000c __start
  $ kodrim --dwarf=frames gc | grep -E 'FDE|CIE'
  00000000 00000010 00000000 CIE
  00000014 00000010 00000018 FDE cie=00000000 pc=10000074..10000080
  00000028 00000010 0000002c FDE cie=00000000 pc=10000080..1000008c
  $ kodrim -s -j .eh_frame_hdr gc | tail -2
   1000008c 011b033b 00000018 00000002 ffffffe8  ...;............
   1000009c 00000030 fffffff4 00000044           ...0.......D    
