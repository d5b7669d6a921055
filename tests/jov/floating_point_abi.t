Every object says which floating-point ABI its code uses (attribute 4: 1 double, 2 single, 3
soft, 4 64-bit registers; 0 or none says nothing).  An unmarked input takes the other's mark,
two of one mark link without a word, and a pair that does not go together is linked with a
warning that names each file with its own option; the output keeps the mark it had first.

  $ for v in 0 1 2 3 4 5; do
  >   { [ $v = 0 ] || echo ".gnu_attribute 4, $v"; echo "f$v: nop"; } | as -n32 -o f$v.o
  > done
  $ mark() { kodrim -s -j .gnu.attributes "$1" 2>/dev/null | sed -n 's/^ 0000 41000000 0f676e75 00010000 000704\(..\).*/\1/p'; }
  $ for out in 0 1 2 3 4 5; do
  >   for in in 0 1 2 3 4 5; do
  >     jov -r f$out.o f$in.o -o o$out$in.o 2>&1 | sed "s|^.*jov: ||"
  >     echo "$out $in: status ${PIPESTATUS[0]}, mark $(mark o$out$in.o)"
  >   done
  > done
  0 0: status 0, mark 
  0 1: status 0, mark 01
  0 2: status 0, mark 02
  0 3: status 0, mark 03
  0 4: status 0, mark 04
  0 5: status 0, mark 05
  1 0: status 0, mark 01
  1 1: status 0, mark 01
  Warning: f2.o uses -msingle-float, o12.o uses -mdouble-float
  1 2: status 0, mark 01
  Warning: o13.o uses hard float, f3.o uses soft float
  1 3: status 0, mark 01
  Warning: o14.o uses -mdouble-float, f4.o uses -mips32r2 -mfp64
  1 4: status 0, mark 01
  Warning: f5.o uses unknown floating point ABI 5
  1 5: status 0, mark 01
  2 0: status 0, mark 02
  Warning: o21.o uses -msingle-float, f1.o uses -mdouble-float
  2 1: status 0, mark 02
  2 2: status 0, mark 02
  Warning: o23.o uses hard float, f3.o uses soft float
  2 3: status 0, mark 02
  Warning: o24.o uses -msingle-float, f4.o uses -mips32r2 -mfp64
  2 4: status 0, mark 02
  Warning: f5.o uses unknown floating point ABI 5
  2 5: status 0, mark 02
  3 0: status 0, mark 03
  Warning: f1.o uses hard float, o31.o uses soft float
  3 1: status 0, mark 03
  Warning: f2.o uses hard float, o32.o uses soft float
  3 2: status 0, mark 03
  3 3: status 0, mark 03
  Warning: f4.o uses hard float, o34.o uses soft float
  3 4: status 0, mark 03
  Warning: f5.o uses unknown floating point ABI 5
  3 5: status 0, mark 03
  4 0: status 0, mark 04
  Warning: f1.o uses -mdouble-float, o41.o uses -mips32r2 -mfp64
  4 1: status 0, mark 04
  Warning: f2.o uses -msingle-float, o42.o uses -mips32r2 -mfp64
  4 2: status 0, mark 04
  Warning: o43.o uses hard float, f3.o uses soft float
  4 3: status 0, mark 04
  4 4: status 0, mark 04
  Warning: f5.o uses unknown floating point ABI 5
  4 5: status 0, mark 04
  5 0: status 0, mark 05
  Warning: o51.o uses unknown floating point ABI 5
  5 1: status 0, mark 05
  Warning: o52.o uses unknown floating point ABI 5
  5 2: status 0, mark 05
  Warning: o53.o uses unknown floating point ABI 5
  5 3: status 0, mark 05
  Warning: o54.o uses unknown floating point ABI 5
  5 4: status 0, mark 05
  5 5: status 0, mark 05

The first marked input settles the mark, whatever unmarked inputs come before it, and each later
input is judged against it.

  $ jov -r f0.o f3.o f0.o f1.o f3.o -o mixed.o 2>&1 | sed "s|^.*jov: ||"; mark mixed.o
  Warning: f1.o uses hard float, mixed.o uses soft float
  03
