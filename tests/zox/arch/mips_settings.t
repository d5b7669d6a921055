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
  $ run 'set debug arch 2' 'show mips abi' 'set debug arch 0' 2>&1 | grep -c '^zoxarch_tdep called$'
  [1-9][0-9]* (re)
