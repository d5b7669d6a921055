"run" again after the program was rebuilt reads its symbols afresh.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int main(void) {\n  return 1;\n}\n' > p.c
  $ yrc -g -T sim.lds p.c -o p
  $ cat > rebuild <<'END'
  > printf 'int other(void) {\n  return 2;\n}\nint main(void) {\n  return other();\n}\n' > p.c
  > yrc -g -T sim.lds p.c -o p && touch -d '+1 min' p
  > END
  $ zox -nx -batch -ex 'file p' -ex 'target sim' -ex load -ex run -ex 'shell sh rebuild' -ex run \
  >   -ex 'info line other' 2>&1 | grep -E 're-reading|^Line' | sed -E "s|\`.*/p'|\`p'|; s/0x[0-9a-f]+/ADDR/"
  `p' has changed; re-reading symbols.
  Line 1 of "p.c" starts at address ADDR <other>
