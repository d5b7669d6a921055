Every relocation type number, 0 to 255, in each ABI's tables and record layouts. A numbered type
that the ABI leaves unused is shown by its number, one that no table has as unknown after a
report, and neither costs the rest of the table.

  $ cat > summary.py <<'END'
  > import re, sys
  > named, unknown, numbers = 0, 0, []
  > for line in sys.stdin:
  >     m = re.match(r"^[0-9a-f]{8,16} ([^<\s]\S*)", line) or re.match(r"^\t+[0-9a-f]+: ([^\t]+)\t", line)
  >     if m and m.group(1).startswith("R_MIPS"):
  >         named += 1
  >     elif m and m.group(1) == "*unknown*":
  >         unknown += 1
  >     elif m:
  >         numbers.append(m.group(1))
  > print("named", named, "unknown", unknown, "by number", " ".join(numbers))
  > END
  $ all=$(seq 0 255)
  $ for layout in "o32" "o32 el" "n32 rel" "n32 rela el" "n64 rel" "n64 rel el" "n64 rela"; do
  >   python3 -m mips_relocs a.o $layout $all
  >   kodrim -r a.o 2>err | python3 summary.py
  >   echo "  status ${PIPESTATUS[0]}, $(grep -c 'unsupported relocation type' err) reports"
  > done
  named 51 unknown 192 by number 13 14 15 25 26 27 33 34 35 36 40 41 48
    status 0, 192 reports
  named 51 unknown 192 by number 13 14 15 25 26 27 33 34 35 36 40 41 48
    status 0, 192 reports
  named 54 unknown 192 by number 13 14 15 28 29 34 35 40 41 48
    status 0, 192 reports
  named 56 unknown 192 by number 13 14 15 34 35 40 41 48
    status 0, 192 reports
  named 566 unknown 192 by number 13 14 15 28 29 34 35 38 39 47
    status 0, 192 reports
  named 566 unknown 192 by number 13 14 15 28 29 34 35 38 39 47
    status 0, 192 reports
  named 568 unknown 192 by number 13 14 15 34 35 38 39 47
    status 0, 192 reports

(Each n64 record adds two R_MIPS_NONE.) The disassembly's relocations and the dynamic ones are
read the same way, and the symbol lister's search for first uses reads past them.

  $ python3 -m mips_relocs a.o n32 $all && kodrim -d -r a.o 2>/dev/null | python3 summary.py
  named 56 unknown 192 by number 13 14 15 34 35 40 41 48
  $ python3 -m mips_relocs a.o o32 el dynamic $all && kodrim -R a.o 2>/dev/null | python3 summary.py
  named 51 unknown 192 by number 13 14 15 25 26 27 33 34 35 36 40 41 48
  $ python3 -m mips_relocs a.o n64 rel dynamic $all && kodrim -R a.o 2>/dev/null | python3 summary.py
  named 566 unknown 192 by number 13 14 15 28 29 34 35 38 39 47
  $ python3 -m mips_relocs a.o o32 $all && vyn -l a.o 2>/dev/null
           U u

The link applies none of them: each unused or unknown type refuses a final link and a
relocatable one, in every ABI.

  $ for layout in "o32 elf32btsmip 25 26 27 33 34 35 36 40 41 48 13 52 255" \
  >               "n32 elf32btsmipn32 rel 28 29 34 40 14 60" \
  >               "n64 elf64btsmip 34 38 39 47 15 200" "n64 elf64btsmip rel 28 29 35"; do
  >   set -- $layout; abi=$1 emulation=$2; shift 2
  >   form=; case $1 in rel) form=rel; shift;; esac
  >   for type; do
  >     python3 -m mips_relocs a.o $abi $form 2 $type 2
  >     for link in -r "--defsym u=0 -e 0"; do
  >       jov -m $emulation $link -o out a.o 2>err && echo "$abi $type $link: linked"
  >       grep -q "a.o: unsupported relocation type $type$" err || echo "$abi $type $link: $(cat err)"
  >     done
  >   done
  > done

Relocations of debugging data are applied as the dumper and the debugger read it: one that
cannot be applied is reported, the section is not shown half relocated, and the dumper's status
says that it showed less than it was asked for.

  $ python3 -m mips_relocs d.o o32 section=.debug_info 2 25 2 && kodrim --dwarf=info d.o 2>&1 | grep .
  d.o:     file format elf32-tradbigmips
  QUV: d.o: .debug_info+0x8: relocation cannot be applied
  Can't get contents for section '.debug_info'.
  $ kodrim --dwarf=info d.o > /dev/null 2>&1
  [1]

An n64 record's special symbol has no place among the file's symbols: each value but 0 is
reported, the type that takes it is kept against the undefined section, and every record is
still read.

  $ python3 -m mips_relocs a.o n64 rel $(for s in $(seq 0 255); do echo 7/24/6@$s; done)
  $ kodrim -r a.o 2>err | grep -c R_MIPS_SUB
  256
  $ grep -c 'unsupported special symbol' err; wc -l < err
  255
  255
  $ grep 'relocation 2 ' err
  QUV: a.o(.text): relocation 2 has unsupported special symbol 2
  $ kodrim -r a.o 2>/dev/null | sed -n '/^0*10 /p'
  0000000000000010 R_MIPS_GPREL16    u
  0000000000000010 R_MIPS_SUB        *UND*
  0000000000000010 R_MIPS_LO16       *ABS*
