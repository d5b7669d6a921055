Two overlays share one run area. Without overlay debugging the area belongs to neither; mapping
one by hand makes its symbols name the addresses there, and mapping the other unmaps the first.

The program has two overlays, .ov1 (f1, two words) and .ov2 (f2, four words), run at 0x80020000
and loaded from 0x80030000, and __start and last in .text at 0x80010000.

  $ cp $SUPPORT/overlays/ov.s $SUPPORT/overlays/ov.ld .
  $ as -n32 -o ov.o ov.s && jov -T ov.ld ov.o -o ov
  $ zox -nx -batch -ex 'file ov' -ex 'info line *0x80020000' -ex 'overlay manual' \
  >   -ex 'overlay list-overlays' -ex 'overlay map-overlay .ov1' -ex 'info line *0x80020000' \
  >   -ex 'overlay list-overlays' -ex 'set verbose on' -ex 'overlay map-overlay .ov2' \
  >   -ex 'info line *0x80020000' -ex 'overlay list-overlays' -ex 'overlay unmap-overlay .ov1' \
  >   -ex 'overlay map-overlay .text' -ex 'overlay off' -ex 'info line *0x80020000' 2>&1
  No line number information available for address 0x80020000
  No sections are mapped.
  No line number information available for address 0x80020000 <f1>
  Section .ov1, loaded at 0x80030000 - 0x80030008, mapped at 0x80020000 - 0x80020008
  Note: section .ov1 unmapped by overlap
  No line number information available for address 0x80020000 <f2>
  Section .ov2, loaded at 0x80030008 - 0x80030018, mapped at 0x80020000 - 0x80020010
  Section .ov1 is not mapped
  No overlay section called .text
  Overlay debugging disabled.
  No line number information available for address 0x80020000
