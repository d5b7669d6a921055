Frames, commands, convenience functions and object files of scripts.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > prog.c <<'END'
  > int total;
  > 
  > int add(int a, int b) {
  >   int sum = a + b;
  >   total += sum;
  >   return sum;
  > }
  > 
  > int main(void) {
  >   int local = 3;
  >   local = add(local, 4);
  >   return local - 7;
  > }
  > END
  $ yrc -g -T sim.lds prog.c -o prog

The stack seen from a breakpoint in a called function: frames by identity, compared by it, and
invalid once the program has gone on.

  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'target sim' -ex load -ex 'break add' -ex run -ex 'python
  > f = zox.selected_frame()
  > up = f.older()
  > print(f.name(), f.type() == zox.NORMAL_FRAME, f.unwind_stop_reason(), f.is_valid())
  > print(up.name(), up.newer() == f, f == zox.selected_frame(), f != up, len({f, zox.selected_frame()}))
  > print(f.read_var("a"), f.read_var("b"), up.read_var("local"), f.read_var("total"))
  > print(f.pc() == int(zox.parse_and_eval("$pc")) % 2**64, str(f).startswith("{stack=0x"))
  > print(zox.frame_stop_reason_string(1), "/", zox.frame_stop_reason_string(5))
  > for bad in ["f < up", "f.read_var(1)", "f.read_var(\"nosuch\")", "zox.frame_stop_reason_string(6)", "zox.frame_stop_reason_string(0)"]:
  >     try:
  >         eval(bad)
  >     except Exception as e:
  >         print(bad, "->", type(e).__name__, e)
  > ' -ex continue -ex 'python print(f.is_valid())' -ex 'python f.name()' 2>&1 |
  >   sed -n '/^Breakpoint 1, /,$p' | tail -n +3 | grep -v '^  File'
  add True 0 True
  main True True True 1
  3 4 3 0
  True True
  unwinder did not report frame ID / frame did not save the PC
  f < up -> TypeError '<' not supported between instances of 'zox.Frame' and 'zox.Frame'
  f.read_var(1) -> TypeError argument must be a symbol or string
  f.read_var("nosuch") -> ValueError variable 'nosuch' not found
  zox.frame_stop_reason_string(6) -> ValueError Invalid frame stop reason.
  zox.frame_stop_reason_string(0) -> ValueError Invalid frame stop reason.
  
  Program exited normally.
  False
  Traceback (most recent call last):
  RuntimeError: Frame is invalid.
  Error while executing Python code.
  $ zox -nx -batch -ex 'python zox.selected_frame()' 2>&1 | tail -2
  RuntimeError: No frame is currently selected.
  Error while executing Python code.

