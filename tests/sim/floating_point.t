Floating-point instructions round in the control register's mode, convert what no integer holds
to the largest integer, sign an exact zero sum by the mode, and give the default NaN for any NaN
result. Each line gives the mode, the instruction and its operands in f2, f4 and f6; the result,
from f8, follows with the causes raised.

  $ . $TESTDIR/fp_cases.sh

Every operation rounds in the mode: 2^-60 is far below the last place of 1.0, yet decides which
way a directed mode rounds.

  $ fp_cases -n32 -mips64 <<'END'
  > 0 add.d $f8,$f2,$f4 3ff0000000000000 3c30000000000000
  > 2 add.d $f8,$f2,$f4 3ff0000000000000 3c30000000000000
  > 3 sub.d $f8,$f2,$f4 bff0000000000000 3c30000000000000
  > 1 sub.d $f8,$f2,$f4 3ff0000000000000 3c30000000000000
  > 2 add.s $f8,$f2,$f4 3f800000 2b800000
  > 0 mul.d $f8,$f2,$f4 3ff0000000000001 3ff0000000000001
  > 2 mul.d $f8,$f2,$f4 3ff0000000000001 3ff0000000000001
  > 2 div.d $f8,$f2,$f4 3ff0000000000000 4008000000000000
  > 3 div.s $f8,$f2,$f4 bf800000 40400000
  > 1 sqrt.d $f8,$f2 4000000000000000
  > 2 madd.d $f8,$f6,$f2,$f4 3ff0000000000000 3ff0000000000000 3c30000000000000
  > 3 msub.d $f8,$f6,$f2,$f4 3ff0000000000000 3ff0000000000000 3c30000000000000
  > 2 nmsub.s $f8,$f6,$f2,$f4 3f800000 3f800000 2b800000
  > END
  add.d $f8,$f2,$f4 3ff0000000000000 I
  add.d $f8,$f2,$f4 3ff0000000000001 I
  sub.d $f8,$f2,$f4 bff0000000000001 I
  sub.d $f8,$f2,$f4 3fefffffffffffff I
  add.s $f8,$f2,$f4 3f800001 I
  mul.d $f8,$f2,$f4 3ff0000000000002 I
  mul.d $f8,$f2,$f4 3ff0000000000003 I
  div.d $f8,$f2,$f4 3fd5555555555556 I
  div.s $f8,$f2,$f4 beaaaaab I
  sqrt.d $f8,$f2 3ff6a09e667f3bcc I
  madd.d $f8,$f6,$f2,$f4 3ff0000000000001 I
  msub.d $f8,$f6,$f2,$f4 3fefffffffffffff I
  nmsub.s $f8,$f6,$f2,$f4 bf800000 I

The negative multiply-adds negate the rounded sum: rounding down, -(1 + 2^-60) is -1.

  $ fp_cases -n32 -mips64 <<'END'
  > 3 nmadd.d $f8,$f6,$f2,$f4 3ff0000000000000 3ff0000000000000 3c30000000000000
  > END
  nmadd.d $f8,$f6,$f2,$f4 bff0000000000000 I

An exact zero sum of opposite signs is -0 when rounding down and +0 otherwise; x + x keeps the
sign of x.

  $ fp_cases -n32 -mips64 <<'END'
  > 3 sub.d $f8,$f2,$f2 3ff0000000000000
  > 0 sub.d $f8,$f2,$f2 3ff0000000000000
  > 2 sub.d $f8,$f2,$f2 3ff0000000000000
  > 3 add.d $f8,$f2,$f4 3ff0000000000000 bff0000000000000
  > 3 sub.s $f8,$f2,$f4 3f800000 3f800000
  > 3 add.d $f8,$f2,$f4 0000000000000000 8000000000000000
  > 1 add.d $f8,$f2,$f4 0000000000000000 8000000000000000
  > 3 add.d $f8,$f2,$f4 0000000000000000 0000000000000000
  > 0 add.d $f8,$f2,$f4 8000000000000000 8000000000000000
  > 3 madd.d $f8,$f6,$f2,$f4 3ff0000000000000 3ff0000000000000 bff0000000000000
  > 3 nmadd.d $f8,$f6,$f2,$f4 3ff0000000000000 3ff0000000000000 bff0000000000000
  > 0 nmsub.d $f8,$f6,$f2,$f4 3ff0000000000000 3ff0000000000000 3ff0000000000000
  > END
  sub.d $f8,$f2,$f2 8000000000000000
  sub.d $f8,$f2,$f2 0
  sub.d $f8,$f2,$f2 0
  add.d $f8,$f2,$f4 8000000000000000
  sub.s $f8,$f2,$f4 80000000
  add.d $f8,$f2,$f4 8000000000000000
  add.d $f8,$f2,$f4 0
  add.d $f8,$f2,$f4 0
  add.d $f8,$f2,$f4 8000000000000000
  madd.d $f8,$f6,$f2,$f4 8000000000000000
  nmadd.d $f8,$f6,$f2,$f4 0
  nmsub.d $f8,$f6,$f2,$f4 8000000000000000

