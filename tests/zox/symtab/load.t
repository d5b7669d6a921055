Loading through a remote stub writes each section that is loaded and has contents (not .bss),
announced before its bytes go, then reports the start address, the bytes and the writes; the
rate itself depends on the machine.

  $ cat > t.s <<'END'
  > 	.text
  > 	.globl __start
  > __start:
  > 	nop
  > 	nop
  > 	.data
  > seed:	.word 7, 8, 9
  > 	.bss
  > 	.space 64
  > END
  $ cat > t.ld <<'END'
  > SECTIONS {
  >   .text 0x80010000 : { *(.text) }
  >   .data 0x80020000 : { *(.data) }
  >   .bss : { *(.bss) }
  > }
  > END
  $ as -n32 -o t.o t.s && jov -T t.ld t.o -o t
  $ load() {
  >   zox -nx -batch -ex 'file t' -ex 'target remote | stub t' "$@" 2>&1 |
  >     sed -e '1d' -e 's/Transfer rate: [0-9]* \(KB\/sec\|bytes\/sec\|bits in <1 sec\)/Transfer rate: R/'
  > }
  $ load -ex 'set var *(int *)0x80020000 = 1' -ex load -ex 'x/3wx 0x80020000'
  Loading section .text, size 0x10 lma 0x80010000
  Loading section .reginfo, size 0x18 lma 0x80010010
  Loading section .data, size 0x10 lma 0x80020000
  Start address 0x80010000, load size 56
  Transfer rate: R, 18 bytes/write.
  0x80020000 <seed>:\t0x00000007\t0x00000008\t0x00000009 (esc)

An offset moves every section; the words after the file are checked before anything is written.

  $ load -ex 'load t 0x100' -ex 'x/3wx 0x80020100'
  Loading section .text, size 0x10 lma 0x80010100
  Loading section .reginfo, size 0x18 lma 0x80010110
  Loading section .data, size 0x10 lma 0x80020100
  Start address 0x80010000, load size 56
  Transfer rate: R, 18 bytes/write.
  0x80020100:\t0x00000007\t0x00000008\t0x00000009 (esc)
  $ load -ex 'load t 0x100 more' -ex 'load t zz' -ex 'load nofile' -ex 'load t.s'
  Too many parameters.
  Invalid download offset:zz.
  nofile: No such file or directory.
  "t.s" is not an object file: File format not recognized

The simulator loads the program itself, and names each address as the program knows it, not as
the 32-bit file's addresses are held, sign-extended.

  $ zox -nx -batch -ex 'file t' -ex 'target sim' -ex load 2>&1 |
  >   sed -e 's/Transfer rate: [0-9]* bits.*/Transfer rate: R/'
  Connected to the simulator.
  Loading section .text, size 0x10 vma 0x80010000
  Loading section .reginfo, size 0x18 vma 0x80010010
  Loading section .data, size 0x10 vma 0x80020000
  Start address 0x80010000
  Transfer rate: R