A command of a script: its documentation is its help, it completes through its own method or a
completer of the table, and its errors become the debugger's.

  $ cat > commands.py <<'END'
  > import zox
  > 
  > class Greet(zox.Command):
  >     """Greet someone.
  > Prints a greeting for the argument."""
  >     def __init__(self):
  >         super().__init__("greet", zox.COMMAND_DATA)
  >     def invoke(self, arg, from_tty):
  >         print("hello, %s (%s)" % (arg, from_tty))
  >     def complete(self, text, word):
  >         if word == "to":
  >             return zox.COMPLETE_SYMBOL
  >         return [w for w in ["alpha", "beta", "alps"] if w.startswith(word)] + [3]
  > 
  > class Thing(zox.Command):
  >     def __init__(self):
  >         super().__init__("info mything", zox.COMMAND_STATUS, zox.COMPLETE_COMMAND)
  >     def invoke(self, arg, from_tty):
  >         raise RuntimeError("it broke on " + arg)
  > 
  > class Group(zox.Command):
  >     """A group of commands."""
  >     def __init__(self):
  >         super().__init__("group  ", zox.COMMAND_SUPPORT, prefix=True)
  > 
  > class Member(zox.Command):
  >     """One of the group."""
  >     def __init__(self):
  >         super().__init__("group member", zox.COMMAND_SUPPORT)
  >     def invoke(self, arg, from_tty):
  >         print("member", repr(arg))
  >         raise KeyError()
  > 
  > class Plus(zox.Function):
  >     """Adds seven."""
  >     def __init__(self):
  >         super().__init__("plus7")
  >     def invoke(self, x):
  >         return x + 7
  > 
  > class Seven(zox.Function):
  >     def __init__(self):
  >         super().__init__("seven")
  >     def invoke(self):
  >         return 7
  > 
  > Greet(); Thing(); Group(); Member(); Plus(); Seven()
  > for name, args in [("print frob", (zox.COMMAND_DATA,)), ("nosuch frob", (zox.COMMAND_DATA,)),
  >                    ("  ", (zox.COMMAND_DATA,)), ("x", (12,)), ("x", (0, 5))]:
  >     try:
  >         zox.Command(name, *args)
  >     except RuntimeError as e:
  >         print("error:", e)
  > try:
  >     g = Greet(); g.__init__()
  > except RuntimeError as e:
  >     print("error:", e)
  > END
  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'source commands.py' -ex 'greet world' -ex 'help greet' \
  >   -ex 'complete greet al' -ex 'complete greet to' -ex 'complete info mything gr' -ex 'info mything now' \
  >   -ex 'group' -ex 'help group' -ex 'group member  x y ' -ex 'print $plus7(35)' -ex 'print $seven()' \
  >   -ex 'python print(zox.parse_and_eval("$seven()").type)' -ex 'help function plus7' -ex 'help function seven' \
  >   -ex 'python zox.execute("greet again", True)' 2>&1 | grep -v '^  File\|^    raise'
  error: 'print' is not a prefix command
  error: could not find command prefix nosuch
  error: no command name found
  error: invalid command class argument
  error: invalid completion type argument
  error: command object already initialized
  hello, world (False)
  Greet someone.
  Prints a greeting for the argument.
  greet alpha
  greet alps
  greet total
  info mything greet
  info mything group
  Traceback (most recent call last):
  RuntimeError: it broke on now
  Error occurred in Python command: it broke on now
  A group of commands.
  
  List of group subcommands:
  
  group member -- One of the group
  
  Type "help group" followed by group subcommand name for full documentation.
  Type "apropos word" to search for commands related to "word".
  Command name abbreviations are allowed if unambiguous.
  member 'x y'
  Traceback (most recent call last):
  KeyError
  Error occurred in Python command.
  $1 = 42
  $2 = 7
  long
  Adds seven.
  This function is not documented.
  hello, again (True)

Object files: one Objfile each, with its own list of printers, which must stay a list.

  $ zox -nx -batch -ex 'file prog' -ex 'python
  > o = zox.objfiles()[0]
  > print(o.filename.endswith("/prog"), o is zox.objfiles()[0], o.pretty_printers, zox.current_objfile())
  > for bad in ["setattr(o, \"pretty_printers\", ())", "delattr(o, \"pretty_printers\")"]:
  >     try:
  >         eval(bad)
  >     except TypeError as e:
  >         print(e)
  > mine = zox.Objfile()
  > print(mine.filename, mine.pretty_printers)
  > ' -ex 'file' -ex 'python print(o.filename, zox.objfiles())' 2>&1 | grep -v '^No executable\|^No symbol file'
  True True [] None
  the pretty_printers attribute must be a list
  cannot delete the pretty_printers attribute
  None []
  None []

A script beside the program, named after its real path (past a symbolic link), runs when the program is read, with the
object file at hand; one that anyone may write is refused.

  $ mkdir real && mv prog real/prog && ln -s real/prog prog
  $ printf 'import zox\nprint("loading for", zox.current_objfile().filename.split("/")[-1])\n' > real/prog-zox.py
  $ zox -nx -batch -ex 'file prog' -ex 'python print(zox.current_objfile())'
  loading for prog
  None
  $ chmod o+w real/prog-zox.py
  $ zox -nx -batch -ex 'file prog' 2>&1 | sed "s|$PWD/||"
  warning: Not loading "real/prog-zox.py": it is writable by all, or owned by neither you nor root.
  $ chmod o-w real/prog-zox.py
  $ zox -nx -batch -ex 'maintenance set python auto-load off' -ex 'file prog'
