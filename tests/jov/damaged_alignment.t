A mergeable string section whose damaged header claims an alignment of 2 GB makes the merged
section that large: in a 64-bit link the link fails when its output outgrows the file size limit,
without holding the padding in memory, and the message that looks for the line of an undefined
reference does not read the padded section either.

  $ printf 'void missing(void);\nvoid __start(void) { missing(); }\n' > c.c
  $ yrc -mabi=64 -g -c c.c
  $ python3 -m elf_patch header c.o .debug_str align 0x96f5dda6
  $ limited() {
  >   if [[ $( (ulimit -v 400000; jov -v && echo fits) 2>/dev/null | tail -n 1) == fits ]]; then
  >     ulimit -v 400000
  >   fi
  >   ulimit -f 65536
  >   trap '' XFSZ
  > }
  $ (limited; jov -m elf64btsmip c.o -o out; echo "status $?") 2>&1
  c.o:*/c.c:2: undefined reference to `missing' (glob)
  jov: final link failed: File too large
  status 1
  $ test -e out
  [1]

In a 32-bit link the section would end past what the file's offsets reach, and the link is refused
as it is laid out, before anything is written:

  $ yrc -g -c c.c
  $ python3 -m elf_patch header c.o .debug_str align 0x96f5dda6
  $ (limited; jov c.o -o out; echo "status $?") 2>&1
  jov: final link failed: File too big
  status 1
  $ test -e out
  [1]

A sound large alignment still pads the merged strings with zeros, whatever the size of the gaps.

  $ . $SUPPORT/linking.sh
  $ object one <<'END'
  > 	.globl __start
  > __start:
  > 	nop
  > 	.section .rodata.str,"aMS",@progbits,1
  > 	.p2align 17
  > 	.asciz "abc1"
  > 	.p2align 17
  > 	.asciz "x1"
  > 	.asciz "common"
  > END
  $ printf '\t.section .rodata.str,"aMS",@progbits,1\n\t.p2align 17\n\t.asciz "abc9"\n\t.asciz "bc9"\n' | object two
  $ jov one.o two.o -o padded
  $ kodrim -h padded | grep rodata
    2 .rodata       00060000  10020000  10020000  00020000  2**17
  $ python3 - <<'END'
  > import re
  > section = open("padded", "rb").read()[0x20000:0x80000]
  > print([(m.start(), m.group().decode()) for m in re.finditer(rb"[^\0]+", section)])
  > END
  [(0, 'abc1'), (131072, 'x1'), (131075, 'common'), (262144, 'abc9')]
