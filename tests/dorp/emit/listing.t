A listing with its source lines, bytes and symbols, and a rule naming the files that were read.

  $ printf '\t.word 9\n' > inc.s
  $ printf '\t.include "inc.s"\n\t.text\nx:\tnop\n\t.data\n\t.word x\n' > li.s
  $ as -alhs=li.lst --MD li.d li.s -o li.o
  $ cat li.d
  li.o: inc.s li.s
  $ cat li.lst
  DORP LISTING li.s \t\t\tpage 1 (esc)
  
  
     1              \t\t.include "inc.s" (esc)
     1 0000 00000009 \t\t.word 9 (esc)
     2              \t\t.text (esc)
     3 0004 00000000 \tx:\tnop (esc)
     4 0008 00000000 \t\t.data (esc)
     4      00000000 
     5 0000 00000004 \t\t.word x (esc)
     5      00000000 
     5      00000000 
     5      00000000 
  \x0cDORP LISTING li.s \t\t\tpage 2 (esc)
  
  
  DEFINED SYMBOLS
                  li.s:3      .text:0000000000000004 x
  
  NO UNDEFINED SYMBOLS
