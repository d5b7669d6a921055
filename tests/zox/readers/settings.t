The symbol readers' settings: complaints are silent until the user raises their limit, and the
DWARF reader keeps a few units cached between expansions.

  $ zox -nx -batch -ex 'show complaints' -ex 'set complaints 5' -ex 'show complaints'
  Max number of complaints about incorrect symbols is 0.
  Max number of complaints about incorrect symbols is 5.
  $ zox -nx -batch -ex 'maintenance show dwarf2' -ex 'maintenance set dwarf2 max-cache-age 0' \
  >   -ex 'maintenance show dwarf2 max-cache-age'
  max-cache-age:  The upper bound on the age of cached dwarf2 compilation units is 5.
  The upper bound on the age of cached dwarf2 compilation units is 0.
  $ zox -nx -batch -ex 'set debug dwarf2-die 2' -ex 'show debug dwarf2-die'
  Debugging of the dwarf2 DIE reader is 2.
  $ zox -nx -batch -ex 'maintenance set dwarf2' | head -3
  List of maintenance set dwarf2 subcommands:
  
  maintenance set dwarf2 max-cache-age -- Set the upper bound on the age of cached dwarf2 compilation units
