A process allowed fewer descriptors than the inputs it holds open still links them: the files that
were used least recently give theirs up, and are opened again where they were when they are next
read. Inputs too large to be kept whole hold a descriptor from the moment they are opened; so do a
thin archive's members, which are files of their own, and archives of one member each.

  $ . $SUPPORT/linking.sh
  $ for i in $(seq 1 20); do
  >   printf "\t.globl f$i\nf$i:\n\tjal f$((i % 20 + 1))\n\tnop\n\t.space 40000\n\t.data\n\t.word f$i\n" |
  >     object o$i
  >   pek rc lib$i.a o$i.o
  >   inputs+="o$i.o " libs+="lib$i.a " wanted+="-u f$i "
  > done
  $ pek rcT thin.a $inputs
  $ few() { (ulimit -n 12; exec "$@"); echo "status $?"; }

Each link below comes out as it does with descriptors to spare, and so does a relocatable one.

  $ jov -e f1 $inputs -o free
  $ jov -r $inputs -o free.r
  $ jov -e f1 $wanted $libs -o free.archives
  $ jov -e f1 --whole-archive thin.a -o free.thin
  $ few jov -e f1 $inputs -o plain
  status 0
  $ few jov -r $inputs -o r
  status 0
  $ few jov -e f1 $wanted $libs -o archives
  status 0
  $ few jov -e f1 --whole-archive thin.a -o thin
  status 0
  $ cmp free plain && cmp free.r r && cmp free.archives archives && cmp free.thin thin

The same with a map, which names every input as it is placed, and with the inputs read again for
the final link rather than kept.

  $ jov -e f1 $inputs -Map free.map -o out && mv out free
  $ few jov -e f1 $inputs -Map few.map -o out
  status 0
  $ cmp free out && cmp free.map few.map
  $ jov -e f1 --no-keep-memory --whole-archive thin.a -o free.thin
  $ few jov -e f1 --no-keep-memory --whole-archive thin.a -o thin
  status 0
  $ cmp free.thin thin

A script named after the inputs is read while they hold what descriptors there are.

  $ echo 'ENTRY(f1)' > entry.ld
  $ jov $inputs entry.ld -o out && mv out free
  $ few jov $inputs entry.ld -o out
  status 0
  $ cmp free out
