The errors of a printer wait until the whole value is printed, wherever in the value the printer
runs: in an element of an array, in a member of a plain structure, in a base class. The value's
text stays whole, its braces match, and each error then stands on lines of its own, with no blank
line after the last.

  $ set -o pipefail
  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > prog.c <<'END'
  > struct pair { int b; int c; };
  > struct holder { struct pair pair; int n; struct pair other; };
  > struct holder gp = { { 2, 1 }, 5, { 3, 4 } };
  > struct pair arr[2] = { { 2, 1 }, { 3, 4 } };
  > int main(void) {
  >   struct holder local = gp;
  >   return local.n - 5;
  > }
  > END
  $ cat > printers.py <<'END'
  > import zox
  > 
  > class Pair:
  >     """Skips a bad child between the two good ones."""
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "pr"
  >     def children(self):
  >         return iter([("b", self.v["b"]), ("bad",), ("c", self.v["c"])])
  > 
  > zox.pretty_printers.append(lambda v: Pair(v) if v.type.strip_typedefs().tag == "pair" else None)
  > END
  $ run() {
  >   zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'source printers.py' -ex 'target sim' \
  >     -ex load -ex 'break 7' -ex run "$@" 2>&1 | sed -n '/^Breakpoint 1, /,$p' | tail -n +3 |
  >     grep -v -e '^  File' -e '^Traceback'
  > }

In o32 and in n64, on the terminal and through the machine interface:

  $ for abi in 32 64; do
  >   yrc -mabi=$abi -g -T sim.lds prog.c -o prog || exit
  >   run -ex 'print gp' -ex 'print arr' -ex 'output arr[1]' -ex 'echo \n' -ex 'info locals' \
  >     -ex 'bt full' -ex 'print 1' > console-$abi.txt
  > done
  $ cmp console-32.txt console-64.txt && cat console-64.txt
  $1 = {pair = pr = {b = 2, c = 1}, n = 5, other = pr = {b = 3, c = 4}}
  TypeError: A child must be a pair of a name and a value.
  TypeError: A child must be a pair of a name and a value.
  $2 = {pr = {b = 2, c = 1}, pr = {b = 3, c = 4}}
  TypeError: A child must be a pair of a name and a value.
  TypeError: A child must be a pair of a name and a value.
  pr = {b = 3, c = 4}
  TypeError: A child must be a pair of a name and a value.
  local = {pair = pr = {b = 2, c = 1}, n = 5, other = pr = {b = 3, c = 4}}
  TypeError: A child must be a pair of a name and a value.
  TypeError: A child must be a pair of a name and a value.
  #0  main () at prog.c:7
          local = {pair = pr = {b = 2, c = 1}, n = 5, other = pr = {b = 3, c = 4}}
  TypeError: A child must be a pair of a name and a value.
  TypeError: A child must be a pair of a name and a value.
  $3 = 1

The machine interface carries the errors in console records and the value whole in its answer.

  $ for abi in 32 64; do
  >   yrc -mabi=$abi -g -T sim.lds prog.c -o prog || exit
  >   printf '%s\n' '-enable-pretty-printing' '-interpreter-exec console "source printers.py"' \
  >     '-target-select sim' '-target-download' '-break-insert 7' '-exec-run' \
  >     '-var-create v * gp' '-data-evaluate-expression arr' '-stack-list-locals 1' |
  >     zox -q -nx -i=mi prog | mi-check | sed -n '/^\^done,name="v"/,$p' |
  >     grep -v -e '^(zox)' -e '^=' > mi-$abi.txt
  > done
  $ cmp mi-32.txt mi-64.txt && cat mi-64.txt
  ^done,name="v",numchild="3",value="{...}",type="struct holder",has_more="0"
  ~"TypeError: A child must be a pair of a name and a value.\n"
  ~"TypeError: A child must be a pair of a name and a value.\n"
  ^done,value="{pr = {b = 2, c = 1}, pr = {b = 3, c = 4}}"
  ~"TypeError: A child must be a pair of a name and a value.\n"
  ~"TypeError: A child must be a pair of a name and a value.\n"
  ^done,locals=[{name="local",value="{pair = pr = {b = 2, c = 1}, n = 5, other = pr = {b = 3, c = 4}}"}]

A base class printed by its printer inside a class that has none:

  $ cat > cls.cc <<'END'
  > struct pair { int b; int c; };
  > struct derived : pair { int d; };
  > derived gd = { { 2, 1 }, 9 };
  > int main() { return gd.d - 9; }
  > END
  $ for abi in 32 64; do
  >   yrc++ -std=c++17 -mabi=$abi -g -T sim.lds cls.cc -o cls || exit
  >   zox -nx -batch -ex 'file cls' -ex 'source printers.py' -ex 'print gd' -ex 'print 2' \
  >     > base-$abi.txt 2>&1
  > done
  $ cmp base-32.txt base-64.txt && cat base-64.txt
  $1 = {<pair> = pr = {b = 2, c = 1}, d = 9}
  TypeError: A child must be a pair of a name and a value.
  $2 = 2
