Damaged debugging information can put a member beyond the bytes of its object: printing the
object shows the members that are there, and an error for each that is not, instead of bytes from
beyond the value.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > integer = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > pair = die(DW_TAG_array_type, [die(DW_TAG_subrange_type, type=ref('int'), lower_bound=0,
  >                                    upper_bound=1)], label='pair', type=ref('int'))
  > s = die(DW_TAG_structure_type, [
  >     die(DW_TAG_member, name='a', type=ref('int'), data_member_location=0),
  >     die(DW_TAG_member, name='far', type=ref('pair'), data_member_location=64),
  >     die(DW_TAG_member, name='n', type=ref('int'), data_member_location=100)],
  >     label='s', name='s', byte_size=4)
  > build('o', [unit('o.c', [integer, pair, s,
  >     die(DW_TAG_variable, name='o', type=ref('s'), location=address('object'))])],
  >     data=['object:\t.4byte\t7, 8'])
  > SCRIPT
  $ zox -nx -batch o -ex 'print o' -ex 'print/x o' -ex 'print o.a'
  $1 = {a = 7, far = <error reading variable>, n = <error reading variable>}
  $2 = {a = 0x7, far = <error reading variable>, n = <error reading variable>}
  $3 = 7
