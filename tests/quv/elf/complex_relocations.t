A relocation against a local symbol of type STT_RELC takes the value of the expression that is
the symbol's name: symbols, sections and their ends, the relocation's own address, constants and
operators, in prefix notation; under STT_SRELC comparisons are signed. A text that cannot be read
stops the link. The fixture is an object whose relocation is turned to such a symbol.

  $ printf '\t.text\nrelc_placeholder_name:\n\t.globl __start\n__start:\tnop\n\t.data\n\t.globl foo\nfoo:\t.word 0\n\t.word relc_placeholder_name\n' |
  >   as -32 -o base.o
  $ relc() {
  >   cp base.o e.o
  >   python3 -m elf_patch reloc e.o .rel.data 0 sym \
  >     "$(python3 -m elf_patch symbol e.o relc_placeholder_name "${2:-8}" "$1")"
  >   jov -m elf32btsmip e.o -o e && section-bytes e .data | cut -d' ' -f2
  > }
  $ jov -m elf32btsmip base.o -o e && kodrim -t e | grep -w foo
  100100c0 g     O .data\t00000000 foo (esc)
  $ for text in '+:s3:foo:#10' '-:.:S5:.data' 'S9:.data.end' '>>:#-10:#2' '*:#3:<<:#1:#4'; do
  >   echo "$text $(relc "$text")"
  > done
  +:s3:foo:#10 100100d0
  -:.:S5:.data 00000004
  S9:.data.end 100100d0
  >>:#-10:#2 fffffffc
  *:#3:<<:#1:#4 00000030
  $ echo "$(relc '<:#-1:#1') $(relc '<:#-1:#1' 9)"
  00000000 00000001
  $ relc '?:#1'; relc 's3:bar'; relc 's9:foo'
  jov: unknown operator '?' in complex symbol
  jov: final link failed: Invalid operation
  jov: undefined symbol reference in complex symbol: bar
  jov: final link failed: Bad value
  jov: final link failed: Invalid operation
  [1]
