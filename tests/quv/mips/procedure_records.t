The procedure record of a function in a discarded group member is dropped from .pdr, and the
records after it still reach their functions: four records of 32 bytes for __start, helper
(kept once), f1 and f2.

  $ for n in 1 2; do
  >   cat > g$n.s <<END
  > 	.section .text.shared,"axG",@progbits,shared_group,comdat
  > 	.ent helper
  > helper:
  > 	.frame \$29,0,\$31
  > 	jr \$31
  > 	nop
  > 	.end helper
  > 	.text
  > 	.globl f$n
  > 	.ent f$n
  > f$n:
  > 	.frame \$29,0,\$31
  > 	jr \$31
  > 	nop
  > 	.end f$n
  > END
  >   as -32 g$n.s -o g$n.o
  > done
  $ printf '\t.text\n\t.globl __start\n\t.ent __start\n__start:\n\t.frame $29,0,$31\n\tjr $31\n\tnop\n\t.end __start\n' > s.s
  $ as -32 s.s -o s.o && jov -m elf32btsmip -o g s.o g1.o g2.o
  $ kodrim -h g | grep pdr | tr -s ' ' | cut -d' ' -f3-4
  .pdr 00000080
  $ kodrim -s -j .pdr g | awk 'NR > 4 && NR % 2 == 1 { print $2 }'
  10000090
  100000b0
  100000a0
  100000c0
  $ kodrim -t g | grep -E ' (helper|__start|f1|f2)$' | cut -c1-8,17- | tr -s '\t' ' '
  100000b0 .text 0000000c helper
  10000090 .text 0000000c __start
  100000c0 .text 0000000c f2
  100000a0 .text 0000000c f1
