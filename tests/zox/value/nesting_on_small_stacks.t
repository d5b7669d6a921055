How deeply an expression may nest is bounded by the stack the debugger was given, not only by a
count of levels: a small stack refuses what it cannot hold with the usual error, and the session
goes on, however the nesting comes about.

Nine thousand unary minuses are evaluated one inside the other; even a stack too small for the
usual reserve keeps room for an ordinary expression.  Every stack size gives the same answer.

  $ python3 -c "print('print ' + '-' * 9000 + '1')" > minuses.zox
  $ for size in 128 512 2048 8192; do
  >   (ulimit -s $size; zox -nx -batch -x minuses.zox -ex 'print 2' 2>&1; echo "status $?") \
  >     > minuses.$size
  > done
  $ cat minuses.128; for size in 512 2048 8192; do cmp minuses.128 minuses.$size; done
  minuses.zox:1: Error in sourced command file:
  Expression nests too deeply to evaluate.
  $1 = 2
  status 0

A convenience function that evaluates itself recurses through Python, whose own limit is lifted
here, until the stack runs short; each level's failure is reported on the way out.

  $ cat > recurse.py <<'EOF'
  > import sys
  > import zox
  > sys.setrecursionlimit(1000000)
  > class Recurse(zox.Function):
  >     def __init__(self):
  >         super().__init__("rec")
  >     def invoke(self, n):
  >         return zox.parse_and_eval("$rec(1)")
  > Recurse()
  > EOF
  $ for size in 2048 8192; do
  >   (ulimit -s $size
  >    zox -nx -batch -ex 'source recurse.py' -ex 'print $rec(1)' -ex 'print 2' 2>&1 |
  >      grep -v '^  ' | sort -u
  >    echo "status ${PIPESTATUS[0]}") > recursion.$size
  > done
  $ cat recursion.2048; cmp recursion.2048 recursion.8192
  $1 = 2
  Error while executing Python code.
  RuntimeError: Error while executing Python code.
  RuntimeError: Expression nests too deeply to evaluate.
  Traceback (most recent call last):
  status 0
