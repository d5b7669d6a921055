The compiler's control flow, members, bit-fields, locals and trace state variables, as exact
listings. Addresses of globals depend on the link and are masked.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > a.c <<'END'
  > struct s { char pad; unsigned f : 5; int wide : 20; } gs;
  > struct s *gp;
  > int g, arr[4];
  > short h;
  > int f(int n) { int local = n * 2; return local + g + gs.f; }
  > int main(void) { return f(3); }
  > END
  $ yrc -g -T sim.lds a.c -o be
  $ yrc -EL -g -T sim.lds a.c -o le
  $ agent() {
  >   zox -nx -batch -ex "file $1" -ex 'target sim' -ex load -ex 'break f' -ex run \
  >     -ex 'tvariable $hits' -ex "${@:2}" 2>&1 |
  >   sed -n '/created, with/,$p' | sed 1d | sed -E 's/const32 [0-9]+/const32 ADDR/'
  > }

Both operands of && are tested in turn, and each false branch jumps to the one constant 0.

  $ agent be 'maint agent-eval g && h'
    0  const32 ADDR
    5  ext 32
    7  ref32
    8  ext 32
   10  if_goto 16
   13  goto 37
   16  const32 ADDR
   21  ext 32
   23  ref16
   24  ext 16
   26  if_goto 32
   29  goto 37
   32  const8 1
   34  goto 39
   37  const8 0
   39  end
  $ agent be 'maint agent-eval g || 2'
    0  const32 ADDR
    5  ext 32
    7  ref32
    8  ext 32
   10  if_goto 23
   13  const8 2
   15  if_goto 23
   18  const8 0
   20  goto 25
   23  const8 1
   25  end
  $ agent be 'maint agent-eval g ? h : 1'
    0  const32 ADDR
    5  ext 32
    7  ref32
    8  ext 32
   10  log_not
   11  if_goto 27
   14  const32 ADDR
   19  ext 32
   21  ref16
   22  ext 16
   24  goto 29
   27  const8 1
   29  end

A repeat records the whole run; sizeof keeps only its constant; negation subtracts from 0; ~
promotes first.

  $ agent be 'maint agent arr[1]@3'
    0  const32 ADDR
    5  ext 32
    7  const8 1
    9  const8 4
   11  mul
   12  add
   13  zero_ext 32
   15  const8 12
   17  trace
   18  end
  $ agent be 'maint agent-eval sizeof (arr[3])'
    0  const8 4
    2  end
  $ agent be 'maint agent-eval -g'
    0  const8 0
    2  const32 ADDR
    7  ext 32
    9  ref32
   10  ext 32
   12  sub
   13  ext 32
   15  end
  $ agent be 'maint agent-eval ~h'
    0  const32 ADDR
    5  ext 32
    7  ref16
    8  ext 16
   10  bit_not
   11  ext 32
   13  end

Arguments and locals are offsets from the frame's base register; a member through a pointer
fetches the pointer first.

  $ agent be 'maint agent local'
    0  reg 29
    3  const8 8
    5  add
    6  const8 4
    8  trace
    9  end
  $ agent be 'maint agent-eval gp->pad'
    0  const32 ADDR
    5  ext 32
    7  ref32
    8  ref8
    9  ext 8
   11  end

A bit-field spanning three bytes takes a 16-bit and an 8-bit fetch. On a big-endian target the
bit positions count from the top, so the fragments shift by the distance to the field's end; on a
little-endian one by the distance from its start.

  $ agent be 'maint agent gs.f'
    0  const32 ADDR
    5  ext 32
    7  const8 1
    9  add
   10  trace_quick 1
   12  ref8
   13  const8 3
   15  rsh_unsigned
   16  zero_ext 5
   18  pop
   19  end
  $ agent le 'maint agent gs.f'
    0  const32 ADDR
    5  ext 32
    7  const8 1
    9  add
   10  trace_quick 1
   12  ref8
   13  zero_ext 5
   15  pop
   16  end
  $ agent be 'maint agent-eval gs.wide'
    0  const32 ADDR
    5  ext 32
    7  dup
    8  const8 4
   10  add
   11  ref16
   12  const8 4
   14  lsh
   15  swap
   16  const8 6
   18  add
   19  ref8
   20  const8 4
   22  rsh_unsigned
   23  bit_or
   24  ext 20
   26  end
  $ agent le 'maint agent-eval gs.wide'
    0  const32 ADDR
    5  ext 32
    7  dup
    8  const8 4
   10  add
   11  ref16
   12  swap
   13  const8 6
   15  add
   16  ref8
   17  const8 16
   19  lsh
   20  bit_or
   21  ext 20
   23  end

A trace state variable is read with getv and, when tracing, recorded with tracev; assigning one
takes the value of its right side, never its address.

  $ agent be 'maint agent $hits += 1'
    0  getv 1
    3  tracev 1
    6  const8 1
    8  add
    9  ext 64
   11  setv 1
   14  tracev 1
   17  pop
   18  end
  $ agent be 'maint agent-eval $hits = g'
    0  const32 ADDR
    5  ext 32
    7  ref32
    8  ext 32
   10  setv 1
   13  end

What the agent cannot do is refused with the system's reasons.

  $ for e in '{int} g' '$pc' '$foo' '$foo = 1' 'g = 1' 'gs.zz' 'g@n' 'g@0' 'g.pad' 'gs + 1' '(struct s) g' \
  >          'gp - &g'; do agent be "maint agent-eval $e"; done
  gen_expr: OP_MEMVAL operand isn't an rvalue???
  'pc' is a pseudo-register; ZOX cannot yet trace pseudoregister contents.
  $foo is not a trace state variable; ZOX agent expressions cannot use convenience variables.
  $foo is not a trace state variable, may not assign to it
  May only assign to trace state variables
  Couldn't find member named `zz' in struct/union `s'
  Right operand of `@' must be a constant, in agent expressions.
  Right operand of `@' must be positive.
  The left operand of `.' is not a structure or union.
  Invalid combination of types in addition.
  Invalid type cast: intended type must be scalar.
  First argument of `-' is a pointer, but second argument is neither
  an integer nor a pointer of the same type.
