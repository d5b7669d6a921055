The stabs type language: octal bounds wider than a long, built-in negative type numbers, forward
references completed later, a text continued over two entries, arrays, size attributes,
functions and qualifiers. Each unit ends in the same small "main", which `unit` adds before it
assembles and links the unit.

  $ unit() {
  >   { cat; printf '%s\n' '	.text' '.Ltext:' '	.globl	main' 'main:' \
  >       '	.stabs	"main:F1",36,0,0,main' '	.stabn	68,0,3,.L1-main' '.L1:	jr	$31' '	nop' \
  >       '.Lend:' '	.stabs	"",36,0,0,.Lend-main'; } > "$1.s"
  >   as -n32 -o "$1.o" "$1.s" && jov -e main -Ttext 0x80010000 -o "$1" "$1.o"
  > }
  $ unit t2 <<'SOURCE'
  > 	.stabs	"t.c",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"wide:t2=r2;01000000000000000000000;0777777777777777777777;",128,0,0,0
  > 	.stabs	"uwide:t3=r3;0;01777777777777777777777;",128,0,0,0
  > 	.stabs	"plain:t4=-9",128,0,0,0
  > 	.stabs	"fwd:t5=*6=xsnode:",128,0,0,0
  > 	.stabs	"node:T6=s8next:5,0,32;\\",128,0,0,0
  > 	.stabs	"value:1,32,32;;",128,0,0,0
  > 	.stabs	"vec:t7=ar1;0;9;1",128,0,0,0
  > 	.stabs	"small:t8=@s16;r8;0;65535;",128,0,0,0
  > 	.stabs	"fn:t9=f1",128,0,0,0
  > 	.stabs	"cint:t10=k1",128,0,0,0
  > SOURCE
  $ zox -nx -batch t2 -ex 'set complaints 10' -ex 'print sizeof(wide)' -ex 'print sizeof(uwide)' \
  >   -ex 'print (uwide) -1 > 0' -ex 'whatis plain' -ex 'ptype fwd' -ex 'ptype vec' \
  >   -ex 'print sizeof(vec)' -ex 'print sizeof(small)' -ex 'ptype fn' -ex 'ptype cint' 2>&1
  $1 = 8
  $2 = 8
  $3 = 1
  type = unsigned
  type = struct node {
      struct node *next;
      int value;
  } *
  type = int [10]
  $4 = 40
  $5 = 2
  type = int ()
  type = const int

A header file's types are numbered once: a later unit that leaves the header out (N_EXCL) uses
them by their numbers, and reading it reads the unit that has them first.  The assembler gives
the N_BINCL the checksum of the header's stabs, 1479, which the N_EXCL repeats.

  $ cat > hdr.s <<'SOURCE'
  > 	.text
  > .Ltext:
  > 	.stabs	"a.c",100,0,0,.Ltext
  > 	.stabs	"int:t(0,1)=r(0,1);-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"h.h",130,0,0,1234
  > 	.stabs	"pt:T(1,1)=s4x:(0,1),0,32;;",128,0,0,0
  > 	.stabs	"",162,0,0,0
  > 	.globl	fa
  > fa:
  > 	.stabs	"fa:F(0,1)",36,0,0,fa
  > 	.stabn	68,0,2,.La-fa
  > .La:	jr	$31
  > 	nop
  > .Lfa_end:
  > 	.stabs	"",36,0,0,.Lfa_end-fa
  > 	.stabs	"",100,0,0,.Lb
  > .Lb:
  > 	.stabs	"b.c",100,0,0,.Lb
  > 	.stabs	"int:t(0,1)=r(0,1);-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"h.h",194,0,0,1479
  > 	.stabs	"gv:G(1,1)",32,0,0,0
  > 	.globl	fb
  > fb:
  > 	.stabs	"fb:F(0,1)",36,0,0,fb
  > 	.stabn	68,0,5,.Lc-fb
  > .Lc:	jr	$31
  > 	nop
  > .Lfb_end:
  > 	.stabs	"",36,0,0,.Lfb_end-fb
  > 	.data
  > 	.globl	gv
  > gv:	.word	7
  > SOURCE
  $ as -n32 -o hdr.o hdr.s
  $ jov -e fa -Ttext 0x80010000 -o hdr hdr.o
  $ zox -nx -batch hdr -ex 'set verbose on' -ex 'ptype gv' -ex 'print sizeof(gv)' 2>&1
  Reading in symbols for b.c... and a.c...done.
  type = struct pt {
      int x;
  }
  $1 = 4

