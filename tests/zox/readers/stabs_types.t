The stabs type language: octal bounds wider than a long, built-in negative type numbers, forward
references completed later, a text continued over two entries, arrays, size attributes,
functions and qualifiers. `unit NAME FILE` assembles and links the stabs it reads after the
unit's N_SO and its type 1, int, and before the same small "main"; `show NAME COMMAND...` runs
the commands on the program with complaints shown.

  $ unit() {
  >   { printf '\t.stabs\t"%s",100,0,0,.Ltext\n' "$2"
  >     printf '\t.stabs\t"%s",128,0,0,0\n' 'int:t1=r1;-2147483648;2147483647;'
  >     cat; } | stabs-program "$1"
  > }
  $ show() {
  >   local program=$1 commands=()
  >   shift
  >   for command; do commands+=(-ex "$command"); done
  >   zox -nx -batch -ex 'set complaints 10' -ex "file $program" "${commands[@]}" 2>&1
  > }
  $ unit t2 t.c <<'SOURCE'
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
  $ show t2 'print sizeof(wide)' 'print sizeof(uwide)' 'print (uwide) -1 > 0' 'whatis plain' \
  >   'ptype fwd' 'ptype vec' 'print sizeof(vec)' 'print sizeof(small)' 'ptype fn' 'ptype cint'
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

A pointer to a member names its class and the member's type; a type nested thousands deep is
read no deeper than a limit, as an error type, and the next entry is read as usual.

  $ python3 -c 'print("\t.stabs\t\"deep:t5=" + "*" * 5000 + "1\",128,0,0,0")' > deep.txt
  $ unit members t.cc <<SOURCE
  > 	.stabs	"k:Tt2=s4v:1,0,32;;",128,0,0,0
  > 	.stabs	"mp:t3=@2,1",128,0,0,0
  > $(cat deep.txt)
  > 	.stabs	"after:t6=*1",128,0,0,0
  > SOURCE
  $ show members 'ptype mp' 'print sizeof(deep)' 'ptype after'
  During symbol reading, couldn't parse type; debugger out of date?.
  type = int k::*
  $1 = 4
  type = int *
  $ show members 'whatis deep' | grep -o 'unknown type'
  unknown type

A qualified type can be named before it is defined: the record the early reference holds becomes
the const variant.  A size attribute over a qualified type, and a number defined again as a
qualified type or as a range, keep the reading going.

  $ unit qualified t.c <<'SOURCE'
  > 	.stabs	"p:t5=*6",128,0,0,0
  > 	.stabs	"c:t6=k1",128,0,0,0
  > 	.stabs	"v:t7=B6",128,0,0,0
  > 	.stabs	"sized:t8=@s8;k1",128,0,0,0
  > 	.stabs	"again:t6=r1;0;7;",128,0,0,0
  > 	.stabs	"self:t9=k1=k1",128,0,0,0
  > SOURCE
  $ show qualified 'ptype p' 'ptype c' 'ptype v' 'print sizeof(sized)' 'whatis self' 'print 1'
  type = const int *
  type = const int
  type = const volatile int
  $1 = 1
  type = const int
  $2 = 1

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
  $ show hdr 'set verbose on' 'ptype gv' 'print sizeof(gv)'
  Reading in symbols for b.c... and a.c...done.
  type = struct pt {
      int x;
  }
  $1 = 4

