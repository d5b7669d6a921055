A function called from the debugger that comes back to the return address by a way of its own
still gives its value; one that comes back with the stack pointer moved has not returned to
the call, so the stop is reported where it is and the session goes on; a stack pointer at the
very end of the address space leaves no room for a call, which is refused.

  $ cat > astray.s <<'END'
  > 	.text
  > 	.set	noreorder
  > 	.globl	via_jalr
  > 	.ent	via_jalr
  > via_jalr:
  > 	li	$2,7
  > 	move	$9,$31
  > 	.word	0x01204809	# jalr $9,$9
  > 	nop
  > 	.end	via_jalr
  > 	.globl	leaky
  > 	.ent	leaky
  > leaky:
  > 	addiu	$sp,$sp,-16
  > 	jr	$31
  > 	li	$2,8
  > 	.end	leaky
  > END
  $ printf 'int via_jalr(void);\nint leaky(void);\nint main(void) { return 0; }\n' > main.c
  $ yrc -g -T sim.lds main.c astray.s -o astray
  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'print via_jalr()' \
  >   -ex 'print leaky()' -ex 'bt' -ex 'print 1 + 1' -ex 'set $sp = 0' -ex 'print via_jalr()' \
  >   -ex 'print $sp' astray 2>&1 | sed -n '/^Breakpoint 1,/,$p' | sed 's| at /.*/| at |'
  Breakpoint 1, main () at main.c:3
  3	int main(void) { return 0; }
  $1 = 7
  _start () at crti.S:13
  13		lui	$sp, 0x8080
  The program being debugged stopped while in a function called from ZOX.
  Evaluation of the expression containing the function
  (leaky) will be abandoned.
  When the function is done executing, ZOX will silently stop.
  #0  _start () at crti.S:13
  $2 = 2
  No room for a function call on the stack: the stack pointer is 0x0.
  $3 = (void *) 0x0

The same when the call stops inside the function and "finish" runs it to its end.  A call made
meanwhile, whose return address is the same, returns as usual.

  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'break *leaky' \
  >   -ex 'print leaky()' -ex 'print via_jalr()' -ex finish -ex 'print 4' astray 2>&1 |
  >   sed -n '/^Breakpoint 2,/,$p' |
  >   sed 's| at /.*/| at |'
  Breakpoint 2, leaky () at astray.s:14
  14		addiu	$sp,$sp,-16
  The program being debugged stopped while in a function called from ZOX.
  Evaluation of the expression containing the function
  (leaky) will be abandoned.
  When the function is done executing, ZOX will silently stop.
  $1 = 7
  _start () at crti.S:13
  13		lui	$sp, 0x8080
  $2 = 4

A stack pointer at the top of the lower half of a 32-bit address space leaves the call frame just
below 0x80000000, and the call returns there as usual, in each ABI.

  $ for abi in 32 n32 64; do
  >   yrc -g -mabi=$abi -T sim.lds main.c astray.s -o astray$abi
  >   zox -nx -batch -ex 'target sim' -ex load -ex 'break main' -ex run \
  >     -ex 'set $sp = 0x80000000' -ex 'print via_jalr()' -ex 'print $sp' astray$abi 2>&1 |
  >     sed -n '/^\$/p'
  > done
  $1 = 7
  $2 = (void *) 0x80000000
  $1 = 7
  $2 = (void *) 0x80000000
  $1 = 7
  $2 = (void *) 0x80000000
