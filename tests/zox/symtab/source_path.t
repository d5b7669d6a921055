The source path starts as the compilation directory and the working directory. A directory named
again moves to the front; one named twice in one command is added once.

  $ mkdir a b
  $ zox -nx -batch -ex 'show directories' -ex "directory $PWD/a" -ex "directory $PWD/b $PWD/a $PWD/b" \
  >   -ex 'show directories' -ex 'directory' -ex 'show directories' | sed "s|$PWD|.|g"
  Source directories searched: $cdir:$cwd
  Source directories searched: ./b:./a:$cdir:$cwd
  Source directories searched: $cdir:$cwd

A relative name is taken from the working directory, and "." is the working directory itself.

  $ zox -nx -batch -ex 'directory a/ .' -ex 'show directories' | sed "s|$PWD|.|g"
  Source directories searched: ./a:.:$cdir:$cwd

A directory that does not exist is added all the same, with a warning.

  $ zox -nx -batch -ex 'directory /no/such/dir' -ex 'show directories' 2>&1
  Warning: /no/such/dir: No such file or directory.
  Source directories searched: /no/such/dir:$cdir:$cwd

Substitution rules are listed in the order they were set; setting a rule for the same prefix
replaces it.

  $ zox -nx -batch -ex 'set substitute-path /usr/src/ /mnt/src' -ex 'set substitute-path /a /b' \
  >   -ex 'set substitute-path /usr/src /x' -ex 'show substitute-path' -ex 'show substitute-path /a' \
  >   -ex 'set substitute-path /a' -ex 'set substitute-path "" /b' -ex 'show substitute-path a b'
  List of all source path substitution rules:
    `/a' -> `/b'.
    `/usr/src' -> `/x'.
  Source path substitution rule matching `/a':
    `/a' -> `/b'.
  Incorrect usage, too few arguments in command
  First argument must be at least one character long
  Too many arguments in command

Without symbols there is nothing to list or search.

  $ zox -nx -batch -ex 'list' -ex 'list main' -ex 'info source' -ex 'info line' -ex 'forward-search x' \
  >   -ex 'info sources' 2>&1
  No symbol table is loaded.  Use the "file" command.
  No symbol table is loaded.  Use the "file" command.
  No current source file.
  No line number information available.
  Can't find a default source file
  No symbol table is loaded.  Use the "file" command.
  $ zox -nx -batch -ex 'show listsize' -ex 'set listsize 5' -ex 'show listsize'
  Number of source lines zox will list by default is 10.
  Number of source lines zox will list by default is 5.
