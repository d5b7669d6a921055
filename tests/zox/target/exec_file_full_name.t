The executable is known by the full name it was found under: a run announces that name, and a
rebuilt program is noticed even after the working directory changed.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int main(void) {\n  return 1;\n}\n' > p.c
  $ yrc -g -T sim.lds p.c -o p
  $ mkdir away
  $ zox -nx -batch -ex 'file away'
  away: Is a directory.
  $ printf 'target sim\nload\nrun\n' | zox -nx -q -ex 'set prompt' p 2>&1 | grep '^Starting' |
  >   sed "s|$PWD|PWD|; s/\$/|/"
  Starting program: PWD/p |
  $ cat > rebuild <<END
  > cd $PWD
  > printf 'int other(void) {\n  return 2;\n}\nint main(void) {\n  return other();\n}\n' > p.c
  > yrc -g -T sim.lds p.c -o p && touch -d '+1 min' p
  > END
  $ zox -nx -batch -ex 'set width 0' -ex 'file p' -ex 'target sim' -ex load -ex run -ex 'cd away' \
  >   -ex "shell sh $PWD/rebuild" -ex run -ex 'info files' 2>&1 |
  >   grep -E "^Symbols|is \.text|\`.*'," | sed "s|$PWD|PWD|" > after
  $ grep -v text after
  Symbols from "PWD/p".
  \t`PWD/p', file type elf32-ntradbigmips. (esc)
  $ zox -nx -batch p -ex 'info files' | grep 'is \.text' | cmp - <(grep text after) && echo rebuilt
  rebuilt
