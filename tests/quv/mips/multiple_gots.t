Three PIC objects that each load 7000 symbols from the GOT need more than one GOT: the library
links without overflow, and each load reaches the word of its own symbol, in the primary GOT
through the dynamic symbol order or in another through a dynamic relocation.

  $ for n in 0 1 2; do
  >   python3 -c "
  > print('\t.abicalls\n\t.text\n\t.globl f$n\n\t.ent f$n\nf$n:\n\t.frame \$29,0,\$31')
  > print('\t.set noreorder\n\t.cpload \$25\n\t.set reorder')
  > for i in range(7000): print('\tlw \$2,%%got(s${n}_%d)(\$28)' % i)
  > print('\tjr \$31\n\t.end f$n')" > p$n.s
  >   as -32 -KPIC p$n.s -o p$n.o
  > done
  $ jov -m elf32btsmip -shared -o libp.so p0.o p1.o p2.o
  $ kodrim -R libp.so | grep -c R_MIPS_REL32
  7000
  $ python3 -m got_loads libp.so f0 f1 f2
  21000 loads right, 0 wrong
