The driver runs our compiler proper, assembler and link step from its own program folder, never a
host program of the same name: here only clang is on PATH.

  $ mkdir only-clang && ln -s "$(command -v clang)" only-clang/clang
  $ printf 'long long scale(long long a, long long b) { return a * b / 3; }\n' > x.c
  $ hide() { sed "s|$BUILD|BUILD|g; s|\"[^\"]*/cc[A-Za-z0-9]*\.\([so]\)\"|\"TEMP.\1\"|g"; }
  $ env PATH=$PWD/only-clang $BUILD/bin/yrc -### -c x.c 2>&1 | grep '^ ' | hide
   "BUILD/bin/../libexec/yrc/mips64-kaldrunex/1.0.0/tovic" "-quiet" "-iprefix" "BUILD/bin/../lib/yrc/mips64-kaldrunex/1.0.0/" "x.c" "-quiet" "-dumpbase" "x.c" "-mno-synci" "-auxbase" "x" "-o" "TEMP.s"
   "BUILD/bin/../libexec/yrc/mips64-kaldrunex/1.0.0/as" "-EB" "-no-mdebug" "-mabi=n32" "-o" "x.o" "TEMP.s"

Under -pipe the two are one pipeline.

  $ env PATH=$PWD/only-clang $BUILD/bin/yrc -### -pipe -c x.c 2>&1 | grep '^ ' | hide
   "BUILD/bin/../libexec/yrc/mips64-kaldrunex/1.0.0/tovic" "-quiet" "-iprefix" "BUILD/bin/../lib/yrc/mips64-kaldrunex/1.0.0/" "x.c" "-quiet" "-dumpbase" "x.c" "-mno-synci" "-auxbase" "x" "-o" "-" |
   "BUILD/bin/../libexec/yrc/mips64-kaldrunex/1.0.0/as" "-EB" "-no-mdebug" "-mabi=n32" "-o" "x.o"

The C++ driver runs tovicplus and links the C++ support and the mathematical library.

  $ env PATH=$PWD/only-clang $BUILD/bin/yrc++ -### x.c 2>&1 | grep '^ ' | hide | awk '{ print $1 }'
  "BUILD/bin/../libexec/yrc/mips64-kaldrunex/1.0.0/tovicplus"
  "BUILD/bin/../libexec/yrc/mips64-kaldrunex/1.0.0/as"
  "BUILD/bin/../libexec/yrc/mips64-kaldrunex/1.0.0/bundro"
  $ env PATH=$PWD/only-clang $BUILD/bin/yrc++ -### x.c 2>&1 | grep -o '"-lmorvux" "-lm" "-lyrc" "-lyrc"'
  "-lmorvux" "-lm" "-lyrc" "-lyrc"

ekt only preprocesses, into the file named second.

  $ printf '#define TWO 2\nint two = TWO;\n' > p.c
  $ env PATH=$PWD/only-clang $BUILD/bin/ekt p.c out.i
  $ grep two out.i
  int two = 2;

The assembly that tovic hands on names each file by one path, and carries no directive that our
assembler does not know.

  $ env PATH=$PWD/only-clang $BUILD/bin/yrc -S -g -O2 x.c
  $ grep -c "^	.file	1 \"$PWD/x.c\"$" x.s
  1
  $ grep -c -e '\.nan' -e '\.module' -e 'nomicromips' -e '@0x' -e '^	\.file	[0-9]* "[^"]*" "' x.s
  0
  [1]

A failed compilation leaves no temporary file and no output, and the link is not tried.

  $ mkdir tmp
  $ printf 'int main(void) { return missing; }\n' > bad.c
  $ TMPDIR=$PWD/tmp yrc bad.c -o bad 2>&1 | grep -c error:
  1
  $ ls tmp bad
  ls: cannot access 'bad': No such file or directory
  tmp:
  [2]

A closed standard input is no source: the compilation of "-" fails and writes nothing, in every
ABI, with and without optimised debugging information.

  $ for abi in 32 n32 64; do
  >   for options in "" "-g -O2"; do
  >     TMPDIR=$PWD/tmp yrc -mabi=$abi $options -x c -c - -o closed.o <&- 2>&1 | sed 's/^[a-z]*: //'
  >     echo "$abi $options: ${PIPESTATUS[0]}"
  >   done
  > done
  error: cannot read standard input: Bad file descriptor
  32 : 1
  error: cannot read standard input: Bad file descriptor
  32 -g -O2: 1
  error: cannot read standard input: Bad file descriptor
  n32 : 1
  error: cannot read standard input: Bad file descriptor
  n32 -g -O2: 1
  error: cannot read standard input: Bad file descriptor
  64 : 1
  error: cannot read standard input: Bad file descriptor
  64 -g -O2: 1
  $ ls tmp closed.o
  ls: cannot access 'closed.o': No such file or directory
  tmp:
  [2]

Without clang there is a clear message.

  $ env PATH=/nonexistent $BUILD/libexec/yrc/mips64-kaldrunex/1.0.0/tovic x.c -o y.s
  tovic: error: cannot find clang, which compiles C and C++ for this tool chain; install clang and put it on PATH
  [1]
  $ ls y.s
  ls: cannot access 'y.s': No such file or directory
  [2]

Dependency rules come from the compiler proper: beside the object with -MD, as the output with -M.

  $ printf '#include "h.h"\nint main(void) { return H; }\n' > d.c
  $ echo '#define H 0' > h.h
  $ yrc -MD -c d.c && cat d.d
  d.o: d.c h.h
  $ yrc -MMD -c d.c -o other.o && cat other.d
  other.o: d.c h.h
  $ yrc -M d.c
  d.o: d.c h.h

An interrupted compilation leaves nothing either: this compiler writes half its output and
interrupts the driver, which removes the files and dies of the signal.

  $ mkdir stand-in tmp2
  $ cat > stand-in/tovic <<'SCRIPT'
  > #!/bin/sh
  > while [ $# -gt 1 ]; do [ "$1" = -o ] && out=$2; shift; done
  > echo partial > "$out"
  > kill -INT $PPID
  > sleep 1
  > SCRIPT
  $ chmod +x stand-in/tovic
  $ TMPDIR=$PWD/tmp2 yrc -B stand-in/ -c x.c -o y.o
  [130]
  $ ls tmp2 y.o
  ls: cannot access 'y.o': No such file or directory
  tmp2:
  [2]

Under -pass-exit-codes the driver exits with the status of the compiler that failed.

  $ mkdir failing && printf '#!/bin/sh\nexit 3\n' > failing/tovic && chmod +x failing/tovic
  $ yrc -B failing/ -c x.c
  [1]
  $ yrc -B failing/ -pass-exit-codes -c x.c
  [3]

Under -fcompare-debug tovic dumps the instructions alone: debugging information does not change
them, optimisation does.

  $ yrc -fcompare-debug -g -O2 -c $TESTDIR/../platform/programs/checks.c
  $ yrc++ -fcompare-debug -O1 -c $TESTDIR/../platform/programs/classes.cpp
  $ yrc -fcompare-debug=-O2 -c x.c
  yrc: x.c: -fcompare-debug failure (length)
  [1]

A request for help goes on to the compiler proper, which answers it and compiles nothing.

  $ yrc --help=warnings > help.txt; echo $?
  0
  $ grep -c 'compiler proper of the yrc driver' help.txt
  1
  $ yrc --target-help | grep -c -e 'compiler proper' -e '^MIPS options:'
  2
