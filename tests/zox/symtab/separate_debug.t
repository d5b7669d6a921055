A stripped program at 0x80010000 gets its lines from the separate debug file that its
".gnu_debuglink" section names: the file's name and the CRC of its contents.

  $ cat > prog.c <<'END'
  > int twice(int x)
  > {
  >   return 2 * x;
  > }
  > 
  > int main(void)
  > {
  >   return twice(2) - 4;
  > }
  > END
  $ yrc -g -T sim.lds -c prog.c -o prog.o && yrc -g -T sim.lds prog.o -o prog.debug
  $ link() {
  >   python3 -c "
  > import sys, zlib
  > crc = zlib.crc32(open(sys.argv[1], 'rb').read()) & 0xffffffff
  > name = b'prog.debug\0'
  > name += b'\0' * (-len(name) % 4)
  > print('\t.section .gnu_debuglink,\"\"')
  > print('\t.byte ' + ','.join(str(b) for b in name))
  > print('\t.4byte 0x%08x' % crc)" "$1" > link.s
  >   as -n32 -o link.o link.s && yrc -g -T sim.lds prog.o link.o -Wl,-S -o "$2"
  > }
  $ mkdir -p there/.debug && link prog.debug there/prog && cp prog.debug there/.debug/
  $ zox -nx -batch -ex 'symbol-file prog.debug' -ex 'info sources' 2>&1 | grep -q '^Source files for which' || exit 80
  $ cd there
  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'info line twice' -ex 'list twice,+1' 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  Line 2 of "prog.c" starts at address ADDR <twice> and ends at ADDR <twice+24>.
  2\t{ (esc)
  3\t  return 2 * x; (esc)

The debug file's addresses are the program's own, at 0x80010000 and above:

  $ where() { zox -nx -batch -ex 'set width 0' -ex "file $1" -ex 'info line twice' 2>&1; }
  $ [ "$(where prog)" = "$(where ../prog.debug)" ] && where prog | grep -c 'address 0x8001'
  1

A debug file whose contents do not match the CRC is refused with a warning, and the program has
its minimal symbols only.

  $ echo >> .debug/prog.debug
  $ zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'info line twice' 2>&1 | sed "s|$PWD|.|g; s/0x[0-9a-f]*/ADDR/g"
  warning: the debug information found in "./.debug/prog.debug" does not match "./prog" (CRC mismatch).
  
  No line number information available for address ADDR <twice>
