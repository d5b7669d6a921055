"""The debugger's frames: a backtrace of a deep recursion on the simulator."""
import harness
from harness import Job, row, run

RECURSION = """\
	.text
	.set	noreorder
	.globl	_start
_start:
	lui	$sp,0x8080
	lui	$a0,{high}
	ori	$a0,$a0,{low}
	jal	rec
	nop
	break
	jr	$ra
	nop
	.globl	rec
rec:
	addiu	$sp,$sp,-16
	sd	$ra,8($sp)
	beqz	$a0,bottom
	addiu	$a0,$a0,-1
	jal	rec
	nop
	ld	$ra,8($sp)
	jr	$ra
	addiu	$sp,$sp,16
bottom:
	break
	nop
"""


@row("zox: backtrace of a deep recursion", unit="frame", size=20_000)
def deep_backtrace(folder, size):
    (folder / "rec.s").write_text(RECURSION.format(high=size >> 16, low=size & 0xffff))
    run(folder, "as", "-n32", "-o", "rec.o", "rec.s")
    script = harness.BUILD / "lib/yrc/mips64-kaldrunex/1.0.0/sim.lds"
    run(folder, "jov", "-T", script, "-o", "rec", "rec.o")
    return Job(["zox", "-nx", "-batch", "-ex", "target sim", "-ex", "load", "-ex", "run",
                "-ex", "bt", "rec"], units=size)
