A reference into another unit loads that unit's DIEs, which stay cached for later expansions
until "maintenance set dwarf2 max-cache-age" expansions have passed without them; at 0 each
expansion reads afresh every unit it needs.  "set debug dwarf2-die" shows each reading.  Here
a.c and c.c both take the type of their variable from b.c.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > def variable(name):
  >     return die(DW_TAG_variable, name=name, type=form(DW_FORM_ref_addr, ref('btype')),
  >                external=1)
  > build('cache', [
  >     unit('a.c', [variable('va')]),
  >     unit('b.c', [die(DW_TAG_base_type, label='btype', name='btype', byte_size=4, encoding=5)]),
  >     unit('c.c', [variable('vc')])])
  > SCRIPT
  $ readings() {
  >   zox -nx -batch -ex "maint set dwarf2 max-cache-age $1" -ex 'set debug dwarf2-die 1' \
  >     -ex 'set verbose on' -ex 'file cache' -ex 'whatis va' -ex 'whatis vc' 2>&1 |
  >     grep -E '^Reading in|DW_AT_name|^type' | sed 's/ *DW_AT_name.*string: / /; s/ (not.*//'
  > }
  $ readings 5 | tee kept
  Reading in symbols for a.c...
   "a.c"
   "b.c"
  type = btype
  Reading in symbols for c.c...
   "c.c"
  type = btype
  $ readings 0 | diff kept - | sed 's/^>/+/'
  6a7
  +  "b.c"

A type made for a DIE is the same type when its unit is read again: at age 0, b.c is freed after
a.c's expansion and read afresh for c.c's, and both variables still have one structure type.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > def variable(name):
  >     return die(DW_TAG_variable, name=name, type=form(DW_FORM_ref_addr, ref('pair')),
  >                external=1)
  > build('shared', [
  >     unit('a.c', [variable('va')]),
  >     unit('b.c', [die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5),
  >                  die(DW_TAG_structure_type,
  >                      [die(DW_TAG_member, name='m', type=ref('int'), data_member_location=0)],
  >                      label='pair', name='pair', byte_size=4)]),
  >     unit('c.c', [variable('vc')])])
  > SCRIPT
  $ zox -nx -batch -ex 'maint set dwarf2 max-cache-age 0' -ex 'set verbose on' -ex 'file shared' \
  >   -ex 'maint print type va' -ex 'maint print type vc' > printed 2>&1
  $ grep -E '^Reading in|^code' printed
  Reading in symbols for a.c...done.
  code 0x3 (TYPE_CODE_STRUCT)
  Reading in symbols for c.c...done.
  code 0x3 (TYPE_CODE_STRUCT)
  $ grep '^type node' printed | sort -u | wc -l
  1
