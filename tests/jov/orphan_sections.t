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
