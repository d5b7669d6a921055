Hand-written stabs become declarations (-g) and tag lines (-e): typedefs, a struct, an enum, a
struct whose stab string goes on in the next entry, an array, a file-static and a function with
parameters, a block, its local and its lines.

  $ cp $SUPPORT/stabs/program.s s.s
  $ as -o s.o s.s
  $ kodrim -g s.o
  
  s.o:     file format elf32-tradbigmips
  
  x.c:
  typedef int32 int;
  typedef int8 char;
  struct point { /* size 8 id 1 */
    int x; /* bitsize 32, bitpos 0 */
    int y; /* bitsize 32, bitpos 32 */
  };
  enum colour { RED, GREEN, BLUE = 5 };
  typedef struct point /* id 1 */ *point_t;
  struct node { /* size 8 id 2 */
    struct node /* id 2 */ *next; /* bitsize 32, bitpos 0 */
    int value; /* bitsize 32, bitpos 32 */
  };
  char table[10] /* 0x0 */;
  static struct point /* id 1 */ origin /* 0x0 */;
  int add (point_t p /* 0x8 */, register int k /* 0x4 */)
  { /* 0x0 */
    /* file x.c line 4 addr 0x0 */
    { /* 0x4 */
      int s /* 0xfffffffc */;
      /* file x.c line 5 addr 0x8 */
    } /* 0xc */
  } /* 0x14 */
  $ kodrim -e s.o
  !_TAG_FILE_FORMAT\t2\t/extended format/ (esc)
  !_TAG_FILE_SORTED\t0\t/0=unsorted, 1=sorted/ (esc)
  !_TAG_PROGRAM_AUTHOR\tThe Kaldrunex authors\t// (esc)
  !_TAG_PROGRAM_NAME\tkodrim\t/From KRO tandriks/ (esc)
  int\tx.c\t0;"\tkind:t\ttype:int32 (esc)
  char\tx.c\t0;"\tkind:t\ttype:int8 (esc)
  point\tx.c\t0;"\tkind:s (esc)
  x\tx.c\t0;"\tkind:m\ttype:int\tstruct:point\taccess:public (esc)
  y\tx.c\t0;"\tkind:m\ttype:int\tstruct:point\taccess:public (esc)
  colour\tx.c\t0;"\tkind:e\ttype:enum colour { RED, GREEN, BLUE = 5 } (esc)
  RED\tx.c\t0;"\tkind:g\tenum:colour\tvalue:0 (esc)
  GREEN\tx.c\t0;"\tkind:g\tenum:colour\tvalue:1 (esc)
  BLUE\tx.c\t0;"\tkind:g\tenum:colour\tvalue:5 (esc)
  point_t\tx.c\t0;"\tkind:t\ttype:struct point * (esc)
  node\tx.c\t0;"\tkind:s (esc)
  next\tx.c\t0;"\tkind:m\ttype:struct node *\tstruct:node\taccess:public (esc)
  value\tx.c\t0;"\tkind:m\ttype:int\tstruct:node\taccess:public (esc)
  table\tx.c\t0;"\tkind:v\ttype:char [10] (esc)
  origin\tx.c\t0;"\tkind:v\ttype:struct point\tfile: (esc)
  add\tx.c\t4;"\tkind:f\ttype:int add(point_t p, register int k) (esc)
  s\tx.c\t0;"\tkind:v\ttype:int (esc)

Types that refer to themselves through their own numbers alone define nothing; built-in type
numbers, constants, and a tag used before it is defined (and never defined).

  $ cat > c.s <<'S'
  > 	.stabs "c.c",100,0,0,0
  > 	.stabs "v:G1=*1",32,0,0,0
  > 	.stabs "w:G2=3=2",32,0,0,0
  > 	.stabs "u:G(0,-9)",32,0,0,0
  > 	.stabs "n:c=e4=eA:0,B:1,;,1",128,0,0,0
  > 	.stabs "k:c=i42",128,0,0,0
  > 	.stabs "later:G5=xsfuture:",32,0,0,0
  > 	.stabs "",100,0,0,0
  > S
  $ as -o c.o c.s
  $ kodrim -g c.o
  
  c.o:     file format elf32-tradbigmips
  
  c.c:
  <undefined> **v /* 0x0 */;
  <undefined> w /* 0x0 */;
  typedef uint32 unsigned;
  unsigned u /* 0x0 */;
  const enum { A, B } n = 1;
  const int k = 42;
  struct future /* id 0 */ later /* 0x0 */;
  struct future { /* id 0 */
  };

A stab the reader cannot read stops the conversion and shows the stabs before it.

  $ printf '\t.stabs "b.c",100,0,0,0\n\t.stabs "x:G1=Q",32,0,0,0\n' | as -o b.o
  $ kodrim -g b.o
  
  b.o:     file format elf32-tradbigmips
  
  Bad stab: Q
  Last stabs entries before error:
  n_type n_desc n_value  string
  SO     0      0000000000000000 b.c
  GSYM   0      0000000000000000 x:G1=Q


