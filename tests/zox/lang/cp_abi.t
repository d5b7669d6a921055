The C++ ABI starts as the older one, chosen automatically, and can be fixed by name.

  $ zox -nx -batch -ex 'show cp-abi' -ex 'set cp-abi' -ex 'set cp-abi kro-v3' -ex 'show cp-abi' \
  >   -ex 'set cp-abi auto' -ex 'show cp-abi' -ex 'set cp-abi nosuch' 2>&1
  The currently selected C++ ABI is "auto" (currently "kro-v2").
  The available C++ ABIs are:
    kro-v2        YRC++ Version 2 ABI
    kro-v3        YRC++ Version 3 ABI
    auto          Automatically selected; currently "kro-v2"
  The currently selected C++ ABI is "kro-v3" (KRO YRC++ Version 3 ABI).
  The currently selected C++ ABI is "auto" (currently "kro-v2").
  Could not find "nosuch" in ABI list

The C++ print settings are on and off switches.

  $ zox -nx -batch -ex 'show print static-members' -ex 'show print vtbl' -ex 'set print object on' \
  >   -ex 'show print object' 2>&1
  Printing of C++ static members is on.
  Printing of C++ virtual function tables is off.
  Printing of object's derived type based on vtable info is on.
