The target stack starts with the dummy layer alone, which cannot run anything.

  $ z() { zox -nx -batch "$@" 2>&1; }
  $ z -ex 'maintenance print target-stack' -ex 'info target' -ex 'target' -ex 'run' \
  >   -ex 'sim info' -ex 'core-file' -ex 'core-file core'
  The current target stack is:
    - None (None)
  Argument required (target name).  Try `help target'
  Don't know how to run.  Try "help target".
  Not connected to the simulator target
  ZOX can't read core files on this machine.
  ZOX can't read core files on this machine.

Execution commands refuse to work without a process, each with its own words.

  $ z -ex kill -ex continue -ex stepi -ex next -ex 'signal SIGINT' -ex jump -ex finish -ex until \
  >   -ex 'advance' -ex detach -ex 'info program'
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not being run.
  The program is not running.
  The program is not running.
  The program is not running.
  The program is not being run.
  The program being debugged is not being run.

The executable must exist and be named.

  $ z -ex 'exec-file -a -b' -ex 'file nosuch'
  No executable file name was specified
  nosuch: No such file or directory.
  $ echo text > text
  $ z -ex 'file text' -ex 'info target'
  "*/text": not in executable format: File format not recognized (glob)

The symbol file is named, then the executable's sections with its entry point.

  $ printf '\t.globl main\nmain:\tb main\n\tnop\n\t.data\n\t.word 1\n\t.bss\n\t.space 8\n' > sec.s
  $ as -n32 -o sec.o sec.s && jov -e main -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o sec sec.o
  $ z sec -ex 'set width 0' -ex 'info files' | sed "s|$PWD/||"
  Symbols from "sec".
  Local exec file:
  \t`sec', file type elf32-ntradbigmips. (esc)
  \tEntry point: 0x80010000 (esc)
  \t0x80010000 - 0x80010010 is .text (esc)
  \t0x80010010 - 0x80010020 is .data (esc)
  \t0x80010020 - 0x80010030 is .bss (esc)

Inferiors are listed newest first, and numbers are never given twice.

  $ z -ex 'add-inferior -copies 2' -ex 'inferior 2' -ex 'info inferiors' -ex 'remove-inferior 2' \
  >   -ex 'inferior 1' -ex 'remove-inferior 2' -ex 'remove-inferior 9' -ex 'add-inferior foo' \
  >   -ex 'add-inferior -copies 0' -ex add-inferior -ex 'info inferiors'
  Added inferior 2
  Added inferior 3
  [Switching to inferior 2 [process 0] (<noexec>)]
    Num  Description       Executable        
    3    <null>                              
  * 2    <null>                              
    1    <null>                              
  Can not remove current symbol inferior.
  [Switching to inferior 1 [process 0] (<noexec>)]
  Inferior ID 9 not known.
  Invalid argument
  Added inferior 4
    Num  Description       Executable        
    4    <null>                              
    3    <null>                              
  * 1    <null>                              

Arguments and the terminal are kept for the next run.

  $ z -ex 'show args' -ex 'set args a b' -ex 'show args' -ex 'show inferior-tty' \
  >   -ex 'set inferior-tty /dev/null' -ex 'show inferior-tty' --args nosuch x y
  nosuch: No such file or directory.
  Argument list to give program being debugged when it is started is "x y".
  Argument list to give program being debugged when it is started is "a b".
  Terminal for future runs of program being debugged is "".
  Terminal for future runs of program being debugged is "/dev/null".

The environment of the next run starts as the debugger's own and is changed apart from it.

  $ e() { env -i HOME=/nonexistent PATH=/bin "$BUILD/bin/zox" -nx -batch "$@" 2>&1; }
  $ e -ex 'show environment' -ex 'set environment FOO bar=baz' -ex 'show environment FOO' \
  >   -ex 'set environment  G = h' -ex 'show environment G' -ex 'set environment E' \
  >   -ex 'show environment E' -ex 'unset environment FOO' -ex 'show environment FOO' \
  >   -ex 'path /usr' -ex 'path /bin' -ex 'show paths' -ex 'unset environment' -ex 'show environment' \
  >   -ex 'show paths' -ex 'set environment =x'
  HOME=/nonexistent
  PATH=/bin
  LINES=24
  COLUMNS=80
  FOO = bar=baz
  G = h
  Setting environment variable "E" to null value.
  E = 
  Environment variable "FOO" not defined.
  Executable and object file path: /bin:/usr
  Executable and object file path: 
  Argument required (environment variable to set).

Arguments from the command line are quoted for the shell.

  $ e -ex 'show args' --args prog a '' 'b c' "$(printf 'x\ny')" | tail -2
  Argument list to give program being debugged when it is started is "a '' b\ c x'
  'y".
