Values and types of a C program stopped on the simulator.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > prog.c <<'END'
  > struct point { int x; int y; };
  > struct point g = { 41, 7 };
  > struct flags { unsigned low : 3; unsigned high : 5; };
  > struct flags f = { 5, 17 };
  > union either { int i; char c; } u;
  > enum colour { red, green } hue = green;
  > typedef struct point point_t;
  > point_t corner = { -2, 3 };
  > int values[3] = { 5, 6, 7 };
  > int *p = &values[0];
  > char *name = "zox";
  > double half = 0.5;
  > char letter = 'A';
  > 
  > int main(void) {
  >   int local = 3;
  >   return local - 3 + values[0] - 5;
  > }
  > END
  $ yrc -g -T sim.lds prog.c -o prog
  $ run() {
  >   zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'target sim' -ex load -ex 'break main' \
  >     -ex run -ex "$@" 2>&1 | sed -n '/^Breakpoint 1, /,$p' | tail -n +3 | grep -v '^  File' |
  >     sed -E 's/ at 0x[0-9a-f]+>/ at ADDR>/'
  > }

A member of a global, plus one.

  $ run "python print(zox.parse_and_eval('g')['x'] + 1)"
  42

Arithmetic takes Python numbers on either side; a Python int is the architecture's long, and the
operands are promoted as the debugger's own expressions promote them (int and long are of one
size here, so an int and a long give an int, as `whatis values[1] + 1L` says). Division is the
debugger's, for / and // alike.

  $ run 'python
  > v = zox.parse_and_eval("values[1]")
  > for r in [v + 1, 1 + v, 2 * v, v / 4, 13 // v, 13 % v, v ** 2, v << 2, v >> 1,
  >           v & 3, v | 1, v ^ 5, -v, +v, ~v, abs(v - 10), zox.Value(7) / 2]:
  >     print(r, r.type)
  > print(int(v), float(zox.parse_and_eval("half")), bool(zox.Value(0)), bool(v), bool(zox.parse_and_eval("half")))
  > print(zox.Value(2**40).type, zox.Value(True).type, zox.Value(1.5).type, zox.Value(1.5) * 2)
  > '
  7 int
  7 int
  12 int
  1 int
  2 int
  1 int
  36 int
  24 int
  3 int
  2 int
  7 int
  3 int
  -6 int
  6 int
  -7 int
  4 int
  3 int
  6 0.5 False True True
  long long int double 3

Comparisons follow the debugger's, and None is below every value.

  $ run 'python
  > v = zox.parse_and_eval("values[1]")
  > print(v == 6, v != 6, v < 7, v <= 6, v > 6, v >= 7, v < None, v != None, v > None)
  > print(len({v, v}), {v: 1}[v])
  > '
  True False True True False False False True True
  1 1

Pointer arithmetic counts elements, both ways round, and the difference of two pointers is a long.

  $ run 'python
  > p = zox.parse_and_eval("p")
  > q = p + 2
  > print(q.dereference(), (1 + p).dereference(), (q - 1).dereference(), q - p, (q - p).type)
  > print(int(p) == int(zox.parse_and_eval("&values[0]")), bool(p), p.type, p.dereference().address == p)
  > '
  7 6 6 2 long
  True True int * True

Members by name, elements by index (a Value index too); only arrays and pointers take an index,
and members cannot be set.

  $ run 'python
  > g = zox.parse_and_eval("g")
  > print(g["y"], zox.parse_and_eval("values")[2], zox.parse_and_eval("p")[zox.Value(1)], g)
  > for bad in ["g[2]", "g[\"z\"]", "g.__setitem__(\"x\", 1)", "len(g)", "int(g)", "float(g)", "bool(g)", "pow(g, 2, 3)", "zox.Value(1, 2)", "zox.Value(object())"]:
  >     try:
  >         eval(bad)
  >     except Exception as e:
  >         print(bad, "->", type(e).__name__, e)
  > '
  7 7 6 {x = 41, y = 7}
  g[2] -> RuntimeError Cannot subscript requested type
  g["z"] -> RuntimeError There is no member named z.
  g.__setitem__("x", 1) -> NotImplementedError Setting of struct elements is not currently supported.
  len(g) -> NotImplementedError Invalid operation on zox.Value.
  int(g) -> RuntimeError cannot convert value to int
  float(g) -> RuntimeError cannot convert value to float
  bool(g) -> TypeError Attempted truth testing on invalid zox.Value type.
  pow(g, 2, 3) -> NotImplementedError Invalid operation on zox.Value.
  zox.Value(1, 2) -> TypeError Value object creation takes only 1 argument
  zox.Value(object()) -> TypeError Could not convert Python object: <object object at ADDR>

