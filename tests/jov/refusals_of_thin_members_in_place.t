Where the output is written in place, a member of a thin archive that is the output's file reads
as the output being written, and the link fails; what the file held is put back, as it is for any
link written in place that fails where the file cannot be removed.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ printf '\t.globl g\ng:\n\tjal __start\n\tnop\n' | object c
  $ cp a.o before.o
  $ mkdir sealed && cp a.o c.o sealed && (cd sealed && pek rcT thin.a a.o && pek rcT nested.a thin.a)
  $ chattr +i sealed 2>/dev/null || exit 80
  $ cd sealed
  $ for archive in thin.a nested.a; do
  >   jov -e g c.o $archive -o a.o; echo "status $?"; cmp a.o ../before.o; cat ../before.o > a.o
  > done
  thin.a: could not read symbols: File truncated
  status 1
  nested.a: could not read symbols: File truncated
  status 1
  $ cd .. && chattr -i sealed
