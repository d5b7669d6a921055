  $ run() { printf '%s\n' "$@" | zox -nx -q -ex 'set width 0' -ex 'set prompt' 2>&1 | sed '$d'; }

Command words may be abbreviated and typed in capitals.

  $ run 'ECH a\tb\101\n' 'maintenance internal-' 'maintenance bogus word' 'show history s' '!ls'
  a\tbA (esc)
  Ambiguous maintenance command "internal-": internal-error, internal-warning.
  Undefined maintenance command: "bogus word".  Try "help maintenance".
  Ambiguous show history command "s": save, size.
  Undefined command: "".  Try "help".

Help.

  $ run 'help show logging' 'apropos ^DUMP-M' 'apropos \(' 'help user-defined' | head -19
  Show logging options
  
  List of show logging subcommands:
  
  show logging file -- Show the current logfile
  show logging overwrite -- Show whether logging overwrites or appends to the log file
  show logging redirect -- Show the logging output mode
  
  Type "help show logging" followed by show logging subcommand name for full documentation.
  Type "apropos word" to search for commands related to "word".
  Command name abbreviations are allowed if unambiguous.
  maintenance dump-me -- Get fatal error; make debugger dump its core
  Error in regular expression:Unmatched ( or \(
  User-defined commands.
  The commands in this class are those defined by the user.
  Use the "define" command to define a command.
  
  List of commands:
  
  $ run help | grep -E '^(List|aliases|internals|echo)'
  List of classes of commands:
  aliases -- Aliases of other commands
  internals -- Maintenance commands

Every command that completes is in "help all", and has help of its own; only the bookmark
commands are missing from the list, as their class has no entry of its own.

  $ run complete > names; run 'help all' | cut -d' ' -f1 | sort -u | comm -13 - names
  bookmark
  goto-bookmark
  $ sed 's/^/help /' names | zox -nx -q 2>&1 > /dev/null

Completion of commands, the words of settings, and file names.

  $ touch notes.txt notes.txt~
  $ run 'complete dump srec ' 'complete set max-user-c' 'complete set confirm o' 'complete q' \
  >   'complete set script-extension s' 'complete help maintenance dump-' 'complete source -v not' \
  >   'complete dump nothing x' 'complete interpreter-exec con' | grep -v '^quit$'
  dump srec memory
  dump srec value
  set max-user-call-depth
  set confirm off
  set confirm on
  set script-extension soft
  set script-extension strict
  help maintenance dump-me
  source -v notes.txt
  interpreter-exec console

A deprecated command or alias warns once.

  $ run 'maintenance deprecate echo "say"' 'echo 1\n' 'echo 2\n' 'maintenance deprecate h' 'h quit' \
  >   'maintenance deprecate echo' 'maintenance undeprecate echo' 'echo 3\n' 'mt deprecate bogus'
  Warning: command 'echo' is deprecated.
  Use 'say'.
  
  1
  2
  Warning: 'h', an alias for the command 'help' is deprecated.
  No alternative known.
  
  Exit zox.
  3
  Can't find command 'bogus' to deprecate.

The working directory is remembered as it was reached.

  $ mkdir -p a/b a/c/d && ln -s a/c link
  $ run 'cd a/b' 'cd ../c/./d/' 'cd ../../../link' 'cd nowhere' 'cd /' | sed "s|$(pwd -P)|TOP|"
  Working directory TOP/a/b.
  Working directory TOP/a/c/d.
  Working directory TOP/link
   (canonically TOP/a/c).
  nowhere: No such file or directory.
  Working directory /.

Another interpreter runs commands until one fails.

  $ run 'interpreter-exec console "echo a\\n" bogus "echo b\\n"' 'interpreter-exec x y'
  a
  Undefined command: "bogus".  Try "help".
  error in command: "bogus".
  Could not find interpreter "x".

Logging copies output and errors, or takes them, and outlasts a switch of interpreters.

  $ run 'set logging on' 'echo both\n' bogus 'interpreter-exec console "echo inner\\n"' \
  >   'set logging on other' 'set logging off' 'set logging redirect' 'set logging on' \
  >   'show logging' 'set logging off'
  Copying output to zox.txt.
  both
  Undefined command: "bogus".  Try "help".
  inner
  Already logging to zox.txt.
  Done logging to zox.txt.
  Redirecting output to other.
  Done logging to other.
  $ cat zox.txt other
  both
  Undefined command: "bogus".  Try "help".
  inner
  Already logging to zox.txt.
  Currently logging to "other".
  Logs will be appended to the log file.
  Output will be sent only to the log file.

A log that could not be written whole is an error when it ends.

  $ run 'set logging file /dev/full' 'set logging on' 'echo lost\n' 'set logging off' 'echo on\n'
  Copying output to /dev/full.
  lost
  Done logging to /dev/full.
  Some of the log was not written to /dev/full.
  on

An internal error quits, or dumps core, or neither, as the settings say.

  $ ulimit -c 0
  $ broken() { zox -nx -batch "$@" -ex 'mt internal-error oops' -ex 'echo alive\n' < /dev/null; }
  $ broken -ex 'mt set internal-error quit no' -ex 'mt set internal-error corefile no'
  alive
  $ broken -ex 'mt set internal-error corefile no'
  *zox/cli/maintenance.cc:*: internal-error: oops (glob)
  A problem internal to ZOX has been detected,
  further debugging may prove unreliable.
  Quit this debugging session? (y or n) [answered Y; input not from terminal]
  [1]
  $ broken -ex 'mt set internal-error quit no' 2>&1 | tail -2
  Unable to dump core, use `ulimit -c unlimited' before executing ZOX next time.
  alive
