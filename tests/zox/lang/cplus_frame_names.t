A C++ frame is named by its function without the parameter list, so an
operator keeps its "()" and a lambda's call operator is named by its closure
type, not by the function that encloses it.  A parameter list with rvalue
references is taken off as any other.

  $ cat > more.cc <<'END'
  > namespace n1 { namespace n2 {
  > struct Op {
  >   int bias;
  >   int operator()(int a, int b) const {
  >     return a + b + bias;
  >   }
  > };
  > } }
  > int use_lambda(int x) {
  >   auto l = [](int v) { return v + 1; };
  >   return l(x);
  > }
  > int main() {
  >   n1::n2::Op op{1};
  >   return op(2, 3) + use_lambda(3);
  > }
  > END
  $ yrc++ -g -T sim.lds more.cc -o more
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break 5' -ex 'break 10' -ex run -ex bt \
  >   -ex 'info frame' -ex continue -ex bt more 2>&1 \
  >   | grep -e '^Breakpoint [0-9],' -e '^#' -e ' pc = ' | sed 's/0x[0-9a-f]*/ADDR/g'
  Breakpoint 1, n1::n2::Op::operator() (this=ADDR, a=2, b=3) at more.cc:5
  #0  n1::n2::Op::operator() (this=ADDR, a=2, b=3) at more.cc:5
  #1  ADDR in main () at more.cc:15
   pc = ADDR in n1::n2::Op::operator() (more.cc:5); saved pc ADDR
  Breakpoint 2, use_lambda(int)::$_0::operator()(int) const (this=ADDR, 
  #0  use_lambda(int)::$_0::operator()(int) const (this=ADDR, v=3)
  #1  ADDR in use_lambda (x=3) at more.cc:11
  #2  ADDR in main () at more.cc:15

  $ cat > moved.cc <<'END'
  > struct box { int v; int take(box &&other) { return v + other.v; } };
  > int sink(int &&v, const box &&b) { return v + b.v; }
  > int main() {
  >   box a{1};
  >   return a.take(box{2}) + sink(3, box{4});
  > }
  > END
  $ yrc++ -g -T sim.lds moved.cc -o moved
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break box::take' -ex 'break sink(int&&, box const&&)' \
  >   -ex run -ex bt -ex continue moved 2>&1 | grep -e '^Breakpoint [0-9],' -e '^#' | sed 's/0x[0-9a-f]*/ADDR/g'
  Breakpoint 1, box::take (this=ADDR, other=...) at moved.cc:1
  #0  box::take (this=ADDR, other=...) at moved.cc:1
  #1  ADDR in main () at moved.cc:5
  Breakpoint 2, sink (v=@ADDR, b=...) at moved.cc:2
