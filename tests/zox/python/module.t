The interpreter and the module: one-line commands and blocks, failures, settings read back, and
what the module holds.

  $ zox -nx -batch -ex 'python print(23)' -ex 'python import sys; sys.stderr.write("to the debugger\n")'
  23
  to the debugger

A block in a command file runs as one text, in which Python's own indentation counts.

  $ cat > block.zox <<'END'
  > python
  > x = 1
  > if x:
  >     print(x + 1)
  > end
  > define twice
  >   python print("twice", 2 * int(zox.parse_and_eval("$arg0")))
  > end
  > twice 21
  > END
  $ zox -nx -batch -x block.zox
  2
  twice 42

Code that raises shows its traceback and fails the command, so the rest of a command file is not
run. The interpreter's report is shown even with print-stack off.

  $ printf 'python raise ValueError("boom")\nprint 1\n' > fails.zox
  $ zox -nx -batch -x fails.zox
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  ValueError: boom
  fails.zox:1: Error in sourced command file:
  Error while executing Python code.
  $ zox -nx -batch -ex 'maintenance set python print-stack off' -ex 'python 1/0' -ex 'python print("after")'
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  ZeroDivisionError: division by zero
  Error while executing Python code.
  after
  $ zox -nx -batch -ex 'maintenance show python'
  auto-load:  Whether Python code will be auto-loaded when an object is opened is on.
  print-stack:  Whether Python stack will be printed on error is on.

A script named on "source" runs with its own file name in tracebacks, and its errors are only
printed.

  $ printf 'import zox\nprint("sourced", zox.TARGET_CONFIG)\nraise KeyError("k")\n' > s.py
  $ zox -nx -batch -ex 'source s.py' -ex 'python print("goes on")'
  sourced mips64-kaldrunex
  Traceback (most recent call last):
    File "s.py", line 3, in <module>
      raise KeyError("k")
  KeyError: 'k'
  goes on

SystemExit is an exception like any other: it fails the command, or is printed for a sourced
script, and the session goes on, in the console and in the machine interface.

  $ printf 'import sys\nsys.exit(4)\n' > exits.py
  $ zox -nx -batch -ex 'python raise SystemExit(3)' -ex 'source exits.py' -ex 'print 1' 2>&1
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  SystemExit: 3
  Error while executing Python code.
  Traceback (most recent call last):
    File "exits.py", line 2, in <module>
      sys.exit(4)
  SystemExit: 4
  $1 = 1
  $ printf '%s\n' 'python raise SystemExit(3)' '-data-evaluate-expression 1' | zox -nx -q -i=mi
  (zox) 
  &"python raise SystemExit(3)\n"
  ~"Traceback (most recent call last):\n"
  ~"  File \"<string>\", line 1, in <module>\n"
  ~"SystemExit: 3\n"
  &"Error while executing Python code.\n"
  ^error,msg="Error while executing Python code."
  (zox) 
  ^done,value="1"
  (zox) 

Settings come back as Python values by kind; an unknown name and a command that is no setting are
errors.

  $ zox -nx -batch -ex 'python print(repr(zox.parameter("print elements")), zox.parameter("input-radix"), zox.parameter("print pretty"), repr(zox.parameter("prompt")))' \
  >   -ex 'set print elements 0' -ex 'python print(zox.parameter("print elements"))' \
  >   -ex 'python zox.parameter("frobnicate")' -ex 'python zox.parameter("version")' 2>&1 | grep -v '^  File'
  200 10 False '(zox) '
  None
  Traceback (most recent call last):
  RuntimeError: could not find parameter `frobnicate'
  Error while executing Python code.
  Traceback (most recent call last):
  RuntimeError: `version' is not a parameter
  Error while executing Python code.

"execute" runs a command, and a debugger error there becomes RuntimeError; "write" goes to the
debugger's output, as everything Python prints does.

  $ zox -nx -batch -ex 'python zox.execute("print 6 * 7"); zox.write("written\n"); zox.flush()' \
  >   -ex 'python
  > try:
  >     zox.execute("frobnicate")
  > except RuntimeError as e:
  >     print("caught:", e)
  > ' -ex 'python zox.execute("print 1", 1)' 2>&1 | grep -v '^  File'
  $1 = 42
  written
  caught: Undefined command: "frobnicate".  Try "help".
  Traceback (most recent call last):
  TypeError: argument 2 must be bool, not int
  Error while executing Python code.

The module's functions, types and constants, each with its documentation.

  $ zox -nx -batch -ex 'python
  > import zox
  > for name in ["history", "execute", "parameter", "default_visualizer", "current_objfile",
  >              "objfiles", "selected_frame", "frame_stop_reason_string", "lookup_type",
  >              "parse_and_eval", "write", "flush"]:
  >     print(name, "--", getattr(zox, name).__doc__.split("\n")[-1])
  > for name in ["Value", "Frame", "Command", "Function", "Type", "Field", "Objfile"]:
  >     print(name, "--", getattr(zox, name).__doc__)
  > print(hasattr(zox, "LazyString"), zox.pretty_printers, zox.VERSION)
  > print(zox.HOST_CONFIG != "", zox.TARGET_CONFIG)
  > print(sorted(n for n in dir(zox) if n.startswith("TYPE_CODE_")).__len__(), zox.TYPE_CODE_PTR, zox.TYPE_CODE_NAMESPACE, zox.TYPE_CODE_INTERNAL_FUNCTION)
  > print(len([n for n in dir(zox) if n.startswith("COMMAND_")]), zox.COMMAND_NONE, zox.COMMAND_OBSCURE, zox.COMMAND_MAINTENANCE)
  > print(len([n for n in dir(zox) if n.startswith("COMPLETE_")]), zox.COMPLETE_SYMBOL)
  > print(len([n for n in dir(zox) if n.endswith("_FRAME") or n.startswith("FRAME_UNWIND_")]), zox.SENTINEL_FRAME, zox.FRAME_UNWIND_NO_SAVED_PC)
  > '
  history -- Get a value from history
  execute -- Execute a zox command
  parameter -- Return a zox parameter's value
  default_visualizer -- Find the default visualizer for a Value.
  current_objfile -- Return the current Objfile being loaded, or None.
  objfiles -- Return a sequence of all loaded objfiles.
  selected_frame -- Return the selected frame object.
  frame_stop_reason_string -- Return a string explaining unwind stop reason.
  lookup_type -- Return a Type corresponding to the given name.
  parse_and_eval -- Parse String as an expression, evaluate it, and return the result as a Value.
  write -- Write a string using zox's filtered stream.
  flush -- Flush zox's filtered stdout stream.
  Value -- ZOX value object
  Frame -- ZOX frame object
  Command -- ZOX command object
  Function -- ZOX function object
  Type -- ZOX type object
  Field -- ZOX field object
  Objfile -- ZOX objfile object
  False [] 1.0.0
  True mips64-kaldrunex
  26 1 26 28
  11 -1 10 11
  5 4
  10 5 5

The help of the command shows how to give code on its line.

  $ zox -nx -batch -ex 'help python'
  Evaluate a Python command.
  
  The command can be given as an argument, for instance:
  
      python print(23)
  
  If no argument is given, the following lines are read and used
  as the Python commands.  Type a line containing "end" to indicate
  the end of the command.
