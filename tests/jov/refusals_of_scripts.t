A script that another includes is one of the link's scripts: an output of its name is refused,
and the script keeps its bytes, whether or not the link has said anything before it is read.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n' | object a
  $ printf '\t.comm cx,4\n' | object c1
  $ printf '\t.comm cx,8\n' | object c2
  $ printf 'INCLUDE inc.x\n' > top.x
  $ printf '/* nothing */\n' > inc.x
  $ cp inc.x before.x
  $ jov a.o top.x -o inc.x
  jov: input file `inc.x' is the same as an output file
  [1]
  $ cmp inc.x before.x
  $ jov --warn-common a.o c1.o c2.o top.x -o inc.x
  c2.o: warning: common of `cx' overriding smaller common
  c1.o: warning: smaller common is here
  jov: input file `inc.x' is the same as an output file
  [1]
  $ cmp inc.x before.x
