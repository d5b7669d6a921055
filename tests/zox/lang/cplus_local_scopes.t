A function's name finds the function itself, not a lambda or class declared in
its body, whose names go on from the function's parameter list into its local
scope.

  $ cat > lam.cc <<'END'
  > int use_lambda(int x) {
  >   auto l = [](int v) { return v + 1; };
  >   return l(x);
  > }
  > int main() { return use_lambda(3); }
  > END
  $ yrc++ -g -T sim.lds lam.cc -o lam
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'print use_lambda' \
  >   -ex 'print use_lambda(4)' -ex 'break use_lambda' -ex 'info functions use_lambda' lam 2>&1 \
  >   | sed -n '/^\$1/,$p' | sed 's/0x[0-9a-f]*/ADDR/g'
  $1 = {int (int)} ADDR <use_lambda(int)>
  $2 = 5
  Breakpoint 2 at ADDR: file lam.cc, line 3.
  All functions matching regular expression "use_lambda":
  
  File lam.cc:
  int use_lambda(int);
  static int use_lambda(int)::$_0::operator()(int) const;
