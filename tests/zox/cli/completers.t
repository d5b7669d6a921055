Each command completes its argument as what it takes: a file name, a location, an expression,
symbols, a command, or nothing. Every command is asked to complete "zz" and "zzpair.zz" where a
file, a source file, symbols, a member and a user command all begin so, and what it offers names
its kind.

  $ cat > zzsrc.c <<'END'
  > struct pair { int zzleft; } zzpair;
  > int zzsym;
  > int main(void) { return zzsym + zzpair.zzleft; }
  > END
  $ yrc -g -c zzsrc.c -o prog.o && jov -e main -o prog prog.o && touch zzfile.txt
  $ printf 'define zzcommand\nend\n' > commands
  $ cat > asked <<'END'
  > file
  > exec-file
  > core-file
  > symbol-file
  > add-symbol-file
  > load
  > restore
  > cd
  > source
  > shell
  > make
  > directory
  > path
  > run
  > start
  > set args
  > set inferior-tty
  > set logging file
  > save-tracepoints
  > record
  > dump memory
  > dump srec value
  > append binary memory
  > edit
  > disassemble
  > break
  > tbreak
  > hbreak
  > thbreak
  > until
  > advance
  > jump
  > trace
  > ftrace
  > print
  > inspect
  > call
  > watch
  > rwatch
  > awatch
  > tvariable
  > output
  > set variable
  > set environment
  > unset environment
  > show environment
  > help
  > catch syscall
  > tcatch syscall
  > END

  $ python3 - <<'END' 2>&1
  > import subprocess
  > kinds = {
  >     ("zzfile.txt zzsrc.c", ""): "file names",
  >     ("zzpair zzsym", "zzpair.zzpair zzpair.zzsym"): "symbols",
  >     ("zzpair zzsrc.c zzsym", "zzpair.zzpair zzpair.zzsym"): "locations",
  >     ("zzpair zzsrc.c zzsym", "zzpair.zzleft"): "expressions",
  >     ("zzcommand", ""): "commands",
  >     ("", ""): "nothing",
  > }
  > commands = [line.strip() for line in open("asked")]
  > arguments = ["-x", "commands"]
  > for command in commands:
  >     for text in "zz", "zzpair.zz":
  >         arguments += ["-ex", "echo @\\n", "-ex", f"complete {command} {text}"]
  > shown = subprocess.run(["zox", "-nx", "-batch", "prog", *arguments], capture_output=True,
  >                        text=True).stdout.split("@\n")[1:]
  > for at, command in enumerate(commands):
  >     offered = tuple(" ".join(sorted(line.removeprefix(command + " ")
  >                                     for line in shown[2 * at + n].splitlines()))
  >                     for n in (0, 1))
  >     print(f"{command}: {kinds.get(offered, offered)}")
  > END
  file: file names
  exec-file: file names
  core-file: file names
  symbol-file: file names
  add-symbol-file: file names
  load: file names
  restore: file names
  cd: file names
  source: file names
  shell: file names
  make: file names
  directory: file names
  path: file names
  run: file names
  start: file names
  set args: file names
  set inferior-tty: file names
  set logging file: file names
  save-tracepoints: file names
  record: file names
  dump memory: file names
  dump srec value: file names
  append binary memory: file names
  edit: locations
  disassemble: locations
  break: locations
  tbreak: locations
  hbreak: locations
  thbreak: locations
  until: locations
  advance: locations
  jump: locations
  trace: locations
  ftrace: locations
  print: expressions
  inspect: expressions
  call: expressions
  watch: expressions
  rwatch: expressions
  awatch: expressions
  tvariable: expressions
  output: symbols
  set variable: symbols
  set environment: nothing
  unset environment: nothing
  show environment: nothing
  help: commands
  catch syscall: nothing
  tcatch syscall: nothing
