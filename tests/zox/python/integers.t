Integers between Python and the program, in each ABI: an unsigned type reads as an unsigned
number whatever its top bit, a pointer, a frame's pc and a lazy string's address as the address
that print shows, a Python integer too large for a long long is an unsigned long long, and
Python's operators promote their operands as the debugger's own expressions do.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > prog.c <<'END'
  > #include <stdio.h>
  > unsigned long long big = 0xfedcba9876543210ULL;
  > short s = -1234;
  > unsigned char uc = 250;
  > int var;
  > int main(void) {
  >   printf("big=%llu s*s=%d ~uc=%d -uc=%d uc<<4=%d\n", big, s * s, ~uc, -uc, uc << 4);
  >   return 0;
  > }
  > END
  $ cat > check.py <<'END'
  > P = zox.parse_and_eval
  > for text in ["big", "(unsigned long long) -1", "(unsigned long) -1", "(unsigned char) -6"]:
  >     print(text, int(P(text)))
  > address = P("(unsigned long) &var")
  > print("(unsigned long) &var", int(address) == int(str(address)), int(address) > 0)
  > pointer = P("(int *) 0x8015f928")
  > print("(int *) 0x8015f928", hex(int(pointer)), pointer)
  > print("pc", zox.selected_frame().pc() == int(P("$pc")) == int(str(P("$pc")).split()[-2], 16))
  > print("lazy string", P("(char *) &var").lazy_string().address == int(P("&var")))
  > for number in [2**63, 2**64 - 1, 2**64, -2**63 - 1]:
  >     try:
  >         v = zox.Value(number)
  >         print(number, v, v.type)
  >     except OverflowError as e:
  >         print(number, "->", e)
  > print(P("big") == 18364758544493064720, P("big") > 2**63, P("big") < 2**63)
  > cases = [("s * s", lambda: P("s") * P("s")), ("~uc", lambda: ~P("uc")),
  >          ("-uc", lambda: -P("uc")), ("+uc", lambda: +P("uc")), ("abs(s)", lambda: abs(P("s"))),
  >          ("uc << 4", lambda: P("uc") << 4), ("s >> 2", lambda: P("s") >> 2),
  >          ("uc + s", lambda: P("uc") + P("s")), ("big + 1", lambda: P("big") + 1),
  >          ("(unsigned) 1 - 2L", lambda: P("(unsigned) 1") - 2),
  >          ("3L - (unsigned) 5", lambda: 3 - P("(unsigned) 5"))]
  > for text, compute in cases:
  >     mine, theirs = compute(), P(text.replace("abs(s)", "-s"))
  >     same = (str(mine), str(mine.type)) == (str(theirs), str(theirs.type))
  >     print(text, mine, mine.type, "as print says" if same else "but print says %s %s" % (theirs, theirs.type))
  > END
  $ for abi in 32 n32 64; do
  >   yrc -mabi=$abi -g -T sim.lds prog.c -o prog &&
  >   zox -nx -batch -ex 'file prog' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >     -ex 'source check.py' -ex continue 2>&1 | sed -n '/^Breakpoint 1, /,$p' | tail -n +3 |
  >     grep -v '^\[Inferior' > out.$abi
  > done
  $ cat out.32
  big 18364758544493064720
  (unsigned long long) -1 18446744073709551615
  (unsigned long) -1 4294967295
  (unsigned char) -6 250
  (unsigned long) &var True True
  (int *) 0x8015f928 0x8015f928 0x8015f928
  pc True
  lazy string True
  9223372036854775808 9223372036854775808 unsigned long long
  18446744073709551615 18446744073709551615 unsigned long long
  18446744073709551616 -> int too big to convert
  -9223372036854775809 -> int too big to convert
  True True False
  s * s 1522756 int as print says
  ~uc -251 int as print says
  -uc -250 int as print says
  +uc 250 int as print says
  abs(s) 1234 int as print says
  uc << 4 4000 int as print says
  s >> 2 -309 int as print says
  uc + s -984 int as print says
  big + 1 18364758544493064721 unsigned long long as print says
  (unsigned) 1 - 2L 4294967295 unsigned int as print says
  3L - (unsigned) 5 4294967294 unsigned int as print says
  big=18364758544493064720 s*s=1522756 ~uc=-251 -uc=-250 uc<<4=4000
  
  Program exited normally.

n32 gives the same answers; under n64 a long holds every unsigned int, and an unsigned long is as
wide as an unsigned long long.

  $ cmp out.32 out.n32 && diff -U0 out.32 out.64 | grep '^[-+][^-+]'
  -(unsigned long) -1 4294967295
  +(unsigned long) -1 18446744073709551615
  -big + 1 18364758544493064721 unsigned long long as print says
  -(unsigned) 1 - 2L 4294967295 unsigned int as print says
  -3L - (unsigned) 5 4294967294 unsigned int as print says
  +big + 1 18364758544493064721 unsigned long as print says
  +(unsigned) 1 - 2L -1 long as print says
  +3L - (unsigned) 5 -2 long as print says
