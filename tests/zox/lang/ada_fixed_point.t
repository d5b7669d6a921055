A fixed-point type's small is written into its name ("___XF_1_4": steps of a quarter).  C has no
such types, so the compiler's assembly gives its integer types those names.  Values print as
the reals they stand for; sums keep the type and need two of the same; products and quotients
are reals; an assignment stores the nearest step, on both sides of zero.

  $ cat > fx.c <<'PROGRAM'
  > long fv = 6;
  > short fw = 8;
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -S fx.c -o fx.s
  $ sed -E 's/\.asciz[[:space:]]+"long"/.asciz\t"quarter___XF_1_4"/;
  >   s/\.asciz[[:space:]]+"short"/.asciz\t"eighth___XF_1_8"/' fx.s > fixed.s
  $ yrc -g -T sim.lds fixed.s -o fx
  $ zox -nx -batch fx -ex 'set language ada' -ex 'print fv' -ex 'print fw' -ex 'ptype fv' \
  >   -ex 'print fv + fv' -ex 'print fv + fw' -ex 'print fv * 2' -ex 'print fv / 2' \
  >   -ex 'print -fv' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'print fv := -1.0' -ex 'print fv := 0.3' -ex 'print fv := -0.3' -ex 'print fv := fw' \
  >   2>&1 | grep -v -E '^(Connected|Loading|Start|Transfer|Breakpoint|$|[0-9]+	)'
  $1 = 1.5
  $2 = 1
  type = delta 0.25
  $3 = 3
  Operands of fixed-point addition must have the same type
  $4 = 3.0
  $5 = 0.75
  $6 = -1.5
  Warning: the current language does not match this frame.
  $7 = -1
  $8 = 0.25
  $9 = -0.25
  $10 = 1
