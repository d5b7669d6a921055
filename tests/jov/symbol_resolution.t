A definition whose name has the form of a global constructor's or destructor's, any number of
underscores, "GLOBAL_", then a letter I or D between two equal marks, is collected as one; other
names that merely begin like it are not.

  $ . $SUPPORT/linking.sh
  $ printf '\t.globl __start\n__start:\n\tjr $31\n\tnop\n\t.data\n' > c.s
  $ for name in _GLOBAL_.I.foo '__GLOBAL_$D$bar' ___GLOBAL_.D.z _GLOBAL_.X.baz '_GLOBAL_.I$q' \
  >     GLOBAL_.I.x _x _GLOBAL_.I; do
  >   printf '\t.globl %s\n%s:\t.word 0\n' "$name" "$name" >> c.s
  > done
  $ object c < c.s
  $ jov --warn-constructors c.o -o p
  jov: warning: global constructor _GLOBAL_.I.foo used
  jov: warning: global constructor __GLOBAL_$D$bar used
  jov: warning: global constructor ___GLOBAL_.D.z used

A reference may come before or after its definition, and several files may refer to one name;
every reference reaches the one definition, and a second strong definition is refused.

  $ printf '\t.globl __start\n__start:\n\tjal f\n\tnop\n\tlui $2,%%hi(v)\n' | object a
  $ printf '\t.globl f\n\t.type f,@function\nf:\tlui $2,%%hi(v)\n\tjr $31\n\tnop\n' | object b
  $ printf '\t.data\n\t.word 0\n\t.globl v\n\t.type v,@object\nv:\t.word f\n' | object d
  $ jov a.o b.o d.o -o p && symbols p '__start|f|v'
  __start 100000b0
  f 100000c0
  v 100100d4
  $ jov d.o b.o a.o -o p && symbols p '__start|f|v'
  f 100000b0
  __start 100000c0
  v 100100d4
  $ jov a.o b.o d.o b.o -o p
  b.o: In function `f':
  (.text+0x0): multiple definition of `f'
  b.o:(.text+0x0): first defined here
  [1]
