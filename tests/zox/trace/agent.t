The agent bytecode of expressions, as the maintenance commands list it. Addresses of variables
depend on the link and are masked.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > a.c <<'END'
  > int g;
  > unsigned char uc;
  > signed char sc;
  > int *p;
  > int main(void) { return g; }
  > END
  $ yrc -g -T sim.lds a.c -o a
  $ zox -nx -batch -ex 'file a' -ex 'maint agent-eval 1' 2>&1
  No registers.

A fetch through a pointer cast reads and sign-extends the int; a traced global is recorded
without being fetched; constants fold, and negative ones are extended.

  $ zox -nx -batch -ex 'file a' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'maint agent-eval *(int *)4096' -ex 'maint agent g' -ex 'maint agent-eval -5' \
  >   -ex 'maint agent-eval uc == sc' -ex 'maint agent-eval (unsigned char) g' \
  >   -ex 'maint agent p[1]' -ex 'maint agent-eval &3' -ex 'maint agent-eval' \
  >   -ex 'maint agent-eval g[2]' -ex 'maint agent-eval 1.5 + g' 2>&1 |
  >   sed -n '/^  0  const16/,$p' | sed -E 's/const32 [0-9]+/const32 ADDR/'
    0  const16 4096
    3  ref32
    4  ext 32
    6  end
    0  const32 ADDR
    5  ext 32
    7  const8 4
    9  trace
   10  end
    0  const8 251
    2  ext 8
    4  end
    0  const32 ADDR
    5  ext 32
    7  ref8
    8  const32 ADDR
   13  ext 32
   15  ref8
   16  ext 8
   18  equal
   19  end
    0  const32 ADDR
    5  ext 32
    7  ref32
    8  ext 32
   10  zero_ext 8
   12  end
    0  const32 ADDR
    5  ext 32
    7  trace_quick 4
    9  ref32
   10  const8 1
   12  const8 4
   14  mul
   15  add
   16  zero_ext 32
   18  const8 4
   20  trace
   21  end
  Operand of `&' is an rvalue, which has no address.
  Argument required (expression to translate).
  Invalid combination of types in array subscripting.
  Unsupported operator in expression.
