Dumped, an Ada operator shows what it holds besides its operands (a membership test's
dimension, a qualification's or membership's type, a name's or string's text), then each
operand on a line of its own, nested by depth: the choices of an aggregate, then its value.

  $ cat > e.c <<'PROGRAM'
  > int a[4] = {1, 2, 3, 4};
  > int x = 3;
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds e.c -o e
  $ zox -nx -batch e -ex 'set language ada' -ex 'set debug expression 1' \
  >   -ex "output x in a'range(2)" -ex "output integer'(x)" -ex 'output x in integer' \
  >   -ex "output integer'max(x, 2)" -ex 'output "ab"' \
  >   -ex 'output a := (1, 2|3 => 4, others => 0)' 2>&1 >/dev/null |
  >   sed -n '/after conversion/,/^Dump.*before/p' | grep -v -E '^(Dump|	Language|$)' |
  >   sed -e 's/@0x[0-9a-f]*/@ADDR/g' -e 's/^\t/ /' -e 's/ *$//'
  Expression: `x in a'range(2)'
       0  BINOP_IN_BOUNDS        (2)
       3    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (x)
       7    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (a)
  invalid dimension number to 'range
  Expression: `integer'(x)'
       0  UNOP_QUAL             Type @ADDR (integer)
       3    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (x)
  Expression: `x in <4-byte integer>'
       0  UNOP_IN_RANGE         Type @ADDR (integer)
       3    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (x)
  warning: Membership test incompletely implemented; always returns true
  Expression: `integer'max (x, 2)'
       0  OP_ATR_MAX
       1    OP_TYPE               Type @ADDR (integer)
       4    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (x)
       8    OP_LONG               Type @ADDR (int), value 2 (0x2)
  Expression: `"ab"'
       0  OP_STRING             Text: `ab'
  Expression: `a := (1, 2|3 => 4, others => 0)'
       0  BINOP_ASSIGN
       1    OP_VAR_VALUE          Block @ADDR, symbol @ADDR (a)
       5    OP_AGGREGATE
       8      OP_POSITIONAL
      11        OP_LONG               Type @ADDR (int), value 1 (0x1)
      15      OP_CHOICES
      18        OP_LONG               Type @ADDR (int), value 2 (0x2)
      22        OP_LONG               Type @ADDR (int), value 3 (0x3)
      26        OP_LONG               Type @ADDR (int), value 4 (0x4)
      30      OP_OTHERS
      31        OP_LONG               Type @ADDR (int), value 0 (0x0)
  Cannot access memory at address 0x80010d40
