A LEB128 number of a later label difference, a .space of a later symbol, an .org and
subsections all settle to the smallest sizes.

  $ cat > leb.s <<'END'
  > 	.data
  > 	.uleb128 b-a
  > a:	.space	n
  > b:	.byte	1
  > 	.org	.+2
  > 	.byte	2
  > 	.subsection 1
  > 	.byte	3
  > 	.subsection 0
  > 	.byte	4
  > 	n = 200
  > END
  $ as leb.s -o leb.o && section-bytes leb.o .data | cut -d" " -f1
  c8010000
  $ kodrim -s -j .data leb.o | tail -1
   00c0 00000000 00000000 00000100 00020403  ................
