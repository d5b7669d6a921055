A pointer type that points to itself, as damaged stabs can make one, ends every language's type
printer (whose error follows what it printed) and the lookup of a field after "." with an
error instead of going on for ever.

  $ stabs-program d <<'SOURCE'
  > 	.stabs	"d.p",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"loop:t2=*2",128,0,0,0
  > 	.stabs	"v:G2",32,0,0,0
  > 	.data
  > 	.globl	v
  > v:	.word	0
  > SOURCE
  $ for l in pascal java modula-2; do
  >   zox -nx -batch d -ex "set language $l" -ex 'ptype v' 2>&1 | grep -o 'Type nesting.*'
  > done
  Type nesting is too deep; the debugging information may be damaged.
  Type nesting is too deep; the debugging information may be damaged.
  Type nesting is too deep; the debugging information may be damaged.
  $ zox -nx -batch d -ex 'set language pascal' -ex 'print v.x' -ex 'print v^' 2>&1
  Type nesting is too deep; the debugging information may be damaged.
  Cannot access memory at address 0x0
