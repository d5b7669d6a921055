# A boot ROM: copies its initialised data from ROM to RAM, then counts in RAM for ever.
	.text
	.globl	__start
	.ent	__start
__start:
	la	$8, _data_rom		# where the data is stored
	la	$9, _data_start		# where it runs
	la	$10, _data_end
copy:	beq	$9, $10, count
	lw	$11, 0($8)
	sw	$11, 0($9)
	addiu	$8, $8, 4
	addiu	$9, $9, 4
	b	copy
count:	la	$9, ticks
1:	lw	$11, 0($9)
	addiu	$11, $11, 1
	sw	$11, 0($9)
	b	1b
	.end	__start

	.data
ticks:	.word	100
banner:	.ascii	"BOOT"
