The build folder is laid out as an installation: the drivers find their programs and run-time
files relative to where they are, also after the tree has moved, with only clang on PATH.

  $ mkdir only-clang && ln -s "$(command -v clang)" only-clang/clang
  $ mkdir -p tree/bin tree/lib tree/mips64-kaldrunex
  $ cp $BUILD/bin/yrc $BUILD/bin/yrc++ $BUILD/bin/as $BUILD/bin/jov tree/bin/
  $ cp -a $BUILD/libexec tree/ && cp -a $BUILD/lib/yrc tree/lib/ && cp -a $BUILD/mips64-kaldrunex/lib tree/mips64-kaldrunex/
  $ printf '#include <stdio.h>\nint main(void) { puts("moved"); return 3; }\n' > m.c
  $ env PATH=$PWD/only-clang $BUILD/bin/yrc -g -T sim.lds m.c -o m && simrun m
  moved
  [3]
  $ env PATH=$PWD/only-clang tree/bin/yrc -g -T sim.lds m.c -o m && simrun m
  moved
  [3]
  $ env PATH=$PWD/only-clang tree/bin/yrc++ -mabi=32 -EL -O2 -T sim.lds m.c -o m && simrun m
  moved
  [3]

The start files come from the library variant of the options, and from the folder of the ABI,
which bundro puts first.

  $ tree/bin/yrc -print-multi-lib
  .;
  soft-float;@msoft-float
  el;@EL
  soft-float/el;@msoft-float@EL
  $ tree/bin/yrc -EL -print-file-name=crti.o | sed "s|$PWD/||"
  tree/bin/../lib/yrc/mips64-kaldrunex/1.0.0/el/crti.o
  $ tree/bin/yrc -msoft-float -print-file-name=libyrc.a | sed "s|$PWD/||"
  tree/bin/../lib/yrc/mips64-kaldrunex/1.0.0/soft-float/libyrc.a
  $ ls tree/lib/yrc/mips64-kaldrunex/1.0.0/el/n64
  crtbegin.o
  crtend.o
  crti.o
  crtn.o
  libm.a
  libmorvux.a
  libyrc.a
  sim.lds

Each ABI gets its own emulation; n64 programs are linked at the sign-extended address, with
_start after _init.

  $ for abi in 32 n32 64; do
  >   env PATH=$PWD/only-clang tree/bin/yrc -mabi=$abi -T sim.lds m.c -o m$abi && kodrim -f m$abi | sed -n 2p
  > done
  m32:     file format elf32-tradbigmips
  mn32:     file format elf32-ntradbigmips
  m64:     file format elf64-tradbigmips
  $ kodrim -f m64 | grep start
  start address 0xffffffff80010020

YRC_ROOT and TANDRIKS_ROOT move the standard folders; a root that names itself ends the run.

  $ YRC_ROOT=/opt/y TANDRIKS_ROOT=/opt/t tree/bin/yrc -print-search-dirs | sed -n 2p | tr : '\n'
  programs
   =/opt/y/libexec/yrc/mips64-kaldrunex/1.0.0/
  /opt/y/libexec/yrc/
  /opt/t/mips64-kaldrunex/bin/mips64-kaldrunex/1.0.0/
  /opt/t/mips64-kaldrunex/bin/
  $ YRC_ROOT=@YRC/x tree/bin/yrc -print-search-dirs 2> err
  [1]
  $ cut -c1-40 err
  yrc: the installation path '@YRC/x/x/x/x
