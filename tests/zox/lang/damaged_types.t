A pointer type that points to itself, as damaged stabs can make one, ends every language's type
printer (whose error follows what it printed) and the lookup of a field after "." with an
error instead of going on for ever.

  $ cat > d.s <<'SOURCE'
  > 	.stabs	"d.p",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"loop:t2=*2",128,0,0,0
  > 	.stabs	"v:G2",32,0,0,0
  > 	.data
  > 	.globl	v
  > v:	.word	0
  > 	.text
  > .Ltext:
  > 	.globl	main
  > main:
  > 	.stabs	"main:F1",36,0,0,main
  > 	.stabn	68,0,3,.L1-main
  > .L1:	jr	$31
  > 	nop
  > .Lend:
  > 	.stabs	"",36,0,0,.Lend-main
  > SOURCE
  $ as -n32 -o d.o d.s && jov -e main -Ttext 0x80010000 -o d d.o
  $ for l in pascal java modula-2; do
  >   zox -nx -batch d -ex "set language $l" -ex 'ptype v' 2>&1 | grep -o 'Type nesting.*'
  > done
  Type nesting is too deep; the debugging information may be damaged.
  Type nesting is too deep; the debugging information may be damaged.
  Type nesting is too deep; the debugging information may be damaged.
  $ zox -nx -batch d -ex 'set language pascal' -ex 'print v.x' -ex 'print v^' 2>&1
  Type nesting is too deep; the debugging information may be damaged.
  Cannot access memory at address 0x0
