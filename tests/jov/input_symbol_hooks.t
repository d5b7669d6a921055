The processor's own handling of input symbols still reaches the few it concerns, while the rest
are entered as they are: a small common goes among the small data (S), and a word naming a MIPS16
function holds its address plus one (0x100000b5), while a plain function keeps its value.

  $ cp $SUPPORT/symbol_hooks/commons_and_mips16.s a.s
  $ cat >> a.s <<'EOF'
  > 	.set nomips16
  > 	.data
  > 	.word g
  > 	.word __start
  > EOF
  $ as -32 a.s -o a.o
  $ jov -m elf32btsmip a.o -o p
  $ vyn -n p | grep -v ' A '
  100000b0 T __start
  100000b0 T _ftext
  100000b4 T g
  100100c0 D _fdata
  100100d0 S small
  100100e0 B large
  $ kodrim -s -j .data p | tail -n +4
  Contents of section .data:
   100100c0 100000b5 100000b0 00000000 00000000  ................
