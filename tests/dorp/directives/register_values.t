A register named where a data directive wants a value is stored as its number, with one warning,
whatever kind of register the name is ($3, $v1, $f3, $fcc3, or a name equated to $3), however wide
the datum and in either byte order. For each directive the five names give one result: the
warnings counted, then the section's bytes, a marker byte 0xaa first.

  $ for d in .byte .half .short .word .dword .quad .2byte .4byte .8byte .gpword .sleb128 .uleb128 \
  >          '.space 2,' '.dcb.b 2,'; do
  >   for order in -EB -EL; do
  >     seen=$(for r in '$3' '$v1' '$f3' '$fcc3' 'x'; do
  >       printf '.data\nx = $3\n.byte 0xaa\n%s %s\n' "$d" "$r" > d.s
  >       as -n32 $order d.s -o d.o 2> err || echo "$r: status $?"
  >       echo "$(grep -c 'Warning: register value used as expression' err)" \
  >         "$(kodrim -s -j .data d.o | sed -n 's/^ 0000 \([0-9a-f ]*[0-9a-f]\) .*/\1/p')"
  >     done | sort -u)
  >     echo "$d $order: $seen"
  >   done
  > done
  .byte -EB: 1 aa030000 00000000 00000000 00000000
  .byte -EL: 1 aa030000 00000000 00000000 00000000
  .half -EB: 1 aa000003 00000000 00000000 00000000
  .half -EL: 1 aa000300 00000000 00000000 00000000
  .short -EB: 1 aa000003 00000000 00000000 00000000
  .short -EL: 1 aa000300 00000000 00000000 00000000
  .word -EB: 1 aa000000 00000003 00000000 00000000
  .word -EL: 1 aa000000 03000000 00000000 00000000
  .dword -EB: 1 aa000000 00000000 00000000 00000003
  .dword -EL: 1 aa000000 00000000 03000000 00000000
  .quad -EB: 1 aa000000 00000000 00000000 00000003
  .quad -EL: 1 aa000000 00000000 03000000 00000000
  .2byte -EB: 1 aa000300 00000000 00000000 00000000
  .2byte -EL: 1 aa030000 00000000 00000000 00000000
  .4byte -EB: 1 aa000000 03000000 00000000 00000000
  .4byte -EL: 1 aa030000 00000000 00000000 00000000
  .8byte -EB: 1 aa000000 00000000 03000000 00000000
  .8byte -EL: 1 aa030000 00000000 00000000 00000000
  .gpword -EB: 1 aa000000 00000003 00000000 00000000
  .gpword -EL: 1 aa000000 03000000 00000000 00000000
  .sleb128 -EB: 1 aa030000 00000000 00000000 00000000
  .sleb128 -EL: 1 aa030000 00000000 00000000 00000000
  .uleb128 -EB: 1 aa030000 00000000 00000000 00000000
  .uleb128 -EL: 1 aa030000 00000000 00000000 00000000
  .space 2, -EB: 1 aa030300 00000000 00000000 00000000
  .space 2, -EL: 1 aa030300 00000000 00000000 00000000
  .dcb.b 2, -EB: 1 aa030300 00000000 00000000 00000000
  .dcb.b 2, -EL: 1 aa030300 00000000 00000000 00000000
