Watchpoint hardware that stops before the access, with the pc still at the store, is stepped past
the store at every trigger, not only the first: a conditional watchpoint whose condition fails
twice still has each store stepped with the watchpoints lifted, and stops at the third.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int g;\nint main(void) { return g; }\n' > w.c
  $ yrc -g -T sim.lds w.c -o w
  $ zox -nx -batch -ex 'set width 0' -ex 'file w' \
  >   -ex "target remote | python3 $SUPPORT/scripted_stub.py --watch-before 5 --log packets" \
  >   -ex 'watch g if g == 3' -ex continue -ex 'print g' -ex continue 2>&1 | sed 1,3d
  Hardware watchpoint 1: g
  
  Old value = 2
  New value = 3
  _start () at */platform/runtime/start/crti.S:13 (glob)
  13\t\tlui\t$sp, 0x8080 (esc)
  $1 = 3
  
  Program exited normally.

Every resume at the store is a step with the watchpoint lifted; only the resume after it is a
continue.

  $ grep -xE 'c|s' packets | tr -d '\n'; echo
  cscscscscsc
  $ awk '/^Z2/ { in_ = 1 } /^z2/ { in_ = 0 } $0 == "s" && in_ { print "stepped onto the store" }' packets
