The dimensions of a DWARF array come in the order of the source.  Without DW_AT_ordering they
are laid out as the unit's language lays arrays out: Fortran's first index varies fastest.  One
Fortran compiler, known by its producer, lists them the other way round.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > def program(name, **unit_attributes):
  >     integer = die(DW_TAG_base_type, label='integer', name='integer', byte_size=4, encoding=5)
  >     dimensions = [die(DW_TAG_subrange_type, type=ref('integer'), lower_bound=1, upper_bound=n)
  >                   for n in (2, 3)]
  >     build(name, [unit('g.f', [integer,
  >         die(DW_TAG_array_type, dimensions, label='grid', type=ref('integer')),
  >         die(DW_TAG_variable, name='a', type=ref('grid'), location=address('object'))],
  >         language=0x07, **unit_attributes)], data=['object:\t.4byte\t1, 2, 3, 4, 5, 6'])
  > program('fortran')
  > program('f77', producer='KRO F77 3.1')
  > SCRIPT
  $ zox -nx -batch fortran -ex 'print a'
  $1 = {{1, 2}, {3, 4}, {5, 6}}
  $ zox -nx -batch f77 -ex 'print a'
  $1 = {{1, 2, 3}, {4, 5, 6}}
