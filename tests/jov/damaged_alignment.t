A mergeable string section whose damaged header claims an alignment of 2 GB makes the merged
section that large: the link fails when its output outgrows the file size limit, without holding
the padding in memory, and the message that looks for the line of an undefined reference does
not read the padded section either.

  $ printf 'void missing(void);\nvoid __start(void) { missing(); }\n' > c.c
  $ yrc -g -c c.c
  $ python3 -m elf_patch header c.o .debug_str align 0x96f5dda6
  $ (ulimit -v 400000; ulimit -f 65536; trap '' XFSZ; jov c.o -o out; echo "status $?") 2>&1
  c.o:*/c.c:2: undefined reference to `missing' (glob)
  jov: final link failed: File too large
  status 1
  $ test -e out
  [1]
