Tracepoints share the breakpoints' numbers; their pass counts, action lists and trace state
variables are kept as typed and checked as they are entered.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > a.c <<'END'
  > enum colour { red, green } paint;
  > int g;
  > int f(int n) { int local = n * 2; return local + g; }
  > int main(void) { return f(3); }
  > END
  $ yrc -g -T sim.lds a.c -o a
  $ cat > script <<'END'
  > file a
  > break main
  > trace f
  > print $tpnum
  > ftrace main
  > trace a.c:3
  > actions 2
  > collect $regs, g
  > frobnicate 3
  > break 4
  > collect green
  > while-stepping 10
  > collect local
  > while-stepping 0
  > end
  > # a comment
  > teval g + 1
  > end
  > actions 4
  > end
  > passcount 5
  > passcount 3 2-4
  > passcount 3 9
  > passcount 3 3-9
  > info tracepoints
  > save-tracepoints saved
  > END

The action list keeps every line accepted, both ends included, and sets the step count; lines
that are no action, or a constant, are refused with a warning and dropped. A list of "end"
alone leaves no actions. "passcount" with no number takes the last tracepoint; a range sets each
in it, and the part of it beyond the last number given is reported in one line.

  $ zox -nx -batch -x script 2>&1
  Breakpoint 1 at 0x80010168: file a.c, line 4.
  Tracepoint 2 at 0x80010118: file a.c, line 3.
  $1 = 2
  Fast tracepoint 3 at 0x80010168: file a.c, line 4.
  Tracepoint 4 at 0x80010118: file a.c, line 3.
  warning: 'frobnicate 3' is not an action that I know, or is ambiguous.
  warning: 'break 4' is not a supported tracepoint action.
  warning: constant green (value 1) will not be collected.
  warning: 'while-stepping 0': bad step-count; command ignored.
  No tracepoint number 9.
  No tracepoint numbers 5 to 9.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80010168 in main at a.c:4
  2       tracepoint     keep y   0x80010118 in f at a.c:3
  \tpass count 3  (esc)
  \tstep count 10  (esc)
        A\tcollect $regs, g (esc)
        A\twhile-stepping 10 (esc)
        A\tcollect local (esc)
        A\tend (esc)
        A\tteval g + 1 (esc)
        A\tend (esc)
  3       fast tracepoint keep y   0x80010168 in main at a.c:4
  \tpass count 3  (esc)
  4       tracepoint     keep y   0x80010118 in f at a.c:3
  \tpass count 3  (esc)

A saved script writes each tracepoint as "trace", with its pass count and its actions indented
by their block.

  $ cat saved
  trace f
    passcount 3
    actions
      collect $regs, g
      while-stepping 10
        collect local
        end
      teval g + 1
      end
  trace main
    passcount 3
  trace a.c:3
    passcount 3

The pseudo-commands work only in an action list; the other forms are refused as the system says.

  $ zox -nx -batch -ex 'file a' -ex collect -ex 'while-stepping 3' -ex end -ex 'info tracepoints' \
  >   -ex 'trace f' -ex 'passcount 5 all x' -ex 'passcount' -ex 'passcount 7 all' \
  >   -ex 'info tracepoints' -ex 'save-tracepoints' -ex 'delete tracepoints' -ex 'info tp' \
  >   -ex 'save-tracepoints x' 2>&1
  This command can only be used in a tracepoint actions list.
  This command can only be used in a tracepoint actions list.
  This command cannot be used at the top level.
  No tracepoints.
  Tracepoint 1 at 0x80010118: file a.c, line 3.
  Junk at end of arguments.
  passcount command requires an argument (count + optional TP num)
  Num     Type           Disp Enb Address    What
  1       tracepoint     keep y   0x80010118 in f at a.c:3
  \tpass count 7  (esc)
  Argument required (file name in which to save tracepoints)
  No tracepoints.
  warning: save-tracepoints: no tracepoints to save.

Trace state variables: made once, then given a new initial value; deleted by their names.

  $ zox -nx -batch -ex 'file a' -ex 'info tvariables' -ex 'tvariable $v = 5' -ex 'tvariable $v = 3 + 4' \
  >   -ex 'tvariable $w' -ex 'tvariable g' -ex 'tvariable' -ex 'info tvariables' \
  >   -ex 'delete tvariable v $w $nope' -ex 'info tvariables' -ex 'delete tvariable' \
  >   -ex 'info tvariables' 2>&1
  No trace state variables.
  Trace state variable $v created, with initial value 5.
  Trace state variable $v now has initial value 7.
  Trace state variable $w created, with initial value 0.
  Syntax must be $NAME [ = EXPR ]
  Argument required (trace state variable name).
  Name\t\t  Initial\tCurrent (esc)
  $v                7             <undefined>
  $w                0             <undefined>
  warning: Name "v" not prefixed with '$', ignoring
  warning: No trace variable named "$nope", not deleting
  Name\t\t  Initial\tCurrent (esc)
  $v                7             <undefined>
  Delete all trace state variables? (y or n) [answered Y; input not from terminal]
  No trace state variables.

Without a run, "$NAME" of a trace state variable reads its initial value, which only
"tvariable" changes; once the variable is gone the name is an ordinary convenience variable.

  $ zox -nx -batch -ex 'tvariable $v = 5' -ex 'print $v * 2' -ex 'ptype $v' -ex 'set $v = 1' \
  >   -ex 'tvariable $v = 6' -ex 'print $v' -ex 'delete tvariable $v' -ex 'print $v' \
  >   -ex 'set $v = 1' -ex 'print $v' 2>&1
  Trace state variable $v created, with initial value 5.
  $1 = 10
  type = long long
  Left operand of assignment is not an lvalue.
  Trace state variable $v now has initial value 6.
  $2 = 6
  $3 = void
  $4 = 1

"info scope" says where each local of a place lives, and what collecting it would take.

  $ zox -nx -batch -ex 'file a' -ex 'info scope f' -ex 'info scope main' -ex 'info scope' 2>&1
  Scope for f:
  Symbol n is a variable with multiple locations, length 4.
  Symbol local is a variable with multiple locations, length 4.
  Scope for main contains no locals or arguments.
  requires an argument (function, line or *addr) to define a scope

A pending tracepoint has no place to compile its actions for, nor to tell a target of.

  $ printf 'file a\nset breakpoint pending on\ntrace nowhere\nactions\ncollect g\nend\n' > pending
  $ zox -nx -batch -ex 'set width 0' -x pending -ex "target remote | python3 $SUPPORT/scripted_stub.py --trace 1" \
  >   -ex tstart -ex 'info tracepoints' 2>&1 | grep -v '^_start\|^13'
  Function "nowhere" not defined.
  Tracepoint 1 (nowhere) pending.
  pending:5: Error in sourced command file:
  Tracepoint 1 has no locations; it is pending.
  Tracepoint 1 has no locations; it is pending.
  Num     Type           Disp Enb Address    What
  1       tracepoint     keep y   <PENDING>  nowhere
