A last line without a newline is assembled, with a warning, whether or not the text is scrubbed;
in an included file the including file goes on after it.

  $ printf '.word 1\n.word 2' > plain.s
  $ as -f plain.s -o plain.o
  plain.s: Assembler messages:
  plain.s:2: Warning: end of file not at end of a line; newline inserted
  $ section-bytes plain.o .text
  00000001 00000002 00000000 00000000
  $ printf '#NO_APP\n.word 1\n.word 2' > raw.s
  $ as raw.s -o raw.o 2>/dev/null && section-bytes raw.o .text
  00000001 00000002 00000000 00000000
  $ printf '.word 3' > part.s
  $ printf '.include "part.s"\n.word 4\n' > whole.s
  $ as -f whole.s -o whole.o && section-bytes whole.o .text
  part.s: Assembler messages:
  part.s:1: Warning: end of file not at end of a line; newline inserted
  00000003 00000004 00000000 00000000

A file that includes itself stops at a limit with an error.

  $ printf '.include "self.s"\n' > self.s
  $ as self.s -o self.o
  self.s: Assembler messages:
  self.s:1: Error: includes nested too deeply
  [1]
