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

A reference to __start_ or __stop_ of a section keeps every input section of that name, also
those of an input that the collection has passed before it sees the reference.

  $ printf '\t.section keepme,"aw",@progbits\n\t.word 0x99\n' > first.s
  $ cat > second.s <<'END'
  > 	.section keepme,"aw",@progbits
  > 	.word 0x11223344
  > 	.section droppable,"aw",@progbits
  > 	.word 0x55667788
  > 	.section .text.first,"ax",@progbits
  > 	.globl __start
  > __start:
  > 	la $2,__start_keepme
  > 	la $3,__stop_keepme
  > 	jr $31
  > 	nop
  > END
  $ as -32 first.s -o first.o && as -32 second.s -o second.o
  $ jov -m elf32btsmip --gc-sections -o st first.o second.o
  $ kodrim -h st | grep -E 'keepme|droppable' | tr -s ' ' | cut -d' ' -f3
  keepme
  $ kodrim -s -j keepme st | tail -1
   10010090 00000099 11223344                    ....."3D        

Marking follows a chain of 100000 sections, each reached only from the one before it.

  $ python3 -c "
  > n = 100000
  > print('\t.section .text.f0,\"ax\",@progbits\n\t.globl __start\n__start:')
  > for i in range(n):
  >     if i: print(f'\t.section .text.f{i},\"ax\",@progbits\nf{i}:')
  >     print(f'\tjal f{i+1}\n\tnop' if i + 1 < n else '\tjr \$31\n\tnop')
  > print('\t.section .text.dead,\"ax\",@progbits\ndead:\tjal f5\n\tnop')
  > " > chain.s
  $ as -32 chain.s -o chain.o
  $ jov -m elf32btsmip --gc-sections --print-gc-sections -o chain chain.o 2>&1 | grep -v reginfo
  jov: Removing unused section '.text.dead' in file 'chain.o'
  $ kodrim -t chain | grep -c ' f[0-9]*$'
  99999
