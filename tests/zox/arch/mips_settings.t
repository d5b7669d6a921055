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

Every register exists twice: 90 raw registers without names, and 90 that the user sees.

  $ run 'maintenance print registers' | wc -l
  181
  $ run 'maintenance print registers' | sed -n '2p;92,93p;122,124p;127,129p;161,163p'
   ''            0    0      0       4 int32_t         
   zero         90    0    360       4 int32_t         
   at           91    1    364       4 int32_t         
   s8          120   30    480       4 int32_t         
   ra          121   31    484       4 int32_t         
   sr          122   32    488       4 int32_t         
   bad         125   35    500       4 int32_t         
   cause       126   36    504       4 int32_t         
   pc          127   37    508       4 int32_t         
   f31         159   69    636       4 float           
   fsr         160   70    640       4 int32_t         
   fir         161   71    644       4 int32_t         

Under n64 the general registers are 8 bytes wide and a4-a7 replace t0-t3, even when the
processor's own registers are narrower.

  $ run 'set mips abi n64' 'maintenance print registers' | sed -n '3p;100,101p'
   ''            1    1      4       4 int32_t         
   a4           98    8    424       8 int64_t         
   a5           99    9    432       8 int64_t         

Only the pseudo registers are in groups; the default list of groups is kept.

  $ run 'maintenance print register-groups' | sed -n '1,2p;93p;140p'
   Name         Nr  Rel Offset    Size  Type            Groups
   ''            0    0      0       4 int32_t         
   at           91    1    364       4 int32_t         general,all,save,restore
   f10         138   48    552       4 float           float,all,save,restore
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

  $ run 'set debug arch 2' 'show mips abi' 'set debug arch 0' 2>&1 | sort -u | head -3
  The MIPS ABI is set automatically (currently "o32").
  zoxarch_quv_arch_info called
  zoxarch_tdep called
