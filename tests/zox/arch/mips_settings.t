  $ run() { printf '%s\n' "$@" | zox -nx -q -ex 'set width 0' -ex 'set prompt' 2>&1 | sed '$d'; }

Without a program the debugger starts on MIPS, big-endian, o32, with a double-precision unit.

  $ run 'show architecture' 'show endian' 'show mips abi' 'show mipsfpu' 'show osabi'
  The target architecture is set automatically (currently mips)
  The target endianness is set automatically (currently big endian)
  The MIPS ABI is set automatically (currently "o32").
  The MIPS floating-point coprocessor is set automatically (currently double-precision)
  The current OS ABI is "auto" (currently "none").

Setting a choice shows it; "auto" gives it back to the debugger.

  $ run 'set endian little' 'set endian auto' 'set architecture mips:4000' 'set architecture auto'
  The target is assumed to be little endian
  The target endianness is set automatically (currently big endian)
  The target architecture is assumed to be mips:4000
  The target architecture is set automatically (currently mips)

  $ run 'set mips abi n64' 'show mips abi' 'set mips abi o32' 'show mips abi' 'set mips abi auto' 'show mips abi'
  The MIPS ABI is assumed to be "n64" (due to user setting).
  The MIPS ABI is assumed to be "o32" (due to user setting).
  The MIPS ABI is set automatically (currently "o32").

"set mipsfpu auto" takes effect only at the next selection of an architecture.

  $ run 'set mipsfpu none' 'show mipsfpu' 'set mipsfpu auto' 'show mipsfpu' 'set mipsfpu single' 'show mipsfpu' 'set mipsfpu'
  The MIPS floating-point coprocessor is assumed to be absent (none)
  The MIPS floating-point coprocessor is set automatically (currently absent (none))
  The MIPS floating-point coprocessor is assumed to be single-precision
  "set mipsfpu" must be followed by "double", "single","none" or "auto".
  The MIPS floating-point coprocessor is assumed to be single-precision

  $ run 'set osabi none' 'show osabi' 'set osabi auto' 'show osabi'
  The current OS ABI is "none".
  The current OS ABI is "auto" (currently "none").

  $ run 'show heuristic-fence-post' 'show mips mask-address' 'show remote-mips64-transfers-32bit-regs'
  The distance searched for the start of a function is 0.
  Zeroing of upper 32 bits of 64-bit addresses is auto.
  The 32 bit address mask is set automatically.  Currently disabled
  Compatibility with 64-bit MIPS target that transfers 32-bit quantities is off.

A 64-bit ABI cannot be debugged over a target that transfers 32-bit registers, but o32 can; the
setting follows the vector, which is made anew.

  $ run 'set remote-mips64-transfers-32bit-regs on' 'show remote-mips64-transfers-32bit-regs'
  Compatibility with 64-bit MIPS target that transfers 32-bit quantities is on.

The default groups, when the architecture adds none of its own.

  $ run 'maintenance print reggroups'
   Group      Type      
   general    user      
   float      user      
   system     user      
   vector     user      
   all        user      
   save       internal  
   restore    internal  

The trace of the vector's accessors.

  $ run 'set debug arch 2' 'show mips abi' 'set debug arch 0' 2>&1 | grep -v called
  The MIPS ABI is set automatically (currently "o32").
  $ run 'set debug arch 2' 'show mips abi' 'set debug arch 0' 2>&1 | grep -q '^zoxarch_tdep called$' && echo traced
  traced

Each new vector is dumped at "set debug arch 1": its components sorted by name, each optional one
after its predicate, and then the MIPS record.

  $ run 'set debug arch 1' 'set mips abi n64' 2>&1 | grep -v '^zoxarch_dump.*<0x' | sed -n '/New architecture/d;/ZOX_NM_FILE/,$p' | sed -n '1,3p;/gcore/p;/believe_pcc/,+2p;/long_bit/p;/ptr_bit/p;/^mips_dump/p'
  zoxarch_dump: ZOX_NM_FILE = <not-defined>
  zoxarch_dump: addr_bit = 64
  zoxarch_dump: zoxarch_address_class_name_to_type_flags_p() = 0
  zoxarch_dump: believe_pcc_promotion = 0
  zoxarch_dump: quv_arch_info = mips
  zoxarch_dump: bits_big_endian = 1
  zoxarch_dump: zoxarch_gcore_quv_target_p() = 0
  zoxarch_dump: gcore_quv_target = (null)
  zoxarch_dump: long_bit = 64
  zoxarch_dump: long_long_bit = 64
  zoxarch_dump: ptr_bit = 64
  mips_dump_tdep: tdep->elf_flags = 0x0
  mips_dump_tdep: ef_mips_32bitmode = 0
  mips_dump_tdep: ef_mips_arch = 1
  mips_dump_tdep: tdep->mips_abi = 3 (n64)
  mips_dump_tdep: mips_mask_address_p() 0 (default 0)
  mips_dump_tdep: MIPS_DEFAULT_FPU_TYPE = 0 (double)
  mips_dump_tdep: MIPS_EABI = 0
  mips_dump_tdep: MIPS_FPU_TYPE = 0 (double)

The ABI, the width of "long" and the byte order follow the program's file, and the settings win
over it.

  $ printf '.text\n.globl _start\n_start: nop\n' > a.s
  $ for abi in -32 -n32 -64; do
  >   as $abi -o a$abi.o a.s
  >   zox -nx -q -batch -ex 'show mips abi' -ex 'print sizeof(long)' a$abi.o
  > done
  The MIPS ABI is set automatically (currently "o32").
  $1 = 4
  The MIPS ABI is set automatically (currently "n32").
  $1 = 4
  The MIPS ABI is set automatically (currently "n64").
  $1 = 8
  $ as -EL -n32 -o little.o a.s
  $ zox -nx -q -batch -ex 'show endian' -ex 'set endian big' -ex 'set mips abi o64' -ex 'show mips abi' -ex 'print sizeof(long)' little.o
  The target endianness is set automatically (currently little endian)
  The target is assumed to be big endian
  The MIPS ABI is assumed to be "o64" (due to user setting).
  $1 = 4
  $ zox -nx -q -batch -ex 'set mips abi n64' -ex 'show mips abi' a-32.o
  The MIPS ABI is assumed to be "n64" (due to user setting).

An ABI note in the file gives the OS ABI, for which no handler is built in; a note naming an
operating system that the debugger does not know is reported and leaves the OS ABI unknown.

  $ for os in 0 7; do
  >   printf '.section .note.ABI-tag,"a"\n.4byte 4\n.4byte 16\n.4byte 1\n.ascii "GNU\\0"\n.4byte %d\n.4byte 2\n.4byte 6\n.4byte 0\n.text\n.globl _start\n_start: nop\n' $os > note$os.s
  >   as -n32 -o note$os.o note$os.s
  >   zox -nx -q -batch -ex 'show osabi' note$os.o 2>&1 | sort -u
  > done
  
  The current OS ABI is "auto" (currently "KRO/Linux").
  of ZOX.  Attempting to continue with the default mips:4000 settings.
  warning: A handler for the OS ABI "KRO/Linux" is not built into this configuration
  
  The current OS ABI is "auto" (currently "none").
  warning: generic_elf_osabi_sniff_abi_tag_sections: unknown OS number 7
  $ zox -nx -q -batch -ex 'set osabi none' -ex 'show osabi' note0.o 2>&1 | tail -1
  The current OS ABI is "none".
