Each input is taken as an object, an archive or a script by what it holds, whatever its name.

  $ printf '\t.globl __start\n__start:\n\tjal f\n\tnop\n' | as -n32 -o start.x
  $ printf '\t.globl f\nf:\n\tjr $31\n\tnop\n' | as -n32 -o f.o
  $ pek rc lib.o f.o
  $ jov start.x lib.o -o p && vyn p | grep ' f$'
  100000a0 T f
  $ printf 'INPUT(f.o)\n' > inputs.a
  $ jov start.x inputs.a -o p && vyn p | grep ' f$'
  100000a0 T f

A file that begins as an archive does but holds none is read as a script, as any file is that is
neither; one cut short of an object is refused as that.

  $ printf '!<arch>\nnot an archive\n' > damaged.a
  $ jov start.x damaged.a -o p 2>&1 | sed 's|^.*/jov:|jov:|'
  jov:damaged.a: file format not recognized; treating as linker script
  jov:damaged.a:1: syntax error
  $ head -c 300 f.o > cut.x
  $ jov start.x cut.x -o p
  cut.x: file not recognized: File truncated
  [1]
