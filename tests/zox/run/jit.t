A program that generates code registers an in-memory object file through the descriptor and the
empty registration function; the debugger reads the file from the program's memory, so its
symbols are known until the program unregisters it.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf '\t.text\n\t.globl jitted_function\n\t.type jitted_function,@function\njitted_function:\n\tjr $31\n\tnop\n\t.size jitted_function,8\n' > j.s
  $ as -n32 -o j.o j.s
  $ jov -N -e jitted_function -Ttext 0x90000000 -o j.elf j.o
  $ python3 -c "import sys; d = open('j.elf', 'rb').read(); print('unsigned char blob[] = {%s};' % ','.join(map(str, d)))" > blob.h
  $ cat > jit.c <<'END'
  > #include "blob.h"
  > struct jit_code_entry {
  >   struct jit_code_entry *next_entry;
  >   struct jit_code_entry *prev_entry;
  >   const char *symfile_addr;
  >   unsigned int symfile_size_high; /* the size follows without padding */
  >   unsigned int symfile_size_low;
  > };
  > struct jit_descriptor {
  >   unsigned int version;
  >   unsigned int action_flag;
  >   struct jit_code_entry *relevant_entry;
  >   struct jit_code_entry *first_entry;
  > };
  > struct jit_descriptor __jit_debug_descriptor = {VERSION, 0, 0, 0};
  > void __jit_debug_register_code(void) {}
  > struct jit_code_entry entry;
  > int main(void) {
  >   entry.symfile_addr = (const char *) blob;
  >   entry.symfile_size_low = sizeof blob;
  >   entry.next_entry = &entry;
  >   __jit_debug_descriptor.first_entry = &entry;
  >   __jit_debug_descriptor.relevant_entry = &entry;
  >   __jit_debug_descriptor.action_flag = 1;
  >   __jit_debug_register_code();
  >   __jit_debug_descriptor.action_flag = 2;
  >   __jit_debug_descriptor.first_entry = 0;
  >   __jit_debug_register_code();
  >   __jit_debug_register_code();
  >   return 0;
  > }
  > END
  $ yrc -DVERSION=1 -g -T sim.lds jit.c -o jit

The list loops back to its one entry, which is loaded once however often breakpoints are re-set.
Unregistering it twice finds nothing the second time.

  $ zox -nx -batch -ex 'file jit' -ex 'target sim' -ex load -ex 'break 26' -ex run \
  >   -ex 'info symbol 0x90000000' -ex 'break 29' -ex 'info symbol jitted_function' \
  >   -ex 'maint info breakpoints' -ex continue -ex 'info symbol 0x90000000' -ex continue 2>&1 |
  >   grep -v '^\(Load\|Start\|Transfer\|Connected\|Breakpoint\|$\|[0-9]\)' | sed -E 's/0x[0-9a-f]{5,}/ADDR/g'
  jitted_function in section .text of <in-memory>
  jitted_function in section .text of <in-memory>
  Num     Type           Disp Enb Address    What
  -1      jit events     keep y   ADDR <__jit_debug_register_code> inf 1
  \tbreakpoint already hit 1 time (esc)
  \tbreakpoint already hit 1 time (esc)
  No symbol matches ADDR.
  Unable to find JITed code entry at address: ADDR
  Program exited normally.

A descriptor of another version is refused when it is first read.

  $ yrc -DVERSION=2 -g -T sim.lds jit.c -o jit2
  $ zox -nx -batch -ex 'file jit2' 2>&1 | grep -v '^Reading'
  Unsupported JIT protocol version in descriptor!
