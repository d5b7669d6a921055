Programs built from macros compute the right values on the simulator. Each exits with 7 when
every check holds, and with the number of the failed check otherwise.

  $ . $SUPPORT/linking.sh
  $ script 'SECTIONS { . = 0x80020000; .text : { *(.text) } .data : { *(.data .sdata) } }'
  $ cat > checks.s <<'END'
  > 	.macro check reg, value, number
  > 	li $24, \value
  > 	li $4, \number
  > 	bne \reg, $24, fail
  > 	.endm
  > 	.text
  > 	.globl __start
  > 	.ent __start
  > __start:
  > 	li $20,100
  > 	li $21,-7
  > 	div $6,$20,$21
  > 	check $6, -14, 1
  > 	rem $7,$20,$21
  > 	check $7, 2, 2
  > 	divu $8,$20,7
  > 	check $8, 14, 3
  > 	mulo $9,$6,$21
  > 	check $9, 98, 4
  > 	mulou $10,$8,$8
  > 	check $10, 196, 5
  > 	la $11,buf
  > 	ulw $12,1($11)
  > 	lw $13,copy
  > 	li $4,6
  > 	bne $12,$13,fail
  > 	ulh $13,3($11)
  > 	lh $14,half
  > 	li $4,7
  > 	bne $13,$14,fail
  > 	li $14,0x80000000
  > 	bgt $14,-1,fail
  > 	bgtu $14,-1,fail
  > 	bleu $14,0x7fffffff,fail
  > 	bge $21,-7,1f
  > 	b fail
  > 1:	blt $21,-6,2f
  > 	b fail
  > 2:	lw $15,word
  > 	check $15, 0x12345678, 8
  > 	rol $16,$15,8
  > 	check $16, 0x34567812, 9
  > 	seq $17,$15,0x12345678
  > 	check $17, 1, 10
  > 	sge $18,$21,$20
  > 	check $18, 0, 11
  > 	li $4,7
  > 	break 1023
  > fail:	break 1023
  > 	.end __start
  > 	.data
  > buf:	.byte 1,2,3,4,5,6,7,8
  > copy:	.byte 2,3,4,5
  > half:	.byte 4,5
  > word:	.word 0x12345678
  > END
  $ as -32 -mips1 checks.s -o checks.o && jov -m elf32btsmip -T s checks.o -o checks
  $ simrun checks
  [7]
  $ as -32 -mips32 -EL checks.s -o checks.o && jov -m elf32ltsmip -T s checks.o -o checks
  $ simrun checks
  [7]

64-bit constants and doubleword division on n32.

  $ cat > wide.s <<'END'
  > 	.text
  > 	.globl __start
  > __start:
  > 	dli $2,0x123456789abcdef0
  > 	dsrl32 $3,$2,0
  > 	li $4,1
  > 	li $5,0x12345678
  > 	bne $3,$5,fail
  > 	dli $6,-100
  > 	li $7,7
  > 	ddiv $8,$6,$7
  > 	li $4,2
  > 	li $9,-14
  > 	bne $8,$9,fail
  > 	li.d $10,2.0
  > 	dli $11,0x4000000000000000
  > 	li $4,3
  > 	bne $10,$11,fail
  > 	li $4,7
  > fail:	break 1023
  > END
  $ as -n32 wide.s -o wide.o && jov -T s wide.o -o wide
  $ simrun wide
  [7]

Position-independent code loads addresses from the GOT and calls through $25, reloading $gp from
where .cprestore saved it; linked, it finds its data and its callee.

  $ cat > pic.s <<'END'
  > 	.abicalls
  > 	.text
  > 	.globl f
  > 	.ent f
  > f:	.frame $sp,32,$31
  > 	.set noreorder
  > 	.cpload $25
  > 	.set reorder
  > 	addiu $sp,$sp,-32
  > 	sw $31,28($sp)
  > 	.cprestore 16
  > 	la $4,local
  > 	lw $4,0($4)
  > 	la $5,ext
  > 	lw $5,0($5)
  > 	addu $4,$4,$5
  > 	sw $4,24($sp)
  > 	jal g
  > 	lw $4,24($sp)
  > 	addu $2,$2,$4
  > 	lw $31,28($sp)
  > 	addiu $sp,$sp,32
  > 	jr $31
  > 	.end f
  > 	.globl g
  > 	.ent g
  > g:	.frame $sp,0,$31
  > 	li $2,3
  > 	jr $31
  > 	.end g
  > 	.data
  > local:	.word 1
  > 	.globl ext
  > ext:	.word 3
  > END
  $ cat > start.s <<'END'
  > 	.globl __start
  > __start:
  > 	la $sp,0x80080000
  > 	la $25,f
  > 	jalr $25
  > 	move $4,$2
  > 	break 1023
  > END
  $ script 'SECTIONS { . = 0x80020000; .text : { *(.text) } .data : { *(.data) } _gp = ALIGN(16) + 0x7ff0; .got : { *(.got) } }'
  $ as -32 -KPIC pic.s -o pic.o && as -32 start.s -o start.o
  $ jov -m elf32btsmip -T s start.o pic.o -o pic 2>/dev/null
  $ simrun pic
  [7]

Floating-point constants: li.d and li.s build in registers what they can and load the rest
from a literal, which under -G 0 goes to .rodata.

  $ cat > float.s <<'END'
  > 	.text
  > 	.globl __start
  > __start:
  > 	li $4,1
  > 	li.d $f0,2.5
  > 	li.d $f2,0.1
  > 	add.d $f4,$f0,$f2
  > 	li.d $f6,2.6
  > 	c.eq.d $f4,$f6
  > 	bc1f fail
  > 	li $4,2
  > 	li.s $f8,1.5
  > 	li.s $f9,0.25
  > 	mul.s $f10,$f8,$f9
  > 	li.s $f11,0.375
  > 	c.eq.s $f10,$f11
  > 	bc1f fail
  > 	li $4,3
  > 	li.d $8,0.1
  > 	ldc1 $f12,tenth
  > 	dmfc1 $10,$f12
  > 	bne $8,$10,fail
  > 	li $4,7
  > fail:	break 1023
  > 	.data
  > 	.align 3
  > tenth:	.double 0.1
  > END
  $ script 'SECTIONS { . = 0x80020000; .text : { *(.text) } .data : { *(.data .rodata) } }'
  $ as -n32 -G 0 float.s -o float.o && jov -T s float.o -o float
  $ simrun float
  [7]
