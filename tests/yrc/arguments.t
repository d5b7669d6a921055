Words from the command line are taken as they are: only a "|" that a spec writes separates the
stages of a pipeline, so an output or linker argument "|" is a plain word.

  $ printf 'int main(void) { return 0; }\n' > x.c
  $ yrc -c x.c -o '|' && ls
  x.c
  |
  $ yrc -### x.c -Xlinker '|' -Xlinker echo 2>&1 | grep -c '^ .*"|" "echo" "-lyrc"'
  1

An input whose whole name exists is compiled even when it holds an "@"; otherwise the name
before the "@" is what is missing.

  $ cp x.c 'a@2.c'
  $ yrc -c 'a@2.c' && ls 'a@2.o'
  a@2.o
  $ yrc -c 'b@2.c'
  yrc: b: No such file or directory
  yrc: no input files
  [1]

A missing input fails the run, also under -pass-exit-codes, where no child has failed.

  $ yrc -pass-exit-codes -c missing.c x.c
  yrc: missing.c: No such file or directory
  [1]

Each option that takes the next word says which one it lacks.

  $ for option in -Xlinker -Xpreprocessor -Xassembler -l -specs -wrapper -x -B -o; do
  >   yrc x.c $option
  > done
  yrc: argument to '-Xlinker' is missing
  yrc: argument to '-Xpreprocessor' is missing
  yrc: argument to '-Xassembler' is missing
  yrc: argument to '-l' is missing
  yrc: argument to '-specs' is missing
  yrc: argument to '-wrapper' is missing
  yrc: argument to '-x' is missing
  yrc: argument to '-B' is missing
  yrc: argument to '-o' is missing
  [1]

A spec that refers to itself, or a spec file that includes itself, ends the run.

  $ printf '*asm:\n%%(asm)\n' > self.specs
  $ yrc -specs=self.specs -c x.c
  yrc: spec failure: specs are nested too deeply
  [1]
  $ printf '%%include <loop.specs>\n' > loop.specs
  $ yrc -B ./ -specs=loop.specs -c x.c
  yrc: specs file ./loop.specs is included too deeply
  [1]

A later option cancels an earlier one of either form, and -pie and -shared cancel each other;
the words that options take, and what goes to the linker as it is, are never pruned.

  $ yrc -### -fno-common -fcommon -o afno-common -Xlinker -pie -pie -shared x.c 2>&1 \
  >   | grep '^ ' | grep -o '"-f[a-z-]*common"\|"-pie"\|"-shared"\|"-o" "a[a-z-]*"'
  "-fcommon"
  "-shared"
  "-o" "afno-common"
  "-pie"

A response file stands for its words.  An interrupt from the terminal reaches every program of the
pipeline (here its own process group), and leaves nothing behind.

  $ printf -- '-c\nx.c\n-o\nr.o\n' > words.rsp
  $ yrc @words.rsp && ls r.o
  r.o
  $ mkdir stand-in tmp
  $ cat > stand-in/tovic <<'SCRIPT'
  > #!/bin/sh
  > kill -INT 0
  > sleep 1
  > SCRIPT
  $ chmod +x stand-in/tovic
  $ TMPDIR=$PWD/tmp setsid -w yrc -B stand-in/ -pipe -c x.c -o p.o
  [130]
  $ ls tmp p.o
  ls: cannot access 'p.o': No such file or directory
  tmp:
  [2]

-V and -b at the start run the driver of that version and machine from the driver's own folder,
with the rest of the command line, and exit as it does; later they are an error.

  $ mkdir other && cp $BUILD/bin/yrc other/
  $ printf '#!/bin/sh\necho "$0 $*"\nexit 7\n' > other/mips-elf-yrc-0.9 && chmod +x other/mips-elf-yrc-0.9
  $ other/yrc -b mips-elf -V0.9 -c x.c
  other/mips-elf-yrc-0.9 -c x.c
  [7]
  $ other/yrc -c x.c -V0.9
  yrc: '-V' must come at the start of the command line
  [1]

Every command is told the switches, each quoted for the shell.

  $ mkdir told && printf '#!/bin/sh\necho "$COLLECT_YRC_OPTIONS"\n' > told/tovic && chmod +x told/tovic
  $ yrc -B told/ -O2 -S x.c -o "it's.s"
  '-B' 'told/' '-O2' '-S' '-o' 'it'\''s.s' '-mno-synci'
