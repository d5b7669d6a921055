A pattern takes the sections whose names it matches, in the order of the inputs: a plain name, a
literal start that runs past the first dot after its first character, one that stops short of it,
names that begin with no dot, and file patterns of which no input has the sections. What one
statement has taken the next one leaves.

  $ . $SUPPORT/linking.sh
  $ unit() {
  >   file=$1; shift
  >   for name in "$@"; do
  >     label=${file}_$(printf %s "$name" | tr -c 'a-z0-9' _) flags=aw
  >     case $name in .text*) flags=ax ;; esac
  >     printf '\t.section "%s","%s"\n\t.globl %s\n%s:\n\t.word 0\n' "$name" $flags "$label" "$label"
  >   done | object $file
  > }
  $ unit one .text.b .text.a .texture sec.one second .ctors .data.x
  $ unit two .texture .text.a sec.one .ctors .data
  $ unit crtbegin .ctors
  $ unit dots . .x
  $ script 'SECTIONS {
  >   .a : { *(.text.a*) *(.tex*) }
  >   .b : { *(sec*) }
  >   .c : { KEEP (*crtbegin.o(.ctors)) KEEP (*(.ctors)) *crtend.o(.ctors) }
  >   .d : { *crtbegin.o(.missing) *(.data .data.*) }
  >   .e : { *(.x*) *(.) }
  > }'
  $ jov -T s one.o two.o crtbegin.o dots.o -e 0 -o out
  $ section_names out
  .a .b .c .d .e
  $ symbols out '.*_.*'
  one__text_a 0
  two__text_a 4
  one__text_b 10
  one__texture 14
  two__texture 20
  one_sec_one 30
  one_second 34
  two_sec_one 38
  crtbegin__ctors 3c
  one__ctors 40
  two__ctors 44
  one__data_x 50
  two__data 60
  dots__x 70
  dots__ 74

Sorting by name orders each statement's sections whatever input they come from, and unused
sections go but for those kept.

  $ jov -T s one.o two.o crtbegin.o -e 0 --sort-section=name --gc-sections -o sorted
  $ symbols sorted '.*_.*'
  crtbegin__ctors 0
  one__ctors 4
  two__ctors 8

A section named ".gnu.warning" is a warning about linking its file at all: it is given once and does
not reach the output.

  $ printf '\t.section .gnu.warning,"",@progbits\n\t.string "old.o is deprecated"\n' > old.s
  $ printf '\t.text\n\t.globl old\nold:\n\tnop\n' >> old.s
  $ object old < old.s
  $ printf '\t.globl __start\n__start:\n\tjal old\n\tnop\n' | object main
  $ jov main.o old.o -o warned
  old.o: warning: old.o is deprecated
  $ section_names warned
  .reginfo .text

Each input with such a section warns once, for its first, in the order of the inputs, members
included; an input linked for its symbols alone does not.

  $ printf '\t.text\n\t.globl b\nb:\n\tnop\n\t.section .gnu.warning,"",@progbits\n\t.string "b is old"\n' | object b
  $ printf '\t.section .gnu.warning,"",@progbits\n\t.string "c once"\n\t.section .gnu.warning,"G",@progbits,grp,comdat\n\t.string "c twice"\n\t.text\n\t.globl c\nc:\n\tnop\n' | object c
  $ printf '\t.globl __start\n__start:\n\tjal old\n\tjal b\n\tjal c\n\tnop\n' | object calls
  $ jov calls.o b.o old.o c.o -o warned
  b.o: warning: b is old
  old.o: warning: old.o is deprecated
  c.o: warning: c once
  $ printf '\t.section .gnu.warning,"",@progbits\n\t.string "s is old"\n' | object s
  $ pek rcs old.a old.o b.o
  $ jov calls.o old.a c.o -R s.o -o again
  old.a(old.o): warning: old.o is deprecated
  old.a(b.o): warning: b is old
  c.o: warning: c once

The other forms: an escaped star, a backslash in a name without wildcards (which is then compared
as it stands), a bracket right after the stem, an excluded file that leaves the archive's members,
members named through their archive, a nested sort, and a name that is empty.

  $ unit three .text.b .text.a 'a*b' '' .t .text .tex
  $ unit four .text.a 'a*b' .text .text.
  $ unit m1 .text.m .data.m
  $ unit m2 .text.m .data.m
  $ pek rcs lib.a m1.o m2.o
  $ script 'SECTIONS {
  >   .a : { *(a\*b) *(\.text) *(.text.[ab]*) }
  >   .b : { *(EXCLUDE_FILE(*four.o) .text.*) *(.text*) }
  >   .c : { lib.a:m2.o(.data.m) *.a:(.data.m) }
  >   .d : { *(SORT_BY_NAME(SORT_BY_ALIGNMENT(.t*))) *(*) }
  > }'
  $ jov -T s three.o four.o lib.a -u m1__data_m -u m2__text_m -e 0 -o forms
  $ section_names forms
  .a .b .c .d
  $ symbols forms '.*_.*'
  three_a_b 0
  four_a_b 4
  three__text_b 8
  three__text_a c
  four__text_a 10
  m1__text_m 20
  m2__text_m 24
  three__text 30
  four__text 40
  four__text_ 50
  m2__data_m 60
  m1__data_m 64
  three__t 70
  three__tex 74
  three_ 98

A section that two patterns of one statement select is taken as the first of them finds it: here
".text.a" comes unsorted, and so goes after the greatest section taken before it.

  $ unit five .text.c .text.a .text.b
  $ script 'SECTIONS { .a : { *(.text.a SORT_BY_NAME(.text.*)) } }'
  $ jov -T s five.o -e 0 -o twice
  $ symbols twice '.*_.*'
  five__text_b 0
  five__text_c 4
  five__text_a 8
