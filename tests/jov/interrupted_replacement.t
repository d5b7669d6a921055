A link ended by a signal while it writes its output leaves the file it was to replace as it was,
however large, and nothing beside it.

  $ . $SUPPORT/linking.sh
  $ head -c 3000000 /dev/zero > big && printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.data\n\t.incbin "big"\n' | object large
  $ head -c 2000000 /dev/urandom > old && cp old kept && files=$(ls -A)
  $ { (ulimit -f 2500; exec jov large.o -o old); } 2>/dev/null; echo "status $?"
  status 153
  $ test "$(ls -A)" = "$files" && cmp kept old
