An archive without an index links only when it has no members at all; one whose first member
cannot be read is an error of that archive, whatever the link needs of it.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl f\nf:\n\tjr $31\n\tnop\n' | object f
  $ printf '\t.globl main\nmain:\n\tjal f\n\tnop\n' | object m
  $ pek rcS good.a f.o
  $ python3 - <<'END'
  > archive = bytearray(open("good.a", "rb").read())
  > archive[8 + 48:8 + 58] = b"9999999999"
  > open("bad.a", "wb").write(archive)
  > open("empty.a", "wb").write(b"!<arch>\n")
  > END
  $ jov -e f -u f bad.a -o p
  bad.a: could not read symbols: File too big
  [1]
  $ jov -e main m.o bad.a -o p
  bad.a: could not read symbols: File too big
  [1]
  $ jov -e main m.o good.a -o p
  good.a: could not read symbols: Archive has no index; run sorvit to add one
  [1]
  $ jov -e main m.o empty.a --whole-archive good.a -o p && vyn p | grep -cw f
  1
