After an option the assembler refused, or a .set that took away what an expansion needs, every
macro still gets messages, never an internal error: here each macro row with operands of each
kind under such settings.

  $ python3 -m mips_rows macros $SUPPORT/../.. > macros.s
  $ for options in "-32 --trap" "-32 -mgp64" "-32 -mfp64" "-mabi=64 -march=r3000" "-n32 -KPIC --trap"; do
  >   for setting in "" ".set gp=64\n.set fp=64" ".set arch=r3000" ".set mips16"; do
  >     { printf "$setting\n"; cat macros.s; } > t.s
  >     as $options t.s -o t.o > messages 2>&1
  >     status=$?
  >     if [ $status -gt 1 ] || grep -q 'nternal' messages; then
  >       echo "$options, $setting: status $status"; grep -m1 -A1 'nternal' messages
  >     fi
  >   done
  > done
