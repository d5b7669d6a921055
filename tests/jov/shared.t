A shared library exports only what its version script lists, under its own name; a program
linked against it through `-l` needs it by that name.

  $ . $SUPPORT/linking.sh
  $ printf '\t.abicalls\n\t.globl keep\nkeep:\n\tjr $31\n\tnop\n\t.globl hide\nhide:\n\tjr $31\n\tnop\n' | object lib -n32 -KPIC
  $ printf 'V1 { global: keep; local: *; };\n' > v.map
  $ jov -shared -soname libk.so.1 --version-script v.map lib.o -o libk.so
  $ vyn -D libk.so | grep -v ' A '
  00000260 T keep
  $ kodrim -p libk.so | grep -e SONAME -e 'V1$'
    SONAME               libk.so.1
  2 0x00 0x00000591 V1
  $ printf '\t.abicalls\n\t.globl __start\n__start:\n\tla $25,keep\n\tjalr $25\n\tnop\n' | object prog -n32 -KPIC
  $ jov prog.o -L. -lk -o prog && kodrim -p prog | grep NEEDED
    NEEDED               libk.so.1

The run-time search path names each directory once, in the order first given; -R with a directory
adds to it, and with new tags it is given as a run path too.

  $ mkdir d && jov -shared -rpath /a -rpath /b:/c -rpath /a -R d -rpath /b lib.o -o libr.so
  $ kodrim -p libr.so | grep PATH
    RPATH                /a:/b:/c:d
  $ jov -shared --enable-new-dtags -rpath /a lib.o -o libr.so && kodrim -p libr.so | grep PATH
    RPATH                /a
    RUNPATH              /a

A library linked as needed that nothing has yet asked for leaves the link as it found it: a name
that only it defines is unknown again to the inputs after it, which no longer find its definition.

  $ printf '\t.abicalls\n\t.globl other\n\t.type other,@function\nother:\n\tjr $31\n\tnop\n\t.size other,8\n' | object other -n32 -KPIC
  $ jov -shared -soname libother.so other.o -o libother.so
  $ printf '\t.abicalls\n\t.globl late\nlate:\n\tla $2,other\n\tjr $31\n\tnop\n' | object late -n32 -KPIC
  $ jov prog.o -L. -lk --as-needed libother.so late.o -o prog
  late.o: In function `late':
  (.text+0x4): undefined reference to `other'
  [1]
  $ jov prog.o -L. -lk late.o --as-needed libother.so -o prog && kodrim -p prog | grep NEEDED
    NEEDED               libk.so.1
    NEEDED               libother.so
