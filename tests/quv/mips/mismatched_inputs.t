An object of another ABI or byte order than the emulation's, but of the output's class, is not
scanned for what the link must set aside, yet its sections are relocated. An address word that
the loader is to fill then has no dynamic relocation to go in: the link fails, naming the word,
and writes nothing, whether or not the mismatch itself was reported.

  $ cat > pic.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:
  > 	jr $31
  > 	.end f
  > 	.data
  > 	.word f
  > END
  $ as -KPIC pic.s -o pic.o
  $ jov -shared pic.o -o x.so
  jov: pic.o: ABI is incompatible with that of the selected emulation
  jov: failed to merge target specific data of file pic.o
  jov: pic.o: .data+0x0: no dynamic relocation was set aside for the relocation
  jov: final link failed: Bad value
  [1]
  $ jov --no-warn-mismatch -shared pic.o -o x.so
  jov: pic.o: .data+0x0: no dynamic relocation was set aside for the relocation
  jov: final link failed: Bad value
  [1]
  $ ls
  pic.o
  pic.s

So in every pairing of emulation and object of one class: the status of a link that reports the
mismatch, then of one that does not. Only the matching object links.

  $ for emulation in elf32btsmip elf32ltsmip elf32btsmipn32 elf32ltsmipn32; do
  >   line=$emulation
  >   for abi in -32 -n32; do
  >     for order in -EB -EL; do
  >       as $abi $order -KPIC pic.s -o p.o
  >       jov -m $emulation -shared p.o -o p.so 2>> all.err; line="$line $?"
  >       jov -m $emulation --no-warn-mismatch -shared p.o -o p.so 2>> all.err; line="$line$?"
  >     done
  >   done
  >   echo $line
  > done
  elf32btsmip 00 11 11 11
  elf32ltsmip 11 00 11 11
  elf32btsmipn32 11 11 00 11
  elf32ltsmipn32 11 11 11 00
  $ for emulation in elf64btsmip elf64ltsmip; do
  >   line=$emulation
  >   for order in -EB -EL; do
  >     as -64 $order -KPIC pic.s -o p.o
  >     jov -m $emulation -shared p.o -o p.so 2>> all.err; line="$line $?"
  >     jov -m $emulation --no-warn-mismatch -shared p.o -o p.so 2>> all.err; line="$line$?"
  >   done
  >   echo $line
  > done
  elf64btsmip 00 11
  elf64ltsmip 11 00
  $ grep -c 'no dynamic relocation was set aside' all.err
  28
  $ grep 'assertion' all.err
  [1]
