The compiler gives DWARF 2, 3 and 4, as asked.  Versions 2 and 3 cannot say that a location
computes a value, so such locations are left empty there; DWARF 4 can, and keeps them: here the
value of `k` after `k = 7`, and the parameter's value at entry.

  $ cat > c.c <<'END'
  > extern void use(int);
  > int g;
  > void f(int a) { int k = a * 4 + 1; use(k); use(0); k = 7; use(k); }
  > END
  $ for version in 2 3 4; do
  >   yrc -gdwarf-$version -O2 -S c.c -o c$version.s && yrc -c c$version.s -o c$version.o &&
  >   echo "$version: $(grep -o '^	.2byte	[0-9]* *# DWARF version number' c$version.s | tr -s ' \t' ' ')," \
  >     $(grep -c 'byte.*# DW_OP_\(stack_value\|GNU_entry_value\|entry_value\)' c$version.s) computed
  > done
  2:  .2byte 2 # DWARF version number, 0 computed
  3:  .2byte 3 # DWARF version number, 0 computed
  4:  .2byte 4 # DWARF version number, 3 computed
  $ grep -A2 'DW_OP_consts' c4.s | tr -s ' \t' ' '
   .byte 17 # DW_OP_consts
   .byte 7 # 7
   .byte 159 # DW_OP_stack_value

Any other version is refused, never replaced by one of these.

  $ for version in 1 5 6 x ''; do yrc -gdwarf-$version -c c.c; echo "status $?"; done
  tovic: error: '-gdwarf-1': only DWARF versions 2, 3 and 4 are supported
  status 1
  tovic: error: '-gdwarf-5': only DWARF versions 2, 3 and 4 are supported
  status 1
  tovic: error: '-gdwarf-6': only DWARF versions 2, 3 and 4 are supported
  status 1
  tovic: error: '-gdwarf-x': only DWARF versions 2, 3 and 4 are supported
  status 1
  tovic: error: '-gdwarf-': only DWARF versions 2, 3 and 4 are supported
  status 1
  $ ls *.o
  c2.o
  c3.o
  c4.o