Types that cannot be read are complaints and read as "<unknown type>": a header file number the unit
never opened, a negative type number beyond the built-in ones, an unknown descriptor, a cross
reference of an unknown kind (taken as a structure), a structure defined twice (the first definition
stays), and an entry of a type this reader does not know, both when the file is scanned and when the
unit is read.  A cross reference to a structure defined later in the unit becomes that structure
when the unit ends.

  $ unit bad bad.c <<'SOURCE'
  > 	.stabs	"far:t2=(5,3)",128,0,0,0
  > 	.stabs	"odd:t3=-35",128,0,0,0
  > 	.stabs	"junk:t4=Q",128,0,0,0
  > 	.stabs	"what:t5=*6=xqthing:",128,0,0,0
  > 	.stabs	"fp:t9=*10=xsfoo:",128,0,0,0
  > 	.stabs	"foo:T11=s4a:1,0,32;;",128,0,0,0
  > 	.stabs	"twice:T7=s4a:1,0,32;;",128,0,0,0
  > 	.stabs	"twice:T7=s4b:1,0,32;;",128,0,0,0
  > 	.stabn	46,0,0,0
  > SOURCE
  $ show bad 'ptype far' 'ptype odd' 'ptype junk' 'ptype what' 'ptype struct twice' 'ptype fp'
  During symbol reading...unknown symbol type 0x2e...
  During symbol reading, Invalid symbol data: type number (5,3) out of range at symtab pos 2..
  During symbol reading, Unknown builtin type -35.
  During symbol reading, couldn't parse type; debugger out of date?.
  During symbol reading, Unrecognized cross-reference type `q'.
  During symbol reading, struct/union type gets multiply defined: struct twice.
  During symbol reading, unknown symbol type 0x2e.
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

A text that ends at its colon, or a constant that ends at its '=', is read as far as it goes: the
next entry, here one continued over two, is read whole.  A continuation that has no text (the
line entry after "tail") ends the type there.

  $ unit ends e.c <<'SOURCE'
  > 	.stabs	"bare:",128,0,0,0
  > 	.stabs	"node:T2=s8next:1,0,32;\\",128,0,0,0
  > 	.stabs	"value:1,32,32;;",128,0,0,0
  > 	.stabs	"k:c=",128,0,0,0
  > 	.stabs	"node2:T3=s8next:1,0,32;\\",128,0,0,0
  > 	.stabs	"value:1,32,32;;",128,0,0,0
  > 	.stabs	"tail:T4=s8next:1,0,32;\\",128,0,0,0
  > 	.stabn	68,0,9,0
  > SOURCE
  $ show ends 'ptype struct node' 'ptype struct node2' 'print sizeof(int)' | grep -v '^During'
  type = struct node {
      int next;
      int value;
  }
  type = struct node2 {
      int next;
      int value;
  }
  $1 = 4

Method types: the class, the return type and the arguments (the first is the object's own
pointer); a trailing void ends a fixed list, anything else leaves it open. A method type
without arguments, and a stub whose ';' is missing, are read with complaints.

  $ unit methods t.cc <<'SOURCE'
  > 	.stabs	"void:t2=2",128,0,0,0
  > 	.stabs	"box:T3=s4v:1,0,32;;",128,0,0,0
  > 	.stabs	"fixed:t4=*5=#3,1,1,2;",128,0,0,0
  > 	.stabs	"open:t6=*7=#3,1,1,1;",128,0,0,0
  > 	.stabs	"empty:t8=*9=#3,1;",128,0,0,0
  > 	.stabs	"stub:t10=*11=##1;",128,0,0,0
  > 	.stabs	"bad:t12=*13=##1",128,0,0,0
  > SOURCE
  $ show methods 'ptype fixed' 'ptype open' 'ptype empty' 'whatis stub'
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

  $ unit prototyped t.c <<'SOURCE'
  > 	.stabs	"void:t2=2",128,0,0,0
  > 	.stabs	"char:t3=r3;0;255;",128,0,0,0
  > 	.stabs	"two:t4=g(0,1)(0,1)(0,3)#",128,0,0,0
  > 	.stabs	"none:t5=g(0,1)(0,2)#",128,0,0,0
  > 	.stabs	"open:t6=g(0,1)(0,3)",128,0,0,0
  > SOURCE
  $ show prototyped 'ptype two' 'ptype none' 'ptype open'
  During symbol reading, Prototyped function type didn't end arguments with `#':
  g(0,1)(0,3).
  type = int (int, char)
  type = int (void)
  type = int (char)

Member functions are grouped by name. Destructors that share a name with constructors get a
group "~box" of their own, the copies named "__base_ctor " are dropped, an operator's code of
the older mangling ("__pl", or "op$" and "mi") gives its spelling, and a name of the newer
mangling comes from the physical name, with a complaint when that cannot be read.

  $ unit groups t.cc <<'SOURCE'
  > 	.stabs	"void:t2=2",128,0,0,0
  > 	.stabs	"box:Tt3=s4v:1,0,32;box::4=#3,2,5=*3,2;:__3box;2A.6=#3,2,5,2;:_._3box;2A.;\\",128,0,0,0
  > 	.stabs	"__base_ctor ::4:__3boxi;2A.;__pl::7=#3,3,5,3,2;:__pl__3boxR3box;2A.;\\",128,0,0,0
  > 	.stabs	"op$::mi.7:__mi__3boxR3box;2A.;get::8=#3,1,5,2;:_ZN3box3getEv;2A.;\\",128,0,0,0
  > 	.stabs	"bad::8:_Zjunk;2A.;;",128,0,0,0
  > 	.stabs	"b:G3",32,0,0,0
  > SOURCE
  $ show groups 'ptype struct box'
  During symbol reading, Method has bad physname _Zjunk
  .
  type = class box {
    public:
      int v;
  
      ~box(void);
      box(void);
      box operator+(box &);
      box operator-(box &);
      int get();
      int bad(void);
  }
  $ show groups 'maint print type box' | grep "^  .[0-9]. name '" | sed 's/ (0x[0-9a-f]*)//'
    [0] name '~box' length 1
    [1] name 'box' length 1
    [2] name 'operator+' length 1
    [3] name 'operator-' length 1
    [4] name 'get' length 1
    [5] name 'bad' length 1

