A program reads words from a response file named by @: quotes and backslashes keep blanks inside
a word, and a response file may name another, whose words take its place.

  $ printf ' .globl one\none: nop\n' > 'first file.s'
  $ printf ' .globl two\ntwo: nop\n' > "it's.s"
  $ as -o 'first file.o' 'first file.s' && as -o "it's.o" "it's.s"
  $ printf -- '-g "first file.o" @more\n' > args
  $ printf -- "-n it\\\\'s.o\n" > more
  $ vyn @args
  
  first file.o:
  00000000 T one
  
  it's.o:
  00000000 T two

A response file that names itself, directly or through another, is an error.

  $ printf -- '-g @args2\n' > args1
  $ printf -- '@args1\n' > args2
  $ vyn @args1
  vyn: response file 'args1' includes itself
  [1]
  $ printf -- '@self\n' > self
  $ vyn @self
  vyn: response file 'self' includes itself
  [1]
