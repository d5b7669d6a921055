A member whose header promises more bytes than the archive holds is damage. Whoever reads the
member's contents says so, naming the archive and the member, and fails; a listing of the
headers goes on with a warning, as far as the headers are whole.

  $ printf '\t.globl f\nf:\n\tjr $31\n\tnop\n' | as -n32 -o big.o
  $ printf '\t.globl g\ng:\n\tjr $31\n\tnop\n' | as -n32 -o g.o
  $ pek rcs whole.a big.o g.o; pek rcS plain.a big.o g.o
  $ python3 - <<'END'
  > for whole, damaged in ("whole.a", "cut.a"), ("plain.a", "cut-plain.a"):
  >     archive = bytearray(open(whole, "rb").read())
  >     header = archive.index(b"big.o/")
  >     archive[header + 48:header + 58] = b"1000000   "
  >     open(damaged, "wb").write(archive)
  > END
  $ pek t cut.a
  big.o
  pek: warning: cut.a(big.o): File truncated
  $ pek tv cut.a 2>&1 | sed -E 's/ [A-Z][a-z]{2} [ 0-9]{2} [0-9:]{5} [0-9]{4} / (date) /'
  rw-r--r-- 0/0 1000000 (date) big.o
  pek: warning: cut.a(big.o): File truncated
  $ vyn cut.a
  vyn: cut.a: Error reading big.o: File truncated
  [1]
  $ kodrim -a cut.a > /dev/null
  kodrim: cut.a: Error reading big.o: File truncated
  [1]
  $ sorvit cut.a
  sorvit: cut.a: Error reading big.o: File truncated
  [1]
  $ mkdir extracted && cd extracted && pek x ../cut.a big.o; ls; cd ..
  pek: ../cut.a is not a valid archive

A thin archive that takes its members from a damaged archive gets no index from it, and stays as
it was.

  $ cp whole.a nested.a && pek rcsT thin.a nested.a && cp cut.a nested.a && cp thin.a before.a
  $ sorvit thin.a
  sorvit: thin.a: Error reading big.o: File truncated
  [1]
  $ pek s thin.a
  pek: thin.a: Error reading big.o: File truncated
  [1]
  $ cmp thin.a before.a

The linker fails whether the index brings the member in or the whole archive is taken.

  $ printf '\t.globl __start\n__start:\n\tjal f\n\tnop\n' | as -n32 -o main.o
  $ jov main.o cut.a -o p
  cut.a: could not read symbols: Error reading big.o: File truncated
  [1]
  $ jov main.o --whole-archive cut-plain.a -o p
  cut-plain.a: could not read symbols: Error reading big.o: File truncated
  [1]
  $ jov main.o whole.a -o p && vyn p | grep -w f
  * T f (glob)
