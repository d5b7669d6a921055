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
