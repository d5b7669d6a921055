A program without debugging sections finds them in a separate file: by its build-id under the
debug-file directory, or by the name and checksum in its ".gnu_debuglink" section.

  $ printf 'int add(int x, int y) {\n  return x + y;\n}\nint main(void) {\n  return add(1, 2);\n}\n' > prog.c
  $ yrc -g -O0 -c prog.c -o prog.o
  $ yrc -g -T sim.lds prog.o -o full -Wl,--build-id=0x0123456789abcdef
  $ yrc -g -T sim.lds prog.o -o stripped -Wl,--build-id=0x0123456789abcdef -Wl,-S
  $ kodrim -h stripped | grep -c debug
  0
  [1]
  $ mkdir -p debug/.build-id/01 && cp full debug/.build-id/01/23456789abcdef.debug
  $ zox -nx -batch -ex "set debug-file-directory $PWD/debug" -ex 'file stripped' \
  >   -ex 'info line add' | sed 's/0x[0-9a-f]*/ADDR/g'
  Line 1 of "prog.c" starts at address ADDR <add>
     and ends at ADDR <add+32>.

The debug link names the file and its CRC; a file whose CRC differs is passed over with a
warning.

  $ yrc -g -T sim.lds prog.o -o full.debug
  $ crc=$(python3 -c "import zlib; print(zlib.crc32(open('full.debug', 'rb').read()))")
  $ for c in $crc 1; do
  >   printf '\t.section .gnu_debuglink\n\t.asciz "full.debug"\n\t.balign 4\n\t.4byte %s\n' $c > link.s
  >   as -n32 -o link.o link.s && yrc -T sim.lds prog.o link.o -o linked$c -Wl,-S
  > done
  $ zox -nx -batch -ex "file linked$crc" -ex 'info line add' | sed 's/0x[0-9a-f]*/ADDR/g'
  Line 1 of "prog.c" starts at address ADDR <add>
     and ends at ADDR <add+32>.
  $ zox -nx -batch -ex 'file linked1' -ex 'info line add' 2>&1 | sed "s|$PWD|DIR|g; s/0x[0-9a-f]*/ADDR/g"
  warning: the debug information found in "DIR/full.debug" does not match "DIR/linked1" (CRC mismatch).
  
  No line number information available for address ADDR <add>
