Relocations that a reader cannot attach to their section, since they are against another table
than the symbols (in a linked file nothing mends such a link), become a section of their own, and
are debugging information where the section they name is.

  $ printf 'int v;\nint f(void) { return v; }\n' > c.c
  $ yrc -mabi=32 -g -c c.c -o c.o
  $ printf '\0\2' | dd of=c.o bs=1 seek=16 conv=notrunc status=none
  $ kodrim -h c.o | grep -c ' \.rel\.'
  0
  [1]
  $ python3 -m elf_patch link c.o .rel.debug_line .strtab
  $ python3 -m elf_patch link c.o .rel.text .strtab
  $ kodrim -h c.o | grep -A1 -E ' \.(rel\.)?(text|debug_line) ' | sed -E 's/ +[0-9a-f]{8} .*//'
    0 .text
                    CONTENTS, ALLOC, LOAD, READONLY, CODE
    1 .rel.text
                    CONTENTS, READONLY
  --
   12 .debug_line
                    CONTENTS, READONLY, DEBUGGING
   13 .rel.debug_line
                    CONTENTS, READONLY, DEBUGGING