A result is tiny, and underflows when inexact, if rounding it to the format's precision as
though the exponent had no lower bound leaves it below the normal range, even where rounding it
to a denormal carries it up to the smallest normal number. Rounding up to 2^-126 at full
precision is not tiny.

  $ fp_cases -n32 -mips64 <<'END'
  > 0 mul.s $f8,$f2,$f4 3fffffff 00400000
  > 0 cvt.s.d $f8,$f2 380fffffe0000000
  > 2 cvt.s.d $f8,$f2 380fffffd0000000
  > 3 cvt.s.d $f8,$f2 b80fffffd0000000
  > 0 mul.d $f8,$f2,$f4 3fffffffffffffff 0008000000000000
  > 0 cvt.s.d $f8,$f2 380ffffff0000000
  > 2 cvt.s.d $f8,$f2 380fffffe0000001
  > 1 cvt.s.d $f8,$f2 380fffffd0000000
  > END
  mul.s $f8,$f2,$f4 800000 I U
  cvt.s.d $f8,$f2 800000 I U
  cvt.s.d $f8,$f2 800000 I U
  cvt.s.d $f8,$f2 80800000 I U
  mul.d $f8,$f2,$f4 10000000000000 I U
  cvt.s.d $f8,$f2 800000 I
  cvt.s.d $f8,$f2 800000 I
  cvt.s.d $f8,$f2 7fffff I U

With the underflow exception enabled, a tiny result traps even when it is exact: 2^-148 / 2.

  $ echo '0x100 mul.s $f8,$f2,$f4 00000002 3f000000' | fp_cases 2>&1
  simrun: stopped with SIGFPE at 0x8002001c
  $ echo '0x100 mul.s $f8,$f2,$f4 00800000 3f800000' | fp_cases 2>&1
  mul.s $f8,$f2,$f4 800000

A NaN, an infinity or a value out of range converts to the largest integer, 2^31-1 or 2^63-1,
with the invalid cause. The most negative integer itself converts exactly, and -2^31 - 0.5
rounds to it but not down.

  $ fp_cases -n32 -mips64 <<'END'
  > 0 cvt.w.d $f8,$f2 7ff0000000000001
  > 0 cvt.w.d $f8,$f2 fff0000000000000
  > 0 cvt.w.s $f8,$f2 4f000000
  > 0 cvt.w.d $f8,$f2 c1e0000000000000
  > 0 round.w.d $f8,$f2 c1e0000000100000
  > 0 floor.w.d $f8,$f2 c1e0000000100000
  > 0 ceil.w.s $f8,$f2 ffc00000
  > 0 trunc.l.d $f8,$f2 43e0000000000000
  > 0 ceil.l.d $f8,$f2 c3e0000000000001
  > 0 cvt.l.s $f8,$f2 ff800000
  > 0 floor.l.d $f8,$f2 fff0000000000001
  > 0 cvt.l.d $f8,$f2 c3e0000000000000
  > END
  cvt.w.d $f8,$f2 7fffffff V
  cvt.w.d $f8,$f2 7fffffff V
  cvt.w.s $f8,$f2 7fffffff V
  cvt.w.d $f8,$f2 80000000
  round.w.d $f8,$f2 80000000 I
  floor.w.d $f8,$f2 7fffffff V
  ceil.w.s $f8,$f2 7fffffff V
  trunc.l.d $f8,$f2 7fffffffffffffff V
  ceil.l.d $f8,$f2 7fffffffffffffff V
  cvt.l.s $f8,$f2 7fffffffffffffff V
  floor.l.d $f8,$f2 7fffffffffffffff V
  cvt.l.d $f8,$f2 8000000000000000

With the invalid exception enabled, the conversion traps instead; it is the eighth word, after
li, ctc1, three words of dli, dmtc1 and a nop.

  $ echo 'V cvt.w.d $f8,$f2 7ff0000000000001' | fp_cases 2>&1
  simrun: stopped with SIGFPE at 0x8002001c

