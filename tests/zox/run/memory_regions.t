Memory regions say how the debugger may touch memory. The address columns are as wide as the
architecture's addresses, so only numbers and attributes are shown of the listing.

  $ z() { zox -nx -batch "$@" 2>&1; }
  $ tidy() { awk '/^[0-9]/ { $3 = $4 = ""; $0 = $0 } { $1 = $1; print }'; }
  $ z -ex 'info mem' -ex 'mem' -ex 'mem 0x1000 0x1000' -ex 'mem 0x1001 0x2000 16' \
  >   -ex 'mem 0x1000 0x2000 ro 32 cache' -ex 'mem 0x1800 0x3000' -ex 'mem 0x3000 0' \
  >   -ex 'mem 0x2000 0x2800 wo 8' -ex 'mem 0x2800 0x2900 bogus' -ex 'mem 0x2800' \
  >   -ex 'info mem' | tidy
  Using memory regions provided by the target.
  There are no memory regions defined.
  Argument required (No mem).
  invalid memory region: low >= high
  region bounds not 16 bit aligned
  overlapping memory region
  unknown attribute: bogus
  no hi address
  Using user-defined memory regions.
  Num Enb Low Addr High Addr Attrs
  1 y ro 32 cache
  3 y wo 8 nocache
  2 y rw nocache

Numbers go on after deletions, and a bad number ends the list where it stands.

  $ z -ex 'mem 0x1000 0x2000' -ex 'delete mem 1' -ex 'mem 0x1000 0x2000' -ex 'mem 0x4000 0x5000' \
  >   -ex 'disable mem 2 x 3' -ex 'delete mem 9' -ex 'info mem' -ex 'show mem inaccessible-by-default' \
  >   -ex 'mem auto' -ex 'info mem' | tidy | sed -E 's/^([0-9]+ [yn]) .*/\1/'
  Arguments must be memory region numbers.
  No memory region number 9.
  Using user-defined memory regions.
  Num Enb Low Addr High Addr Attrs
  2 n
  3 y
  Unknown memory addresses will be treated as inaccessible.
  Using memory regions provided by the target.
  There are no memory regions defined.
