An ELF file of a machine that has no back end is read by the generic vectors: it can be listed
and its sections dumped, but its relocations mean nothing, so it is neither disassembled nor linked.

  $ . $SUPPORT/linking.sh
  $ machine() { python3 -c "import sys; d = bytearray(open(sys.argv[1], 'rb').read()); d[18:20] = (2).to_bytes(2, 'big'); open(sys.argv[2], 'wb').write(d)" "$@"; }
  $ printf '\t.globl f\nf:\tjal f\n\t.data\n\t.word 7\n' | object m -32 && machine m.o x.o
  $ kodrim -f x.o | sed -n 2,3p
  x.o:     file format elf32-big
  architecture: UNKNOWN!, flags 0x00000011:
  $ vyn x.o
  00000000 T f
  $ kodrim -s -j .data x.o | tail -1
   0000 00000007 00000000 00000000 00000000  ................
  $ kodrim -r x.o | grep UNKNOWN
  00000000 UNKNOWN           f
  $ kodrim -d x.o 2>&1 >/dev/null
  kodrim: Can't disassemble for architecture UNKNOWN!
  
  [1]
  $ jov -r x.o -o l.o
  jov: x.o: Relocations in generic ELF (EM: 2)
  x.o: could not read symbols: File in wrong format
  [1]
