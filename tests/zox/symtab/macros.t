Macros defined by the user expand as the preprocessor would expand them.

  $ cat > macros.zox <<'END'
  > macro define MIN(x,y) ((x) < (y) ? (x) : (y))
  > macro expand MIN(1,2)
  > macro define A B
  > macro define B A
  > macro expand A + B
  > macro define STR(x) #x
  > macro expand STR(  a   +  "q\\"  )
  > macro define CAT(a,b) a ## b
  > macro expand CAT(x, y) CAT(x+, 1)
  > macro define E(fmt, ...) f(fmt, ## __VA_ARGS__)
  > macro expand E(s) E(s, 1, 2)
  > macro define M -
  > macro expand -M /* kept */ M
  > macro define G(a,b) a
  > macro expand G STR()
  > macro define V(fmt, args...) f(fmt, args)
  > macro expand V("%d", 1, 2)
  > END
  $ zox -nx -batch -x macros.zox -ex 'macro expand G()' 2>&1
  expands to: ((1) < (2) ? (1) : (2))
  expands to: A + B
  expands to: "a + \"q\\\\\""
  expands to: xy x+1
  expands to: f(s) f(s,1, 2)
  expands to: - - /* kept */ -
  expands to: G ""
  expands to: f("%d", 1, 2)
  Wrong number of arguments to macro `G' (expected 2, got 1).

Definitions are checked as they are read, listed back as they were given, and replaced or removed
by name.

  $ zox -nx -batch -ex 'macro define F(a, a) a' -ex 'macro define F(a b) a' -ex 'macro define F(' \
  >   -ex 'macro define 9x' -ex 'macro define' -ex 'macro define F (x) x' -ex 'macro define X 1' \
  >   -ex 'macro define X 2' -ex 'macro define V(fmt, args...) f(fmt, args)' -ex 'macro list' \
  >   -ex 'info macro F' -ex 'macro undef X' -ex 'macro list' -ex 'info macro X' \
  >   -ex 'macro expand-once X' -ex 'macro expand' 2>&1
  Two macro arguments with identical names.
  ',' or ')' expected at end of macro arguments.
  Macro is missing an argument.
  Invalid macro name.
  usage: macro define NAME[(ARGUMENT-LIST)] [REPLACEMENT-LIST]
  macro define F (x) x
  macro define V(fmt, args...) f(fmt, args)
  macro define X 2
  Defined at <user-defined>:-1
  #define F (x) x
  macro define F (x) x
  macro define V(fmt, args...) f(fmt, args)
  The symbol `X' has no definition as a C/C++ preprocessor macro
  at <user-defined>:-1
  Expand-once not implemented yet.
  You must follow the `macro expand' command with the expression you
  want to expand.
