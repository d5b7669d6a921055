  $ run() { cat > script; zox -nx -batch -ex 'set width 0' -x script "$@"; }

A user-defined command takes arguments, loops, branches, and is shown as it was typed.

  $ run <<'END'
  > define walk
  >   while 1
  >     if $arg0
  >       echo $argc arguments: <$arg1> <$arg20>\n
  >     else
  >       # comments and blank lines go
  > 
  >       echo no\n
  >     end
  >     if(1)
  >       loop_break
  >     end
  >     loop_continue
  >   end
  > end
  > document walk
  > Walk, then stop.
  >   Indented.
  > end
  > walk 1 "a b" 'c d'
  > walk 0
  > show user walk
  > help walk
  > walk 1 only
  > END
  3 arguments: <"a b"> <'c d'0>
  no
  User command "walk":
    while 1
      if $arg0
        echo $argc arguments: <$arg1> <$arg20>\n
      else
        echo no\n
      end
      if (1)
        loop_break
      end
      loop_continue
    end
  
  Walk, then stop.
    Indented.
  script:24: Error in sourced command file:
  Missing argument 2 in user function.

Hooks do not run themselves, and survive the redefinition of either end.

  $ run <<'END'
  > set confirm off
  > define greet
  >   echo hello\n
  > end
  > define hook-greet
  >   echo before\n
  >   greet
  > end
  > define hookpost-greet
  >   echo after\n
  > end
  > define greet
  >   echo goodbye\n
  > end
  > set trace-commands on
  > greet
  > END
  +greet
  ++echo before\n
  before
  ++greet
  +++echo goodbye\n
  goodbye
  ++echo goodbye\n
  goodbye
  ++echo after\n
  after

A command may redefine itself while it runs, and may live under a prefix.

  $ printf 'define info self\necho new\\n\nend\n' > again
  $ run -ex 'show user' <<'END'
  > define info self
  >   source again
  >   echo old\n
  > end
  > info self
  > i self
  > END
  Redefine command "self"? (y or n) [answered Y; input not from terminal]
  old
  new
  User command "info self":
    echo new\n
  

Recursion ends in an error, whatever the limit, and leaves the debugger usable.

  $ run -ex dive -ex 'set max-user-call-depth 0' -ex dive -ex 'echo alive\n' <<'END'
  > define dive
  >   if 1
  >     dive
  >   end
  > end
  > END
  Max user call depth exceeded -- command aborted.
  Max user call depth exceeded -- command aborted.
  alive
  $ { seq 1023 | awk '{ print "define c" $1 "\nif 1\nc" $1 + 1 "\nend\nend" }'
  >   printf 'define c1024\necho bottom\\n\nend\nc1\n'; } | run
  bottom
  $ echo 'source script' | run 2>&1 | uniq
  script:1: Error in sourced command file:
  Command files are nested too deeply.
  $ yes 'if 1' | head -300 | run
  script:254: Error in sourced command file:
  Control nesting too deep!

Mistakes.

  $ printf 'define nop\nend\nwhile 0\nelse\n' | run -ex 'nop 1 2 3 4 5 6 7 8 9 10 11' -ex if \
  >   -ex 'define a.b' -ex 'define echo x' -ex 'document echo' -ex 'show user echo' -ex source
  warning: Error reading in canned sequence of commands.
  user defined function may only have 10 arguments.
  if/while commands require arguments.
  Junk in argument list: ".b"
  "echo" is not a prefix command.
  Command "echo" is built-in.
  Not a user command.
  source command requires file name of file to source.

"source -v" traces one file.

  $ printf 'if 1\necho in\\n\nend\n' > traced
  $ zox -nx -batch -ex 'source -v traced' -ex 'echo out\n'
  +if 1
  ++echo in\n
  in
  out