A C++ class with a private member, a const method and a method that takes this and an int, and a
class derived from it; the methods carry their full linkage names.

  $ cp $SUPPORT/stabs/class.s k.s
  $ as -o k.o k.s
  $ kodrim -g k.o
  
  k.o:     file format elf32-tradbigmips
  
  k.cc:
  typedef int32 int;
  class A { /* size 4 id 1 */
    int x; /* bitsize 32, bitpos 0 */
   public:
    int class A /* id 1 */::get () const /* _ZN1A3getEv  */;
   private:
    int class A /* id 1 */::set (class A /* id 1 */ *, int) /* _ZN1A3setEi  */;
  };
  typedef class A /* id 1 */ A;
  class B : public A { /* size 8 id 2 */
   public:
    int y; /* bitsize 32, bitpos 32 */
  };
  typedef class B /* id 2 */ B;
  B b /* 0x0 */;
  $ kodrim -e k.o | grep -v "^!"
  int\tk.cc\t0;"\tkind:t\ttype:int32 (esc)
  x\tk.cc\t0;"\tkind:m\ttype:int\tclass:A\taccess:private (esc)
  get\tk.cc\t0;"\tkind:p\ttype:int A::get () const\tclass:A (esc)
  set\tk.cc\t0;"\tkind:p\ttype:int A::set (class A *, int)\tclass:A (esc)
  A\tk.cc\t0;"\tkind:c\ttype:class (esc)
  A\tk.cc\t0;"\tkind:t\ttype:class A (esc)
  y\tk.cc\t0;"\tkind:m\ttype:int\tclass:B\taccess:public (esc)
  B\tk.cc\t0;"\tkind:c\ttype:class\tinherits:public A (esc)
  B\tk.cc\t0;"\tkind:t\ttype:class B (esc)
  b\tk.cc\t0;"\tkind:v\ttype:B (esc)

A method whose type is a stub carries only its mangled arguments: the linkage name is built
from the method's name, the qualifiers and the class's tag (none for a constructor, the
operator's code for an operator), and the argument types are read back from it, in the older
mangling with its back references (T1 repeats the second type remembered, N21 repeats it twice)
and templates, or in the current one with its "...".

  $ cat > m.s <<'S'
  > 	.stabs "m.cc",100,0,0,0
  > 	.stabs "int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs "char:t2=r2;0;127;",128,0,0,0
  > 	.stabs "foo:Tt3=s4x:1,0,32;bar::4=##1;:i;2A.;baz::4:ic;2B.;foo::4:i;2A.;op$::+.4:Pc;2A.;rep::4:iPcT1N21;2A.;va::4:_ZN3foo2vaEiz;2A.;tm::4:t3bar1Zt3bar1Zi;2A.;;",128,0,0,0
  > 	.stabs "",100,0,0,0
  > S
  $ as -o m.o m.s
  $ kodrim -g m.o | grep ::
    int class foo /* id 1 */::bar (int) /* bar__3fooi  */;
    int class foo /* id 1 */::baz (int, char) const /* baz__C3fooic  */;
    int class foo /* id 1 */::foo (int) /* __3fooi  */;
    int class foo /* id 1 */::+ (char *) /* opplus__3fooPc  */;
    int class foo /* id 1 */::rep (int, char *, int, int, int) /* rep__3fooiPcT1N21  */;
    int class foo /* id 1 */::va (int32, ...) /* _ZN3foo2vaEiz  */;
    int class foo /* id 1 */::tm (class bar<bar<int> > /* id 0 */) /* tm__3foot3bar1Zt3bar1Zi  */;

A mangled name cut off inside a type, or whose back reference points past what was read, is a
bad name and stops the conversion.

  $ for args in iP T9 Q0 t3bar; do
  >   printf '\t.stabs "c.cc",100,0,0,0\n\t.stabs "foo:Tt3=s4m::4=##3;:%s;2A.;;",128,0,0,0\n' $args | as -o c.o
  >   kodrim -g c.o 2>&1 | grep mangled
  > done
  bad mangled name `m__3fooiP'
  bad mangled name `m__3fooT9'
  bad mangled name `m__3fooQ0'
  bad mangled name `m__3foot3bar'

A type number far beyond any real table is refused rather than made room for.

  $ printf '\t.stabs "b.c",100,0,0,0\n\t.stabs "x:G99999999",32,0,0,0\n' | as -o big.o
  $ kodrim -g big.o 2>&1 | grep -v '^$'
  big.o:     file format elf32-tradbigmips
  Type index number 99999999 out of range
  Last stabs entries before error:
  n_type n_desc n_value  string
  SO     0      0000000000000000 b.c
  GSYM   0      0000000000000000 x:G99999999