Strings: a Python string becomes a character array without a terminating null; a char pointer
reads as a string, or names one lazily.

  $ run 'python
  > s = zox.Value("ab")
  > print(s.type, s)
  > n = zox.parse_and_eval("name")
  > print(repr(n.string()), repr(n.string(length=2)), n.string("ascii"))
  > lazy = n.lazy_string()
  > print(lazy.type, lazy.length, lazy.encoding, lazy.address == int(n), lazy.value())
  > print(n.lazy_string(length=2).length, zox.parse_and_eval("letter"), zox.Value(zox.parse_and_eval("letter")))
  > try:
  >     zox.parse_and_eval("(char *) 0").lazy_string()
  > except MemoryError as e:
  >     print(e)
  > '
  char [2] "ab"
  'zox' 'zo' zox
  char -1 None True 122 'z'
  2 65 'A' 65 'A'
  Cannot create a lazy string from a ZOX-side string.

An address is a Value, or None for a value not in memory, and stays what it was first found to be.

  $ run 'python
  > g = zox.parse_and_eval("g")
  > a = g.address
  > print(a.type.target().tag, a == zox.parse_and_eval("&g"), g.address is a, zox.Value(3).address, g.is_optimized_out)
  > '
  point True True None False

Types: codes, sizes, tags, fields, variants and ranges.

  $ run 'python
  > t = zox.lookup_type("struct point")
  > print(t.code == zox.TYPE_CODE_STRUCT, t.sizeof, t.tag, [(f.name, f.bitpos, f.bitsize, str(f.type), f.artificial, f.is_base_class) for f in t.fields()])
  > fl = zox.parse_and_eval("f").type
  > print([(f.name, f.bitpos, f.bitsize) for f in fl.fields()])
  > print(zox.lookup_type("unsigned int"), zox.lookup_type("unsigned int").sizeof, zox.lookup_type("union either").code == zox.TYPE_CODE_UNION, zox.lookup_type("enum colour").fields()[1].name)
  > c = zox.lookup_type("point_t")
  > print(c.code == zox.TYPE_CODE_TYPEDEF, c.strip_typedefs().tag, c.tag, c.sizeof)
  > i = zox.lookup_type("int")
  > print(i.pointer(), i.const(), i.volatile(), i.const().volatile().unqualified(), i.reference(), c.pointer().target().code == zox.TYPE_CODE_TYPEDEF)
  > print(zox.parse_and_eval("values").type.range(), zox.parse_and_eval("values").type.target(), zox.parse_and_eval("p").type.target())
  > for bad in ["t.target()", "t.range()", "zox.lookup_type(\"struct nosuch\")", "zox.parse_and_eval(\"g\").cast(3)", "t.template_argument(0)"]:
  >     try:
  >         eval(bad)
  >     except Exception as e:
  >         print(bad, "->", type(e).__name__, e)
  > print(zox.parse_and_eval("half").cast(zox.lookup_type("int")), zox.parse_and_eval("hue"), int(zox.parse_and_eval("hue")))
  > '
  True 8 point [('x', 0, 0, 'int', False, False), ('y', 32, 0, 'int', False, False)]
  [('low', 0, 3), ('high', 3, 5)]
  unsigned int 4 True green
  True point None 8
  int * const int volatile int int int & True
  (0, 2) int int
  t.target() -> RuntimeError type does not have a target
  t.range() -> RuntimeError This type does not have a range.
  zox.lookup_type("struct nosuch") -> RuntimeError No struct type named nosuch.
  zox.parse_and_eval("g").cast(3) -> RuntimeError argument must be a Type
  t.template_argument(0) -> RuntimeError null type name
  0 green 1

Values and types that a script keeps outlive the object file that their types came from.

  $ zox -nx -batch -ex 'file prog' -ex 'python
  > t = zox.lookup_type("struct point")
  > v = zox.parse_and_eval("g")
  > str(v)
  > ' -ex 'file' -ex 'python print(len(zox.objfiles()), t.sizeof, v["y"] * 2, v.type.fields()[1].name)' \
  >   -ex 'python print(v)' 2>&1 | grep -v '^No executable\|^No symbol file'
  0 8 14 y
  {x = 41, y = 7}

The arguments of a template come back as types, read from the type's name.

  $ cat > pair.cc <<'END'
  > template <typename K, typename V> struct pair { K key; V value; };
  > pair<int, char *> p;
  > int main() { return 0; }
  > END
  $ yrc++ -g -T sim.lds pair.cc -o pair
  $ zox -nx -batch -ex 'file pair' -ex 'python
  > t = zox.parse_and_eval("p").type
  > print(t.tag, "|", t.template_argument(0), "|", t.template_argument(1), "|", t.template_argument(1).target())
  > try:
  >     t.template_argument(2)
  > except RuntimeError as e:
  >     print(e)
  > '
  pair<int, char*> | int | char * | char
  no argument 2 in template
