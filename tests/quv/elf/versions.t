A shared library with a version script defines its versions and hides what the script makes
local; an executable that uses it needs the version, and a library it does not use is dropped
when linked as needed.

  $ cat > v.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl vf
  > 	.ent vf
  > vf:
  > 	jr $31
  > 	nop
  > 	.end vf
  > 	.globl hidden_one
  > 	.ent hidden_one
  > hidden_one:
  > 	jr $31
  > 	nop
  > 	.end hidden_one
  > END
  $ echo 'V1 { global: vf; local: *; };' > v.map
  $ cat > u.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	.frame $29,24,$31
  > 	.set noreorder
  > 	.cpload $25
  > 	.cprestore 16
  > 	.set reorder
  > 	jal vf
  > 	.end __start
  > END
  $ printf '\t.abicalls\n\t.text\n\t.globl other\nother:\n\tjr $31\n\tnop\n' > o.s
  $ as -32 -KPIC v.s -o v.o
  $ jov -m elf32btsmip -shared --version-script v.map -soname libv.so -o libv.so v.o
  $ kodrim -p libv.so | sed -n '/Version definitions/,/^$/p'
  Version definitions:
  1 0x01 0x02f995ef libv.so
  2 0x00 0x00000591 V1
  private flags = 1006: [abi=O32] [mips1] [not 32bitmode] [PIC] [CPIC]
  
  $ kodrim -T libv.so | grep -E 'vf|hidden' | tr -s '\t' ' '
  00000250 g DF .text 0000000c V1 vf
  $ as -32 -KPIC o.s -o o.o && jov -m elf32btsmip -shared -o libo.so o.o
  $ as -32 -KPIC u.s -o u.o && jov -m elf32btsmip -o u u.o libv.so --as-needed libo.so
  $ kodrim -p u | sed -n '/NEEDED/p;/Version References/,/^$/p'
    NEEDED               libv.so
  Version References:
    required from libv.so:
      0x00000591 0x00 02 V1
  private flags = 1007: [abi=O32] [mips1] [not 32bitmode] [noreorder] [PIC] [CPIC]
  
  $ kodrim -T u | grep vf | tr -s '\t' ' '
  100002f0 DF *UND* 00000000 V1 vf

Version records that do not fit their sections, or that claim more entries than they hold, make
the library unusable rather than being read past their end.

  $ for damage in ".gnu.version size 2" ".gnu.version_d info 0x7fffffff" ".gnu.version_d size 8"; do
  >   cp libv.so bad.so && python3 -m elf_patch header bad.so $damage
  >   kodrim -p bad.so > /dev/null 2>&1 || echo "kodrim -p fails"
  >   jov -m elf32btsmip -o bad u.o bad.so || echo "$damage: refused"
  > done
  bad.so: could not read symbols: Bad value
  .gnu.version size 2: refused
  bad.so: could not read symbols: Bad value
  .gnu.version_d info 0x7fffffff: refused
  bad.so: could not read symbols: Bad value
  .gnu.version_d size 8: refused
  $ cp u bad && python3 -m elf_patch header bad .gnu.version_r info 1000
  $ kodrim -T bad > /dev/null || echo refused
  kodrim: bad: Bad value
  refused
