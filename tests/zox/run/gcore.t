A core file needs notes that only a process layer can make; none of this system's can, so
"gcore" fails after it has created its file.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int main(void) { return 0; }\n' > m.c
  $ yrc -g -T sim.lds m.c -o m
  $ zox -nx -batch -ex 'gcore' -ex 'file m' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'generate-core-file m.core' -ex 'gcore' 2>&1 | grep -v '^\(Load\|Start\|Transfer\|Connected\|Breakpoint\|$\|[0-9]\)'
  You can't do that without a process to debug.
  Can't create a corefile
  Can't create a corefile
  $ ls core.* m.core | sed 's/^core\.[0-9]*$/core.N/'
  core.N
  m.core
