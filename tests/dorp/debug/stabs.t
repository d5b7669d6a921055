With --gstabs the assembler describes its own source; a quote in the file's name stays part of
the name.

  $ printf 'nop\n' > 'q"x.s'
  $ as --gstabs 'q"x.s' -o q.o
  $ kodrim -G q.o | grep -E ' (SO|SLINE) '
  0      SO     0      0      00000000 7      q"x.s
  1      SLINE  0      1      00000000 0      
