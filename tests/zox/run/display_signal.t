A display that calls a function raising a signal is disabled by the stop it causes; otherwise
showing the stop would show the display again, and raise the signal again, without end.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int boom(void);\nint main(void) {\n  return 0;\n}\n' > m.c
  $ printf '\t.text\n\t.globl\tboom\n\t.ent\tboom\nboom:\n\tlui\t$4,0x7fff\n\tori\t$4,$4,0xffff\n\tadd\t$2,$4,$4\n\tjr\t$31\n\tnop\n\t.end\tboom\n' > boom.s
  $ yrc -g -T sim.lds m.c boom.s -o m
  $ zox -nx -batch -ex 'file m' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'display boom()' -ex next -ex 'info display' 2>&1 | grep -E '^(1:|Program received|Num)'
  1: boom() = Disabling display 1 to avoid infinite recursion.
  Program received signal SIGFPE, Arithmetic exception.
  Num Enb Expression
  1:   n  boom()