A signalling NaN operand (top fraction bit set) is invalid. Any NaN result is the default NaN,
0x7ff7ffffffffffff or 0x7fbfffff, whatever the operands' payloads and signs; only the negative
multiply-adds then flip its sign, as they do that of any result. A multiply-add still raises what
its rounded product raises, here inexact and underflow, before it meets a signalling NaN.

  $ fp_cases -n32 -mips64 <<'END'
  > 0 mul.d $f8,$f2,$f4 ffffffffffffffff 3ff0000000000000
  > 0 add.s $f8,$f2,$f4 3f800000 ffc00001
  > 0 add.d $f8,$f2,$f4 fff0000000000001 3ff0000000000000
  > 0 sub.d $f8,$f2,$f4 3ff0000000000000 fff0000000000002
  > 0 mul.d $f8,$f2,$f4 7ff8000000000001 fff0000000000002
  > 0 div.d $f8,$f2,$f4 fff0000000000001 0000000000000000
  > 0 mul.d $f8,$f2,$f4 fff0000000000000 0000000000000000
  > 0 sqrt.d $f8,$f2 fff0000000000001
  > 0 sqrt.d $f8,$f2 bff0000000000000
  > 0 recip.d $f8,$f2 fff8000000000001
  > 0 madd.d $f8,$f6,$f2,$f4 fff0000000000001 7ff0000000000002 7ff0000000000003
  > 0 madd.d $f8,$f6,$f2,$f4 7ff0000000000000 0000000000000000 fff0000000000003
  > 0 madd.d $f8,$f6,$f2,$f4 84d195d8ffa8a08a 1576916b49876f93 fff96e97e3ef9f96
  > 0 nmadd.d $f8,$f6,$f2,$f4 ffffffffffffffff 3ff0000000000000 3ff0000000000000
  > 0 nmadd.d $f8,$f6,$f2,$f4 fff0000000000001 3ff0000000000000 3ff0000000000000
  > 0 nmsub.s $f8,$f6,$f2,$f4 3f800000 3f800000 ff800001
  > 0 cvt.s.d $f8,$f2 fff0000000000001
  > 0 cvt.d.s $f8,$f2 ffc00001
  > END
  mul.d $f8,$f2,$f4 7ff7ffffffffffff V
  add.s $f8,$f2,$f4 7fbfffff V
  add.d $f8,$f2,$f4 7ff7ffffffffffff
  sub.d $f8,$f2,$f4 7ff7ffffffffffff
  mul.d $f8,$f2,$f4 7ff7ffffffffffff V
  div.d $f8,$f2,$f4 7ff7ffffffffffff
  mul.d $f8,$f2,$f4 7ff7ffffffffffff V
  sqrt.d $f8,$f2 7ff7ffffffffffff
  sqrt.d $f8,$f2 7ff7ffffffffffff V
  recip.d $f8,$f2 7ff7ffffffffffff V
  madd.d $f8,$f6,$f2,$f4 7ff7ffffffffffff
  madd.d $f8,$f6,$f2,$f4 7ff7ffffffffffff V
  madd.d $f8,$f6,$f2,$f4 7ff7ffffffffffff I U V
  nmadd.d $f8,$f6,$f2,$f4 fff7ffffffffffff V
  nmadd.d $f8,$f6,$f2,$f4 fff7ffffffffffff
  nmsub.s $f8,$f6,$f2,$f4 ffbfffff
  cvt.s.d $f8,$f2 7fbfffff
  cvt.d.s $f8,$f2 7ff7ffffffffffff V

A conditional move copies bits, those of each half of a paired single too, so a quiet NaN keeps
its payload. Condition code 0 is bit 23 of the control register and code 1 bit 25.

  $ fp_cases -n32 -mips64 <<'END'
  > 0x00800000 movf.ps $f8,$f2,$fcc0 7f8000017f800002
  > 0x02800000 movt.ps $f8,$f2,$fcc0 7f8000037f800004
  > END
  movf.ps $f8,$f2,$fcc0 7f80000100000000
  movt.ps $f8,$f2,$fcc0 7f8000037f800004

Negation and absolute value are arithmetic: a signalling NaN is invalid and gives the default
NaN. A quiet NaN gives the default NaN too, but with a sign: its own under negation, which leaves
a NaN's sign alone, and plus under the absolute value.

  $ fp_cases <<'END'
  > 0 neg.d $f8,$f2 fff8000000000001
  > 0 abs.s $f8,$f2 ffc00000
  > 0 neg.d $f8,$f2 fff0000000000001
  > 0 neg.s $f8,$f2 7f800001
  > 0 abs.d $f8,$f2 fff0000000000001
  > END
  neg.d $f8,$f2 7ff7ffffffffffff V
  abs.s $f8,$f2 7fbfffff V
  neg.d $f8,$f2 fff7ffffffffffff
  neg.s $f8,$f2 7fbfffff
  abs.d $f8,$f2 7ff7ffffffffffff
