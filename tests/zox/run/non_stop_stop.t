In non-stop mode a stop is made visible for the thread that stopped: it shows its frame, not
"(running)", and commands that need a stopped thread work on it.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ stub="python3 $SUPPORT/scripted_stub.py --threads 2 --non-stop"
  $ zox -nx -batch -ex 'file prog' -ex 'set non-stop on' -ex "target remote | $stub" \
  >   -ex 'thread 1' -ex 'info threads 1' -ex 'print $pc' 2>&1 | grep -E '^(\*|\$|Cannot|Target)' | sed -E 's/ at .*//'
  * 1 Thread 1  _start ()
  $1 = (void (*)()) 0x80010020 <_start>
