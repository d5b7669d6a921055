A simulator that cannot be built with the memory asked for is not connected, and the reason is
the command's error: one line, also after the prefix that names the line of a command file. A
ROM at the reset vector overlaps the monitor's block there. The next open starts afresh.

  $ zox -nx -batch -ex 'target sim --memory-region 0xbfc00000,0x10000' -ex 'sim info' \
  >   -ex 'target sim' 2>&1
  memory map 0:0xbfc00000..0xbfc007ff (2048 bytes) overlaps 0:0xbfc00000..0xbfc0ffff (65536 bytes)
  Not connected to the simulator target
  Connected to the simulator.
  $ printf 'target sim --memory-region 0xbfc00000,0x10000\necho not reached\\n\n' > rom.zox
  $ zox -nx -batch -x rom.zox
  rom.zox:1: Error in sourced command file:
  memory map 0:0xbfc00000..0xbfc007ff (2048 bytes) overlaps 0:0xbfc00000..0xbfc0ffff (65536 bytes)

A front end reads it as the error of its request, with nothing left over on the error stream.

  $ printf -- '-target-select sim --memory-region 0xbfc00000,0x10000\n' |
  >   zox -nx -i=mi 2>&1 | grep -v '^~'
  (zox) 
  ^error,msg="memory map 0:0xbfc00000..0xbfc007ff (2048 bytes) overlaps 0:0xbfc00000..0xbfc0ffff (65536 bytes)"
  (zox) 

Every way the options can fail the open ends the same way; a mistake in an option's words is
printed by the simulator and the open then fails as a whole.

  $ for options in '--memory-size 0' '--memory-region 0x1000,0x100%4' \
  >     '--memory-region 0x7fff8000,16' '--memory-alias 0x1000,0x100,0x7fff8000' \
  >     '--memory-region 0x1000' '--bogus'; do
  >   printf 'target sim %s\nsim info\n' "$options" > open.zox
  >   zox -nx -batch -x open.zox 2>&1
  > done
  open.zox:1: Error in sourced command file:
  called on sim_core_map_attach with size zero
  open.zox:1: Error in sourced command file:
  sim_core_attach - internal error - modulo 4 not power of two
  open.zox:1: Error in sourced command file:
  memory map 0:0x7fff8000..0x7fffffff (32768 bytes) overlaps 0:0x7fff8000..0x7fff800f (16 bytes)
  open.zox:1: Error in sourced command file:
  memory map 0:0x7fff8000..0x7fffffff (32768 bytes) overlaps 0:0x7fff8000..0x7fff80ff (256 bytes)
  Missing size for memory-region
  open.zox:1: Error in sourced command file:
  unable to create simulator instance
  zoxsim: unrecognized option '--bogus'
  open.zox:1: Error in sourced command file:
  unable to create simulator instance

The same errors from a command leave the instance connected and record no region.

  $ zox -nx -batch -ex 'target sim' -ex 'sim memory region 0x7fff8000,16' \
  >   -ex 'sim memory-size 0' -ex 'sim memory-delete 0' \
  >   -ex 'sim memory-delete 0x7fff8000' -ex 'sim memory-delete 0x7fff8000' 2>&1
  Connected to the simulator.
  memory map 0:0x7fff8000..0x7fff800f (16 bytes) overlaps 0:0x7fff8000..0x7fffffff (32768 bytes)
  called on sim_core_map_attach with size zero
  Memory at 0x0 not found, not deleted
  Memory at 0x7fff8000 not found, not deleted

Run with nothing loaded and no program, the processor starts at the reset vector, in the
monitor's block, whose first entry is no service: the run ends with that as its error.

  $ printf 'target sim\nrun\necho not reached\\n\n' > empty.zox
  $ zox -nx -batch -x empty.zox
  Connected to the simulator.
  warning: No executable file specified.
  warning: No program loaded.
  empty.zox:2: Error in sourced command file:
  sim_monitor: unhandled reason = 0, pc = 0xbfc00000
