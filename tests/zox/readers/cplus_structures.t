C++ structures as some compilers describe them.  Without namespace DIEs the scope of a class
shows only in the mangled names of its methods, and the class takes its qualified name from
them.  A structure of "__pfn" and "__delta", the first a pointer to a function whose first
parameter points to a class, stands for a pointer to a method of that class.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > int_type = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > build('classes', [unit('m.cc', [int_type,
  >     die(DW_TAG_structure_type, [
  >         die(DW_TAG_member, name='x', type=ref('int'), data_member_location=0),
  >         die(DW_TAG_subprogram, [die(DW_TAG_formal_parameter, type=ref('kptr'), artificial=1)],
  >             name='f', linkage_name='_ZN5outer1k1fEv', type=ref('int'), declaration=1)],
  >         label='k', name='k', byte_size=4),
  >     die(DW_TAG_pointer_type, label='kptr', type=ref('k'), byte_size=4),
  >     die(DW_TAG_subroutine_type, [die(DW_TAG_formal_parameter, type=ref('kptr'))],
  >         label='fn', type=ref('int')),
  >     die(DW_TAG_pointer_type, label='fnptr', type=ref('fn'), byte_size=4),
  >     die(DW_TAG_structure_type, [
  >         die(DW_TAG_member, name='__pfn', type=ref('fnptr'), data_member_location=0),
  >         die(DW_TAG_member, name='__delta', type=ref('int'), data_member_location=4)],
  >         label='pm', name='pm', byte_size=8),
  >     die(DW_TAG_variable, name='object', type=ref('k'), location=address('object')),
  >     die(DW_TAG_variable, name='method', type=ref('pm'), location=address('object'))],
  >     language=4)], data=['object:\t.4byte\t7, 0'])
  > SCRIPT
  $ zox -nx -batch classes -ex 'set cp-abi kro-v3' -ex 'whatis object' -ex 'ptype method' \
  >   -ex 'print sizeof(method)'
  type = outer::k
  type = int (outer::k::*)(outer::k *)
  $1 = 8

An Ada type may name, by a vendor attribute, the type that describes its layout; the type dump
shows it under the Ada part.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > integer = die(DW_TAG_base_type, label='integer', name='integer', byte_size=4, encoding=5)
  > def record(name, **more):
  >     return die(DW_TAG_structure_type, [
  >         die(DW_TAG_member, name='f', type=ref('integer'), data_member_location=0)],
  >         name=name, byte_size=4, **more)
  > build('ada', [unit('p.adb', [integer, record('p__rec___XVE', label='xp'),
  >     record('p__rec', label='rec', descriptive_type=ref('xp')),
  >     die(DW_TAG_variable, name='v', type=ref('rec'), location=address('object'))],
  >     language=0x0d)], data=['object:\t.4byte\t1'])
  > SCRIPT
  $ zox -nx -batch ada -ex 'maint print type v' | grep -A2 '^brult_stuff' |
  >   sed 's/ (0x.*//; s/0x[0-9a-f]*/ADDR/'
  brult_stuff ADDR
    type node ADDR
    name 'p__rec___XVE'
