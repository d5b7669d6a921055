Types of ".debug_types" units are reached through their 8-byte signatures, and a type unit,
which has no code, lines or file name of its own, is read into a symtab of "<unknown>".

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > signature = 0x0102030405060708
  > build('tu', [
  >     unit('t.cc', [die(DW_TAG_variable, name='object', type=sig(signature),
  >                       location=address('object'))], language=4),
  >     type_unit(signature, 'int',
  >               [die(DW_TAG_base_type, label='int', name='tu_int', byte_size=4, encoding=5)])],
  >     data=['object:\t.4byte\t7'])
  > SCRIPT
  $ zox -nx -batch tu -ex 'print object' -ex 'whatis object' -ex 'info types tu_'
  $1 = 7
  type = tu_int
  All types matching regular expression "tu_":
  
  File <unknown>:
  typedef tu_int;

The DIE dump shows where a signature leads.

  $ zox -nx -batch -ex 'set debug dwarf2-die 3' -ex 'file tu' -ex 'print object' 2>&1 |
  >   grep -E 'signature|DW_FORM_ref_sig8'
    offset 0x0, signature 0x0102030405060708
          DW_AT_type (DW_FORM_ref_sig8) signatured type, offset: 0x0

A type unit's own references lead to its own DIEs, whichever unit refers to the type; a
declaration that names a signature with DW_AT_signature is the type that the type unit gives.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > signature = 0x1122334455667788
  > int_type = die(DW_TAG_base_type, label='int', name='int', byte_size=4, encoding=5)
  > build('members', [
  >     unit('m.cc', [int_type,
  >         die(DW_TAG_variable, name='direct', type=sig(signature), location=address('object')),
  >         die(DW_TAG_structure_type, label='skeleton', declaration=1, signature=sig(signature)),
  >         die(DW_TAG_variable, name='declared', type=ref('skeleton'),
  >             location=address('object')),
  >         die(DW_TAG_enumeration_type, label='colour', declaration=1, signature=sig(2)),
  >         die(DW_TAG_variable, name='paint', type=ref('colour'), location=address('object'))],
  >         language=4),
  >     type_unit(signature, 'point', [
  >         die(DW_TAG_structure_type, [
  >             die(DW_TAG_member, name='x', type=ref('tint'), data_member_location=0)],
  >             label='point', name='point', byte_size=4),
  >         die(DW_TAG_base_type, label='tint', name='tu_int', byte_size=4, encoding=5)]),
  >     type_unit(2, 'shade', [
  >         die(DW_TAG_enumeration_type, [die(DW_TAG_enumerator, name=name, const_value=value)
  >                                       for name, value in (('red', 0), ('green', 7))],
  >             label='shade', name='shade', byte_size=4)])],
  >     data=['object:\t.4byte\t7'])
  > SCRIPT
  $ zox -nx -batch members -ex 'ptype direct' -ex 'print declared' -ex 'whatis declared.x' \
  >   -ex 'print paint' 2>&1
  type = struct point {
      tu_int x;
  }
  $1 = {x = 7}
  type = tu_int
  $2 = green

A type unit's DIE and one of ".debug_info" at the same offset each have a type of their own.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > signature = 0x0102030405060708
  > build('same_offset', [
  >     unit('abcdefgh.cc', [
  >         die(DW_TAG_base_type, label='info_int', name='info_int', byte_size=4, encoding=5),
  >         die(DW_TAG_variable, name='plain', type=ref('info_int'), location=address('plain')),
  >         die(DW_TAG_variable, name='object', type=sig(signature), location=address('object'))],
  >          language=4),
  >     type_unit(signature, 'int',
  >               [die(DW_TAG_base_type, label='int', name='tu_int', byte_size=4, encoding=5)])],
  >     data=['plain:\t.4byte\t5', 'object:\t.4byte\t7'])
  > SCRIPT
  $ zox -nx -batch -ex 'set debug dwarf2-die 3' -ex 'file same_offset' -ex 'print object' 2>&1 |
  >   grep -A1 'DW_TAG_base_type'
      Die: DW_TAG_base_type (abbrev 2, offset 0x19)
        parent at offset: 0xb
  --
      Die: DW_TAG_base_type (abbrev 2, offset 0x19)
        parent at offset: 0x17
  $ zox -nx -batch same_offset -ex 'whatis plain' -ex 'whatis object' -ex 'print object'
  type = info_int
  type = tu_int
  $1 = 7
