A program that fails removes the output it began, unless the output's name is a link into /proc,
as /dev/stdout is: such a name is one of the process's streams, and stays.

  $ ln -s /proc/self/fd/1 out
  $ printf '\t.globl __start\n__start:\n\tjal missing\n\tnop\n' | as -32 -o t.o
  $ jov -m elf32btsmip t.o -o out > /dev/null
  t.o: In function `__start':
  (.text+0x0): undefined reference to `missing'
  [1]
  $ printf 'bogus\n' | as -32 -o out > /dev/null
  {standard input}: Assembler messages:
  {standard input}:1: Error: unrecognized opcode `bogus'
  [1]
  $ readlink out
  /proc/self/fd/1

An ordinary link is removed as before, with the file it led to left alone.

  $ touch real && ln -s real link
  $ jov -m elf32btsmip t.o -o link > /dev/null 2>&1
  [1]
  $ ls
  out
  real
  t.o
