Two overlays share one run area. Without overlay debugging the area belongs to neither; mapping
one by hand makes its symbols name the addresses there, and mapping the other unmaps the first.

  $ cat > ov.s <<'END'
  > 	.section .ov1,"ax"
  > 	.globl f1
  > f1:	nop
  > 	nop
  > 	.section .ov2,"ax"
  > 	.globl f2
  > f2:	nop
  > 	nop
  > 	nop
  > 	nop
  > 	.text
  > 	.globl __start
  > __start:
  > 	nop
  > END
  $ cat > ov.ld <<'END'
  > SECTIONS {
  >   .text 0x80010000 : { *(.text) }
  >   OVERLAY 0x80020000 : AT (0x80030000) {
  >     .ov1 { *(.ov1) }
  >     .ov2 { *(.ov2) }
  >   }
  > }
  > END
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