Classes: a base class, the virtual-table pointer that the tilde part names, a bit field, a
member whose 32 bits are not a bit field, and an optimised-out one at position 0 with no size. An
unknown visibility on a base is a complaint and leaves it public.

  $ unit classes t.cc <<'SOURCE'
  > 	.stabs	"base:Tt3=s4b:1,0,32;;",128,0,0,0
  > 	.stabs	"derived:Tt4=s20!1,020,3;_vptr$derived:5=*1,32,32;flag:1,64,3;whole:1,96,32;gone:1,0,0;;~%4;",128,0,0,0
  > 	.stabs	"odd:Tt6=s8!1,050,3;v:1,32,32;;",128,0,0,0
  > 	.stabs	"d:G4",32,0,0,0
  > SOURCE
  $ show classes 'ptype struct derived' 'ptype struct odd'
  During symbol reading, Unknown visibility `5' for baseclass.
  type = class derived : public base {
    public:
      int flag : 3;
      int whole;
      int gone;
  }
  type = class odd : public base {
    public:
      int v;
  }
  $ show classes 'maint print type derived' | grep -E '^  .[0-9]|^vptr_fieldno|^n_baseclasses' |
  >   sed 's/ type 0x[0-9a-f]*//; s/ (0x[0-9a-f]*)//'
    [0] bitpos 0 bitsize 0 name 'base'
    [1] bitpos 32 bitsize 0 name '_vptr$derived'
    [2] bitpos 64 bitsize 3 name 'flag'
    [3] bitpos 96 bitsize 0 name 'whole'
    [4] bitpos 0 bitsize 0 name 'gone'
  vptr_fieldno 1
  n_baseclasses 1

The negative type numbers name the built-in types, each with its name and size ("stringptr" has
no size to print).

  $ for i in $(seq 1 34); do printf '\t.stabs\t"b%d:t%d=-%d",128,0,0,0\n' $i $((i + 1)) $i; done |
  >   unit builtins t.c
  $ commands=() sizes=
  $ for i in $(seq 1 34); do
  >   commands+=("whatis b$i")
  >   [ $i = 19 ] || sizes+="${sizes:+, }sizeof(b$i)"
  > done
  $ show builtins "${commands[@]}" "printf \"$(printf '%%d %.0s' $(seq 1 33))\\n\", $sizes"
  type = int
  type = char
  type = short
  type = long
  type = unsigned char
  type = signed char
  type = unsigned short
  type = unsigned int
  type = unsigned
  type = unsigned long
  type = void
  type = float
  type = double
  type = long double
  type = integer
  type = boolean
  type = short real
  type = real
  type = stringptr
  type = character
  type = logical*1
  type = logical*2
  type = logical*4
  type = logical
  type = complex
  type = double complex
  type = integer*1
  type = integer*2
  type = integer*4
  type = wchar
  type = long long
  type = unsigned long long
  type = logical*8
  type = integer*8
  4 1 2 4 1 1 2 4 4 4 1 4 8 8 4 4 4 8 1 1 2 4 4 8 16 1 2 4 2 8 8 8 8 

An enumerator keeps the value its stab gives, in full: an unsigned enumeration's largest value
names its variables and prints as written.

  $ unit enums t.c <<'SOURCE'
  > 	.stabs	"u32:T2=eW0:0,WMAX:4294967295,;",128,0,0,0
  > 	.stabs	"s32:T3=eSN:-2147483648,SP:2147483647,;",128,0,0,0
  > SOURCE
  $ show enums 'ptype enum u32' 'print WMAX' 'print (enum u32) 4294967295' 'ptype enum s32' \
  >   'python print([f.bitpos for f in zox.lookup_type("enum u32").fields()])'
  type = enum u32 {W0, WMAX = 4294967295}
  $1 = WMAX
  $2 = WMAX
  type = enum s32 {SN = -2147483648, SP = 2147483647}
  [0, 4294967295]
