Objects of the three ABIs in both byte orders link by way of a relocatable link; the executable
has its loaded segments, the thread-local one and the stack's, and 32-bit ones the register
information (0x70000000).

  $ cat > t.s <<'END'
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	jr $31
  > 	nop
  > 	.end __start
  > 	.section .tdata,"awT",@progbits
  > 	.word 5
  > 	.section .tbss,"awT",@nobits
  > 	.space 8
  > 	.section .note.GNU-stack,"",@progbits
  > END
  $ for abi in "-32 elf32btsmip" "-32 -EL elf32ltsmip" "-n32 elf32btsmipn32" \
  >            "-n32 -EL elf32ltsmipn32" "-64 elf64btsmip" "-64 -EL elf64ltsmip"; do
  >   set -- $abi; emulation=${@: -1}; options="${@:1:$#-1}"
  >   as $options t.s -o t.o && jov -m $emulation -r -o r.o t.o && jov -m $emulation -o x r.o &&
  >   echo "$options: $(kodrim -f x | grep format) $(kodrim -p x | grep -oE '^ *([A-Z]+|0x7[0-9]+) off' | tr -s ' \n' ' ')"
  > done
  -32: x:     file format elf32-tradbigmips 0x70000000 off LOAD off LOAD off TLS off STACK off 
  -32 -EL: x:     file format elf32-tradlittlemips 0x70000000 off LOAD off LOAD off TLS off STACK off 
  -n32: x:     file format elf32-ntradbigmips 0x70000000 off LOAD off LOAD off TLS off STACK off 
  -n32 -EL: x:     file format elf32-ntradlittlemips 0x70000000 off LOAD off LOAD off TLS off STACK off 
  -64: x:     file format elf64-tradbigmips  LOAD off LOAD off TLS off STACK off 
  -64 -EL: x:     file format elf64-tradlittlemips  LOAD off LOAD off TLS off STACK off 

The thread-local segment holds the initialised data and, in memory only, the rest; the stack is
not executable.

  $ kodrim -p x | sed -n '/TLS/,/STACK/p;/STACK/{n;p}'
       TLS off    0x0000000000000160 vaddr 0x0000000010010160 paddr 0x0000000010010160 align 2**2
           filesz 0x0000000000000004 memsz 0x000000000000000c flags r--
     STACK off    0x0000000000000000 vaddr 0x0000000000000000 paddr 0x0000000000000000 align 2**3
           filesz 0x0000000000000000 memsz 0x0000000000000000 flags rw-

The stack is executable when any input asks for it or says nothing, whether the input has a few
sections or many, or is linked for its symbols alone; a note whose name only begins like the stack
note says nothing about it.

  $ note() { printf '\t.section %s,"%s",@progbits\n' "$1" "$2"; }
  $ { echo '.globl __start'; echo '__start: nop'; note .note.GNU-stack ''; } | as -n32 -o quiet.o
  $ note .note.GNU-stack x | as -n32 -o asks.o
  $ { for i in $(seq 20); do printf '\t.section .s%d,"a"\n\t.word 0\n' $i; done
  >   note .note.GNU-stack x; } | as -n32 -o many.o
  $ { note .note.GNU-stackx x; note .note.GNU-stack ''; } | as -n32 -o alike.o
  $ echo nop | as -n32 -o silent.o
  $ for inputs in quiet.o "quiet.o asks.o" "quiet.o many.o" "quiet.o alike.o" "quiet.o silent.o" \
  >               "quiet.o -R asks.o"; do
  >   jov $inputs -o s && echo "$inputs: $(kodrim -p s | sed -n '/STACK/{n;s/.*flags //p}')"
  > done
  quiet.o: rw-
  quiet.o asks.o: rwx
  quiet.o many.o: rwx
  quiet.o alike.o: rw-
  quiet.o silent.o: rwx
  quiet.o -R asks.o: rwx

The file and program headers lie before the first section, so a segment that holds sections may
include them only when it is loaded. Any other kind of segment with sections and FILEHDR or PHDRS
fails the link, whether the type was written or a damaged script left it 0; a segment with
headers alone, or a loaded one with both, links.

  $ printf '\t.text\n\tjr $31\n\tnop\n\t.data\n\t.word 1\n' | as -n32 -o h.o
  $ for type in PT_NOTE 0 PT_LOAD; do
  >   printf 'PHDRS { headers PT_PHDR PHDRS; text %s FILEHDR PHDRS; data PT_LOAD; }\n' $type > h.lds
  >   printf 'SECTIONS { . = 0x80010000 + SIZEOF_HEADERS; .text : { *(.text) } :text\n' >> h.lds
  >   printf '  .data : { *(.data) } :data /DISCARD/ : { *(.reginfo .pdr) } }\n' >> h.lds
  >   rm -f h && jov -T h.lds -e 0 -o h h.o
  >   echo "$type: status $?, $(kodrim -p h 2>/dev/null | grep -cE '^ *(PHDR|LOAD) off') segments"
  > done
  jov: h: a segment of type 0x4 holds sections, so it cannot include the file header or the program headers
  jov: final link failed: Bad value
  PT_NOTE: status 1, 0 segments
  jov: h: a segment of type 0x0 holds sections, so it cannot include the file header or the program headers
  jov: final link failed: Bad value
  0: status 1, 0 segments
  PT_LOAD: status 0, 3 segments
