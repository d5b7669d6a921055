Macros, repetitions and conditionals nest: a macro that repeats an .irp whose .if calls another
macro.

  $ cat > nest.s <<'END'
  > 	.macro	pair a, b
  > 	.byte	\a, \b
  > 	.endm
  > 	.macro	table n
  > 	.rept	\n
  > 	.irp	v, 1, 2
  > 	.if	\v == 2
  > 	pair	\v, \n
  > 	.else
  > 	.byte	0xee
  > 	.endif
  > 	.endr
  > 	.endr
  > 	.endm
  > 	.data
  > 	table	2
  > END
  $ as nest.s -o nest.o && section-bytes nest.o .data
  ee0202ee 02020000 00000000 00000000

In the alternate syntax parameters need no backslash and <...> is a string.

  $ cat > alt.s <<'END'
  > 	.macro	pair a, b
  > 	.byte	a, b
  > 	.endm
  > 	.data
  > 	.irpc	c, 12
  > 	pair	c, <c+1>
  > 	.endr
  > END
  $ as --alternate alt.s -o alt.o && section-bytes alt.o .data
  01020203 00000000 00000000 00000000

In MRI mode a parameter is a plain word or a number after a backslash, NARG counts the arguments,
a blank ends them, and data after an odd number of bytes is aligned; the back end's .byte is not
the core's, so each one is.

  $ cat > mri.s <<'END'
  > 	.data
  > 	.macro	pair a,b
  > 	.byte	a,\2,NARG
  > 	endm
  > 	pair	3,4 the rest is a comment
  > 	.rept	2
  > 	.byte	5
  > 	endr
  > END
  $ as -M mri.s -o mri.o && section-bytes mri.o .data
  03040200 05000500 00000000 00000000
