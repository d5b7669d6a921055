Reading a rebuilt program's symbols afresh lets go of the line tables of the symbols read
before: loading a program of many lines over and over leaves the debugger no larger.  (Under the
address sanitizer, memory set aside when it is freed would look like growth.)

  $ if [[ ! -r /proc/self/status ]]; then exit 80; fi
  $ { echo 'int main(void)'; echo '{'; echo '  volatile int v = 0;'
  >   for i in $(seq 40000); do echo "  v = v + $i;"; done
  >   echo '  return v;'; echo '}'; } > lines.c
  $ yrc -g -T sim.lds lines.c -o lines
  $ reload=()
  $ for i in $(seq 12); do
  >   reload+=(-ex "shell touch -d '+$i min' lines" -ex load -ex 'info line lines.c:9000')
  >   reload+=(-ex 'shell grep VmRSS /proc/$PPID/status')
  > done
  $ ASAN_OPTIONS=$ASAN_OPTIONS:quarantine_size_mb=0 zox -nx -batch -ex 'set width 0' -ex 'file lines' -ex 'target sim' -ex load "${reload[@]}" 2>&1 > out
  $ grep -c 're-reading symbols' out
  12
  $ grep -m1 '^Line 9000' out | sed -E 's/0x[0-9a-f]+/ADDR/g'
  Line 9000 of "lines.c" starts at address ADDR <main+*> and ends at ADDR <main+*>. (glob)
  $ awk '/^VmRSS/ { size[++n] = $2 } END { growth = size[n] - size[2]; print (growth < 3072 ? "steady" : "grew " growth " kB") }' out
  steady
