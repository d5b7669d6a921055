The type dump says who owns each type and shows the part that only its kind has: the class part
of a structure, the formats of a floating type (none for one read from the program, whose
formats come from its size), the calling convention of a function.

  $ cat > k.cc <<'END'
  > struct base { int a; };
  > struct derived : base { int b; int get() const { return b; } };
  > double half(float x, int n) { return x / n; }
  > derived d;
  > float f = 1.5f;
  > int main() { return half(f, 2) > 1 ? d.get() : 0; }
  > END
  $ yrc++ -g -T sim.lds k.cc -o k
  $ zox -nx -batch -ex 'maint print type d' -ex 'maint print type 1.5' \
  >   -ex 'maint print type half' -ex 'maint print type f' k |
  >   grep -E '^(code|objfile|zoxarch|cplus_stuff|n_baseclasses|nfn_fields|floatformat|calling_convention)' |
  >   sed 's/0x[0-9a-f]\{9,\}/ADDR/'
  code 0x3 (TYPE_CODE_STRUCT)
  objfile ADDR
  cplus_stuff ADDR
  n_baseclasses 1
  nfn_fields 1
  nfn_fields_total 1
  code 0x9 (TYPE_CODE_FLT)
  zoxarch ADDR
  floatformat { floatformat_ieee_double_big, floatformat_ieee_double_little }
  code 0x7 (TYPE_CODE_FUNC)
  objfile ADDR
  calling_convention 1
  code 0x9 (TYPE_CODE_FLT)
  objfile ADDR
  floatformat (null)
