The stepping decisions, as the run-control trace shows them: "step" enters the function and stops
after its prologue; "next" over the recursive call lets it run to a step-resume breakpoint at the
caller, bound to the caller's frame, so the inner calls pass through it.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp $SUPPORT/../../examples/fact.c fact.c
  $ yrc -g -T sim.lds fact.c -o fact
  $ zox -nx -batch -ex 'file fact' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'set debug infrun 1' -ex step -ex next -ex next -ex 'set debug infrun 0' -ex 'info frame' 2>&1 |
  >   grep -E '^(infrun: (stepp|step-|BPSTAT|keep)|[0-9]+[[:space:]]| pc = )' | uniq -c | sed -E 's/0x[0-9a-f]+/ADDR/g'
        1 8\t  int result = fact(4); (esc)
        1 infrun: stepped into subroutine
        1 infrun: BPSTAT_WHAT_STEP_RESUME
        1 infrun: stepped into subroutine
        1 2\t  if (n <= 1) (esc)
        2 infrun: stepping inside range [ADDR-ADDR]
        1 infrun: stepped to a different line
        1 4\t  return n * fact(n - 1); (esc)
        4 infrun: stepping inside range [ADDR-ADDR]
        1 infrun: stepped into subroutine
        1 infrun: BPSTAT_WHAT_SINGLE
        2 infrun: step-resume breakpoint is inserted
        1 infrun: BPSTAT_WHAT_SINGLE
        2 infrun: step-resume breakpoint is inserted
        1 infrun: BPSTAT_WHAT_STEP_RESUME
        6 infrun: stepping inside range [ADDR-ADDR]
        1 infrun: stepped to a different line
        1 5\t} (esc)
        1  pc = ADDR in fact (fact.c:5); saved pc ADDR
