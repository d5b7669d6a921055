The stub runs a branch and its delay slot in one step, so a watched range that the slot's load or
store touches stops the program at the branch: stores of every width in the slots of branches
taken, likely or not, are each reported with the value they leave, and neither the store nor the
load in the slot of a likely branch not taken, which does not run, stops the program.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > w.S <<'END'
  > 	.data
  > 	.align	3
  > 	.globl	v
  > v:	.dword	0
  > 	.text
  > 	.globl	main
  > 	.ent	main
  > main:
  > 	dla	$2, v
  > 	li	$3, 1
  > 	.set	noreorder
  > 	b	1f
  > 	sb	$3, 0($2)
  > 1:	bnez	$3, 2f
  > 	sh	$3, 2($2)
  > 2:	beql	$3, $3, 3f
  > 	sw	$3, 4($2)
  > 3:	bnel	$3, $3, 4f
  > 	sd	$0, 0($2)
  > 4:	bltzl	$3, 5f
  > 	lw	$4, 0($2)
  > 5:	bgezl	$3, 6f
  > 	lb	$4, 0($2)
  > 6:	bgez	$0, 7f
  > 	sd	$0, 0($2)
  > 7:	jr	$31
  > 	li	$2, 0
  > 	.set	reorder
  > 	.end	main
  > END
  $ yrc -mabi=64 -g -T sim.lds w.S -o w
  $ zox -nx -batch -ex 'file w' -ex 'target remote | stub w' -ex 'break main' -ex continue \
  >   -ex 'watch *(long long *) &v' -ex 'rwatch *(char *) &v' -ex continue -ex continue \
  >   -ex continue -ex continue -ex continue -ex continue w 2>&1 |
  >   sed '1,/^Breakpoint 1,/d' | grep -E '^(Old|New|Value|[0-9]+[[:blank:]])'
  10\t\tli\t$3, 1 (esc)
  Old value = 0
  New value = 72057594037927936
  14\t1:\tbnez\t$3, 2f (esc)
  Old value = 72057594037927936
  New value = 72057598332895232
  16\t2:\tbeql\t$3, $3, 3f (esc)
  Old value = 72057598332895232
  New value = 72057598332895233
  18\t3:\tbnel\t$3, $3, 4f (esc)
  Value = 1 '\001'
  24\t6:\tbgez\t$0, 7f (esc)
  Old value = 72057598332895233
  New value = 0
  26\t7:\tjr\t$31 (esc)
