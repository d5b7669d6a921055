The stub says where the program was relocated to; with one segment in the file, everything moves
by the text offset. Offsets the file cannot take are warned about, and a reply in no known form
is an error.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int total; int main(void) { return total; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ stub() { echo "target remote | python3 $SUPPORT/scripted_stub.py --log log $*"; }
  $ zox -nx -batch -ex 'file prog' -ex 'info address main' \
  >   -ex "$(stub --offsets "'Text=1000;Data=2000;Bss=3000'")" -ex 'info address main' \
  >   -ex "$(stub --offsets TextSeg=1000)" -ex 'info address main' \
  >   -ex "$(stub --offsets Text=1000)" 2>&1 | grep -v -e '^_start' -e '^13' -e ' in ?? '
  Symbol "main" is a function at address 0x80010100.
  warning: Target reported unsupported offsets: Text=1000;Data=2000;Bss=3000
  Symbol "main" is a function at address 0x80011100.
  Symbol "main" is a function at address 0x1100.
  Malformed response to offset query, Text=1000

The stub asks for symbols by name and gets their addresses, or an empty answer for a name the
program lacks.

  $ rm log
  $ zox -nx -batch -ex 'file prog' -ex "$(stub --symbol main --symbol nosuch)" > /dev/null 2>&1
  $ grep -a '^qSymbol' log
  qSymbol::
  qSymbol:ffffffff80010100:6d61696e
  qSymbol::6e6f73756368
