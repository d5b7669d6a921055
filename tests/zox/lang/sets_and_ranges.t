Sets, long sets, subranges, booleans and enumerations, which no C compiler writes, come here
from stabs written by hand.  Modula-2 prints a set as runs of members in braces and joins the
unnamed set fields of a record into one long set; Pascal prints a set in brackets.

  $ stabs-program u <<'SOURCE'
  > 	.stabs	"m.mod",100,0,0,.Ltext
  > 	.stabs	"INTEGER:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"CHAR:t2=-20",128,0,0,0
  > 	.stabs	"BOOLEAN:t3=-16",128,0,0,0
  > 	.stabs	"small:t4=@s8;S5=r1;0;7;",128,0,0,0
  > 	.stabs	"big:t6=s8:7=@s32;S8=r1;0;31;,0,32;:9=@s32;S10=r1;32;63;,32,32;;",128,0,0,0
  > 	.stabs	"colour:T11=eRED:0,GREEN:1,BLUE:5,;",128,0,0,0
  > 	.stabs	"one:t12=r1;3;3;",128,0,0,0
  > 	.stabs	"vec:t14=ar1;0;9;1",128,0,0,0
  > 	.stabs	"ptr:t15=*1",128,0,0,0
  > 	.stabs	"proc:t16=f1",128,0,0,0
  > 	.stabs	"s:G4",32,0,0,0
  > 	.stabs	"e:G4",32,0,0,0
  > 	.stabs	"p:G4",32,0,0,0
  > 	.stabs	"l:G6",32,0,0,0
  > 	.stabs	"c:G2",32,0,0,0
  > 	.stabs	"b:G3",32,0,0,0
  > 	.stabs	"t:G3",32,0,0,0
  > 	.stabs	"k:G11",32,0,0,0
  > 	.stabs	"o:G12",32,0,0,0
  > 	.data
  > 	.globl	s, e, p, l, c, b, t, k, o
  > s:	.byte	0x74
  > e:	.byte	0
  > p:	.byte	0x18
  > 	.align	2
  > l:	.word	1, 0x80000000
  > c:	.byte	65
  > 	.align	2
  > b:	.word	1
  > t:	.word	2
  > k:	.word	5
  > o:	.word	3
  > SOURCE

The set holds 1, 2, 3 and 5 (the first element in the byte's top bit, as the target numbers
bits); the long set holds 31 and 32, one in each of its fields.  A subrange whose bounds are
equal prints like any other, and an enumeration not spelled out is named by its tag.

  $ zox -nx -batch u -ex 'set language modula-2' -ex 'print s' -ex 'print e' -ex 'print p' \
  >   -ex 'print l' -ex 'print c' -ex 'print b' -ex 'print t' -ex 'print k' -ex 'print o' \
  >   -ex 'ptype small' -ex 'ptype big' -ex 'whatis l' -ex 'ptype one' \
  >   -ex 'ptype vec' -ex 'ptype ptr' -ex 'ptype proc' -ex 'whatis s' -ex 'whatis k' \
  >   -ex 'ptype k' 2>&1
  $1 = {1..3, 5}
  $2 = {}
  $3 = {3..4}
  $4 = {31..32}
  $5 = 65 'A'
  $6 = TRUE
  $7 = TRUE (2)
  $8 = BLUE
  $9 = 3
  type = SET [0..7]
  type = big = SET OF [0..63]
  type = big = SET OF [0..63]
  type = [3..3]
  type = ARRAY [0..9] OF INTEGER
  type = POINTER TO INTEGER
  type = PROCEDURE  () : INTEGER
  type = SET [0..7]
  type = colour
  type = (RED, GREEN, BLUE = 5)

  $ zox -nx -batch u -ex 'set language pascal' -ex 'print s' -ex 'print e' -ex 'print b' \
  >   -ex 'print t' -ex 'print k' -ex 'ptype small' -ex 'ptype one' -ex 'ptype vec' \
  >   -ex 'ptype ptr' -ex 'ptype k' 2>&1
  $1 = [1..3, 5]
  $2 = []
  $3 = true
  $4 = true (2)
  $5 = BLUE
  type = set of 0..7
  type = 3..3
  type = array [0..9] of INTEGER
  type = ^INTEGER
  type = colour  = (RED, GREEN, BLUE := 5)
