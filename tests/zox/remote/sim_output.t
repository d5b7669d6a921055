The program's error output on the simulator reaches the debugger's error stream byte for byte,
zero bytes included.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > err.c <<'END'
  > int write(int fd, const void *buf, unsigned long count);
  > int main(void) { write(2, "a\0b\n", 4); return 0; }
  > END
  $ yrc -g -T sim.lds err.c -o err
  $ zox -nx -batch -ex 'file err' -ex 'target sim' -ex load -ex run 2>error >/dev/null
  $ od -An -c error
     a  \0   b  \n
