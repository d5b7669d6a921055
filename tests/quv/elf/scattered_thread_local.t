One segment spans the thread-local data, so a link whose thread-local sections do not lie one
after another in the output is refused, for a shared object and an executable alike, and leaves
no output. Here an object marks two sections outside memory as thread-local, so that the link
places them among the other unallocated sections.

  $ cat > t.s <<'END'
  > 	.text
  > 	.globl __start
  > __start:
  > 	jr $31
  > 	nop
  > 	.section .tdata,"awT",@progbits
  > 	.word 1
  > 	.section .ta,"wT",@progbits
  > 	.word 2
  > 	.section .other,"",@progbits
  > 	.word 3
  > 	.section .tb,"wT",@progbits
  > 	.word 4
  > END
  $ for abi in "64 elf64btsmip" "32 elf32btsmip"; do
  >   set -- $abi
  >   as -$1 t.s -o t.o
  >   for kind in -shared ""; do
  >     jov -m $2 $kind -o out t.o || echo "refused, $(ls out 2>/dev/null || echo no output)"
  >   done
  > done
  jov: out: thread-local section `.ta' does not follow thread-local section `.tdata'
  jov: map sections to segments failed: Bad value
  refused, no output
  jov: out: thread-local section `.tb' does not follow thread-local section `.ta'
  jov: map sections to segments failed: Bad value
  refused, no output
  jov: out: thread-local section `.ta' does not follow thread-local section `.tdata'
  jov: map sections to segments failed: Bad value
  refused, no output
  jov: out: thread-local section `.tb' does not follow thread-local section `.ta'
  jov: map sections to segments failed: Bad value
  refused, no output

Without the section between them, the two follow the initialised data into its segment.

  $ sed '/\.other/,+1d' t.s | as -64 -o near.o
  $ jov -m elf64btsmip -o x near.o
  $ kodrim -p x | grep -c TLS
  1
