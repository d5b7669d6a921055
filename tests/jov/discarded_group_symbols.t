A global defined in a group that an earlier input's copy of the group has settled is, in each later
input, a reference to the kept copy's: it is neither a second definition nor left undefined, and
calls from before the first copy, from beside it and from beside a discarded one all reach it.

  $ . $SUPPORT/linking.sh
  $ copy() {
  >   printf '\t.section .text.shared,"axG",@progbits,shared,comdat\n\t.globl shared\n' > $1.s
  >   printf 'shared:\n\t.word %s\n\t.text\n\t.globl %s\n%s:\n\tjal shared\n\tnop\n' $2 $1 $1 >> $1.s
  >   object $1 < $1.s
  > }
  $ printf '\t.globl user\nuser:\n\tjal shared\n\tnop\n' | object user
  $ copy first 1
  $ copy second 2
  $ copy third 3
  $ jov -e user user.o first.o second.o third.o -o out
  $ symbols out 'user|first|second|third|shared'
  user 10000090
  first 100000a0
  shared 100000b0
  second 100000c0
  third 100000d0
  $ kodrim -d out | grep jal
  10000090:\t0c00002c \tjal\t100000b0 <shared> (esc)
  100000a0:\t0c00002c \tjal\t100000b0 <shared> (esc)
  100000c0:\t0c00002c \tjal\t100000b0 <shared> (esc)
  100000d0:\t0c00002c \tjal\t100000b0 <shared> (esc)
  $ kodrim -s -j .text out | grep '^ 100000b0' | cut -c1-18
   100000b0 00000001

The copy kept is the first one met, whichever input that is.

  $ jov -e user user.o third.o first.o second.o -o out
  $ symbols out shared
  shared 100000b0
  $ kodrim -s -j .text out | grep '^ 100000b0' | cut -c1-18
   100000b0 00000003
