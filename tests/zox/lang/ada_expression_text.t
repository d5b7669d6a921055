Expressions print back in Ada's own notation: attributes after their prefix with the remaining
operands in parentheses, membership tests with "in", a range test in parentheses inside a
comparison, qualified expressions, and aggregates with their choices.

  $ cat > m.c <<'PROGRAM'
  > int arr[4] = {1, 2, 3, 4};
  > int grid[2][5];
  > int x = 3;
  > int main(void) { return arr[0] + grid[0][0]; }
  > PROGRAM
  $ yrc -g -T sim.lds m.c -o m
  $ for e in "x in arr'range" "x in grid'range(2)" "(x in 1 .. 10) = true" "integer'first" \
  >   "grid'last(2)" "integer'(x)" "arr'length + abs x" "x := x + 1" \
  >   "not (x = 2) and then x /= 3" "arr := (1, 2|3 => 4, others => 0)" \
  >   "arr := (0 .. 1 => 5, others => x)" "integer'min (x, 2)"; do
  >   zox -nx -batch m -ex 'set language ada' -ex 'set debug expression 1' -ex "output $e" 2>&1 |
  >     grep '^Expression' | tail -1
  > done
  Expression: `x in arr'range'
  Expression: `x in grid'range(2)'
  Expression: `(x in 1 .. 10) = true'
  Expression: `integer'first (1)'
  Expression: `grid'last (2)'
  Expression: `integer'(x)'
  Expression: `arr'length (1) + abs x'
  Expression: `x := x + 1'
  Expression: `not (x = 2) and then x /= 3'
  Expression: `arr := (1, 2|3 => 4, others => 0)'
  Expression: `arr := (0..1 => 5, others => x)'
  Expression: `integer'min (x, 2)'
