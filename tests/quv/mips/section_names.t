A section of one of MIPS's own types is read only under a name that goes with the type: an exact
name, or one of the type's prefixes. Any other name makes the object unreadable.

  $ printf '\t.section .debug_abbrev\n\t.byte 0\n\t.section .zdebug_x\n\t.byte 0\n\t.section .notes\n\t.word 1\n\t.section .MIPS.post_rel.text\n\t.word 1\n\t.section .options\n\t.word 0\n\t.section .option\n\t.word 0\n\t.section .optionsx\n\t.word 0\n' | as -32 -o kinds.o
  $ while read name type; do
  >   cp kinds.o k.o && python3 -m elf_patch header k.o $name type $type
  >   printf '%s %s: ' $name $type
  >   kodrim -h k.o 2>&1 | grep -m1 -o "handle.*\|^ *[0-9]* $name" || echo missing
  > done <<'END'
  > .debug_abbrev 0x7000001e
  > .zdebug_x 0x7000001e
  > .notes 0x7000001e
  > .notes 0x70000021
  > .MIPS.post_rel.text 0x70000021
  > .MIPS.post_rel.text 0x7000001e
  > .options 0x7000000d
  > .options 0x70000006
  > .notes 0x70000007
  > .option 0x7000000d
  > .optionsx 0x7000000d
  > END
  .debug_abbrev 0x7000001e:   5 .debug_abbrev
  .zdebug_x 0x7000001e:   6 .zdebug_x
  .notes 0x7000001e: handle processor specific section `.notes' [0x7000001e]
  .notes 0x70000021: handle processor specific section `.notes' [0x70000021]
  .MIPS.post_rel.text 0x70000021:   8 .MIPS.post_rel.text
  .MIPS.post_rel.text 0x7000001e: handle processor specific section `.MIPS.post_rel.text' [0x7000001e]
  .options 0x7000000d:   9 .options
  .options 0x70000006: handle processor specific section `.options' [0x70000006]
  .notes 0x70000007:   7 .notes
  .option 0x7000000d: handle processor specific section `.option' [0x7000000d]
  .optionsx 0x7000000d: handle processor specific section `.optionsx' [0x7000000d]
