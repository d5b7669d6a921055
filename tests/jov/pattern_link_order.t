A statement's patterns may find sections of one name after another, far from the order of the
inputs; each section still comes in link order, once, however many of the patterns name it, and a
file that one pattern leaves out is still taken by another.

  $ . $SUPPORT/linking.sh
  $ unit() {
  >   file=$1; shift
  >   for name in "$@"; do
  >     label=${file}_${name#.text.}
  >     printf '\t.section "%s","ax"\n\t.globl %s\n%s:\n\t.word 0\n' "$name" "$label" "$label"
  >   done | object $file
  > }
  $ for file in one two three; do unit $file .text.a .text.b .text.c .text.d .text.e .text.f; done
  $ script 'SECTIONS {
  >   .a : { *(.text.f .text.e EXCLUDE_FILE (two.o) .text.d .text.c .text.b .text.a .text.*) }
  > }'
  $ jov -T s one.o two.o three.o -e 0 -o out
  $ symbols out '.*_.*'
  one_a 0
  one_b 4
  one_c 8
  one_d c
  one_e 10
  one_f 14
  two_a 18
  two_b 1c
  two_c 20
  two_d 24
  two_e 28
  two_f 2c
  three_a 30
  three_b 34
  three_c 38
  three_d 3c
  three_e 40
  three_f 44
