A section that no pattern places is an orphan, and orphans are placed in the order of the inputs
and of their sections. A pattern that leaves out a file, names one file, or belongs to an output
section whose constraint fails leaves the other sections of that name orphans, which keep their
bytes.

  $ . $SUPPORT/linking.sh
  $ unit() {
  >   file=$1; shift
  >   for name in "$@"; do
  >     label=${file}_$(printf %s "$name" | tr -c 'a-z0-9' _)
  >     printf '\t.section "%s","aw"\n\t.globl %s\n%s:\n\t.word 0\n' "$name" "$label" "$label"
  >   done | object $file
  > }
  $ unit one .zz .cc .aa
  $ unit two .aa .bb .zz .cc
  $ script 'SECTIONS {
  >   .a : { *(EXCLUDE_FILE(*two.o) .aa) }
  >   .b : { one.o(.bb) }
  >   .c : ONLY_IF_RO { *(.cc) }
  >   .d : { *(.data) }
  > }'
  $ jov -T s one.o two.o -e 0 -o out
  $ section_names out
  .a .zz .cc .aa .bb
  $ symbols out '.*_.*'
  one__aa 0
  one__zz 4
  two__zz 8
  one__cc c
  two__cc 10
  two__aa 14
  two__bb 18

With --unique each orphan has an output section of its own, so the order in which they are met
shows: by input, and within one by section, not by name.

  $ jov -T s one.o two.o -e 0 --unique -o unique
  $ section_names unique
  .a .zz .cc .aa .bb .zz .cc
  $ symbols unique '.*_.*'
  one__aa 0
  one__zz 4
  one__cc 8
  two__aa c
  two__bb 10
  two__zz 14
  two__cc 18

Orphans of one name from input after input mostly go to one output section, but each is judged
for itself: whether it is allocated and loaded decides, not whether it is writable, so a read-only
one joins the others while one that is not allocated goes to a section of its own, and the next
allocated one joins the first section again. Every other section has a place here, so the
orphans come one after another; a partial link places them alike.

  $ unit three .yy
  $ printf '\t.section .yy,"a"\n\t.globl four_yy\nfour_yy:\n\t.word 0\n' | object four
  $ printf '\t.section .yy,""\n\t.globl five_yy\nfive_yy:\n\t.word 0\n' | object five
  $ unit six .yy
  $ unit seven .yy
  $ script 'SECTIONS { .rest : { *(.[a-xz]* .[A-Z]*) } }'
  $ jov -T s three.o four.o five.o six.o seven.o -e 0 -o runs
  $ layout runs '^[.]yy'
  .yy 10 20 20
  .yy 4 0 0
  $ symbols runs '.*_yy'
  five_yy 0
  three__yy 20
  four_yy 24
  six__yy 28
  seven__yy 2c
  $ jov -T s three.o four.o five.o six.o seven.o -e 0 -r -o runs.o
  $ layout runs.o '^[.]yy'
  .yy 10 0 0
  .yy 4 0 0

A file linked for its symbols alone gives no section to the output, even amid like orphans.

  $ jov -T s three.o -R six.o seven.o -e 0 -o symbols_only
  $ layout symbols_only '^[.]yy'
  .yy 8 20 20
  $ symbols symbols_only '.*_yy'
  six__yy 0
  three__yy 20
  seven__yy 24
