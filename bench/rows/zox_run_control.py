"""Run control on the simulator: a conditional breakpoint passed many times, and a software
watchpoint over a loop, which single-steps every instruction. The programs exit through the
simulator's monitor call, "break 1023"."""
import harness
from harness import Job, row, run

CALLS = """\
	.text
	.set	noreorder
	.globl	_start
_start:
	lui	$sp,0x8080
	lui	$s0,{high}
	ori	$s0,$s0,{low}
loop:
	jal	tick
	move	$a0,$s0
	addiu	$s0,$s0,-1
	bnez	$s0,loop
	nop
	move	$a0,$zero
	break	1023
	.globl	tick
tick:
	jr	$ra
	nop
"""

STORES = """\
	.data
	.globl	counter
counter:
	.word	0
	.text
	.set	noreorder
	.globl	_start
_start:
	lui	$t1,%hi(counter)
	addiu	$t1,$t1,%lo(counter)
	lui	$s0,{high}
	ori	$s0,$s0,{low}
loop:
	sw	$zero,0($t1)
	addiu	$s0,$s0,-1
	bnez	$s0,loop
	nop
	move	$a0,$zero
	break	1023
"""


def program(folder, text, size):
    (folder / "p.s").write_text(text.format(high=size >> 16, low=size & 0xffff))
    run(folder, "as", "-n32", "-o", "p.o", "p.s")
    script = harness.BUILD / "lib/yrc/mips64-kaldrunex/1.0.0/sim.lds"
    run(folder, "jov", "-T", script, "-o", "p", "p.o")


@row("zox: conditional breakpoint passed", unit="hit", size=2_000)
def conditional_breakpoint(folder, size):
    program(folder, CALLS, size)
    return Job(["zox", "-nx", "-batch", "-ex", "target sim", "-ex", "load",
                "-ex", "break tick if $a0 == 0", "-ex", "run", "p"], units=size)


@row("zox: software watchpoint over a loop", unit="iteration", size=500)
def software_watchpoint(folder, size):
    program(folder, STORES, size)
    return Job(["zox", "-nx", "-batch", "-ex", "target sim", "-ex", "load",
                "-ex", "set can-use-hw-watchpoints 0", "-ex", "watch counter", "-ex", "run", "p"],
               units=size)
