The function of an address comes from minimal symbols when there is no debugging information. A
symbol of no known size runs to the next symbol of its section, or to the section's end; an address
past the code belongs to no function. In an overlay's load area the bounds come back as load
addresses, while the overlay is mapped and while it is not.

The program has two overlays, .ov1 (f1, two words) and .ov2 (f2, four words), run at 0x80020000
and loaded from 0x80030000, and __start and last in .text at 0x80010000.

  $ cp $SUPPORT/overlays/ov.s $SUPPORT/overlays/ov.ld .
  $ as -n32 -o ov.o ov.s && jov -T ov.ld ov.o -o ov
  $ zox -nx -batch -ex 'file ov' -ex 'disassemble __start' -ex 'disassemble last' \
  >   -ex 'disassemble 0x80020004' -ex 'overlay manual' -ex 'overlay map-overlay .ov2' \
  >   -ex 'disassemble 0x80020004' -ex 'disassemble 0x8003000c' -ex 'disassemble 0x80030004' 2>&1
  Dump of assembler code for function __start:
     0x80010000 <+0>:\tnop (esc)
  End of assembler dump.
  Dump of assembler code for function last:
     0x80010004 <+0>:\tnop (esc)
     0x80010008 <+4>:\tnop (esc)
     0x8001000c <+8>:\tnop (esc)
  End of assembler dump.
  No function contains specified address.
  Dump of assembler code for function f2:
     0x80020000 <+0>:\tnop (esc)
     0x80020004 <+4>:\tnop (esc)
     0x80020008 <+8>:\tnop (esc)
     0x8002000c <+12>:\tnop (esc)
  End of assembler dump.
  Dump of assembler code for function f2:
     0x80030008:\tCannot access memory at address 0x80030008 (esc)
  Dump of assembler code for function f1:
     0x80030000:\tCannot access memory at address 0x80030000 (esc)