Types that cannot be read are complaints and read as "<unknown type>": a header file number the
unit never opened, a negative type number beyond the built-in ones, an unknown descriptor, a
cross reference of an unknown kind (taken as a structure), and a structure defined twice (the
first definition stays).  A cross reference to a structure defined later in the unit becomes
that structure when the unit ends.

  $ unit bad <<'SOURCE'
  > 	.stabs	"bad.c",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"far:t2=(5,3)",128,0,0,0
  > 	.stabs	"odd:t3=-35",128,0,0,0
  > 	.stabs	"junk:t4=Q",128,0,0,0
  > 	.stabs	"what:t5=*6=xqthing:",128,0,0,0
  > 	.stabs	"fp:t9=*10=xsfoo:",128,0,0,0
  > 	.stabs	"foo:T11=s4a:1,0,32;;",128,0,0,0
  > 	.stabs	"twice:T7=s4a:1,0,32;;",128,0,0,0
  > 	.stabs	"twice:T7=s4b:1,0,32;;",128,0,0,0
  > SOURCE
  $ zox -nx -batch -ex 'set complaints 5' -ex 'file bad' -ex 'ptype far' -ex 'ptype odd' \
  >   -ex 'ptype junk' -ex 'ptype what' -ex 'ptype struct twice' -ex 'ptype fp' 2>&1
  During symbol reading, Invalid symbol data: type number (5,3) out of range at symtab pos 2..
  During symbol reading, Unknown builtin type -35.
  During symbol reading, couldn't parse type; debugger out of date?.
  During symbol reading, Unrecognized cross-reference type `q'.
  During symbol reading, struct/union type gets multiply defined: struct twice.
  type = <unknown type>
  type = <unknown type>
  type = <unknown type>
  type = struct thing {
      <incomplete type>
  } *
  type = struct twice {
      int a;
  }
  type = struct foo {
      int a;
  } *

Method types: the class, the return type and the arguments (the first is the object's own
pointer); a trailing void ends a fixed list, anything else leaves it open. A method type
without arguments, and a stub whose ';' is missing, are read with complaints.

  $ unit methods <<'SOURCE'
  > 	.stabs	"t.cc",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"void:t2=2",128,0,0,0
  > 	.stabs	"box:T3=s4v:1,0,32;;",128,0,0,0
  > 	.stabs	"fixed:t4=*5=#3,1,1,2;",128,0,0,0
  > 	.stabs	"open:t6=*7=#3,1,1,1;",128,0,0,0
  > 	.stabs	"empty:t8=*9=#3,1;",128,0,0,0
  > 	.stabs	"stub:t10=*11=##1;",128,0,0,0
  > 	.stabs	"bad:t12=*13=##1",128,0,0,0
  > SOURCE
  $ zox -nx -batch methods -ex 'set complaints 10' -ex 'ptype fixed' -ex 'ptype open' \
  >   -ex 'ptype empty' -ex 'whatis stub' 2>&1
  During symbol reading, Invalid (empty) method arguments.
  During symbol reading, invalid (minimal) member type data format at symtab pos 8..
  During symbol reading, stub type has NULL name.
  type = int (*)(int)
  type = int (*)(int, int, ...)
  type = int (*)(void)
  type = 
  int (*)(void)

Prototyped function types list their argument types up to '#'; a lone void means none, and a
list that does not end in '#' is kept with a complaint.

  $ unit prototyped <<'SOURCE'
  > 	.stabs	"t.c",100,0,0,.Ltext
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"void:t2=2",128,0,0,0
  > 	.stabs	"char:t3=r3;0;255;",128,0,0,0
  > 	.stabs	"two:t4=g(0,1)(0,1)(0,3)#",128,0,0,0
  > 	.stabs	"none:t5=g(0,1)(0,2)#",128,0,0,0
  > 	.stabs	"open:t6=g(0,1)(0,3)",128,0,0,0
  > SOURCE
  $ zox -nx -batch prototyped -ex 'set complaints 10' -ex 'ptype two' -ex 'ptype none' \
  >   -ex 'ptype open' 2>&1
  During symbol reading, Prototyped function type didn't end arguments with `#':
  g(0,1)(0,3).
  type = int (int, char)
  type = int (void)
  type = int (char)
