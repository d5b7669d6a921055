The parameters that one pack of a function template expands share a name; each shows its own
value in the frame line, in info args, in bt full and to the machine interface.

  $ cat > pack.cc <<'END'
  > volatile int sink;
  > __attribute__((noinline)) void last(int v) { sink = v; }
  > template <typename... R> __attribute__((noinline)) void sum(int first, R... rest) {
  >   int all[] = {(int)rest...};
  >   last(first + all[0] + all[1] + all[2]);
  > }
  > volatile long two = 2;
  > int main() { sum(1, two, 30, 'a'); return sink - 130; }
  > END
  $ yrc++ -g -O0 -T sim.lds pack.cc -o pack0
  $ yrc++ -g -O1 -T sim.lds pack.cc -o pack1
  $ zox -nx -batch -ex 'set width 0' -ex 'target sim' -ex load -ex 'break last' -ex run \
  >   -ex up -ex 'info args' -ex 'bt full 2' pack0 2>&1 | sed -n '/^#1/,$p'
  #1  0x[0-9a-f]+ in sum<long, int, char> \(first=1, rest=2, rest=30, rest=97 'a'\) at pack.cc:5 (re)
  5\t  last(first + all[0] + all[1] + all[2]); (esc)
  first = 1
  rest = 2
  rest = 30
  rest = 97 'a'
  #0  last (v=130) at pack.cc:2
  No locals.
  #1  0x[0-9a-f]+ in sum<long, int, char> \(first=1, rest=2, rest=30, rest=97 'a'\) at pack.cc:5 (re)
          all = {2, 30, 97}

Optimized, the pack stays in argument registers up to the call: each shows its value in the
function's own frame, and none once the callee runs.

  $ zox -nx -batch -ex 'set width 0' -ex 'target sim' -ex load -ex 'break pack.cc:5' -ex run \
  >   -ex 'info args' -ex 'break last' -ex continue -ex 'bt full 2' pack1 2>&1 |
  >   sed -n "/^first/,/^rest = 97/p;/^#1/p"
  first = 1
  rest = 2
  rest = 30
  rest = 97 'a'
  #1  0x[0-9a-f]+ in sum<long, int, char> \(first=<value optimized out>, rest=<value optimized out>, rest=<value optimized out>, rest=<value optimized out>\) at pack.cc:5 (re)
  $ printf '%s\n' '-target-select sim' -target-download '-break-insert last' -exec-run \
  >   '-stack-list-arguments 1 1 1' -zox-exit | zox -nx -q --interpreter=mi pack0 2>&1 |
  >   grep -E '^\^(done,stack-args|exit|error)'
  ^done,stack-args=[frame={level="1",args=[{name="first",value="1"},{name="rest",value="2"},{name="rest",value="30"},{name="rest",value="97 'a'"}]}]
  ^exit
