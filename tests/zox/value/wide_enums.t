Enumerators keep all 64 bits of their values, with the sign of their enumeration: one whose
underlying type is unsigned, or that has no negative value, shows its values unsigned.  The
same transcript holds for every ABI and byte order.

  $ cat > e.c <<'END'
  > enum big64 { B_MIN = -9223372036854775807LL - 1, B_NEG = -1, B_POS = 4294967295u };
  > enum u64 { U_MAX = 0xffffffffffffffffULL, U_WIDE = 0x100000000ULL };
  > enum u32 { W_ZERO, W_MAX = 0xffffffffu };
  > enum big64 vb = B_POS;
  > enum u64 vu = U_MAX;
  > enum u32 vw = W_MAX;
  > int main(void) { return vb == B_MIN; }
  > END
  $ for abi in 32 n32 64; do for order in -EB -EL; do
  >   yrc -g -mabi=$abi $order -T sim.lds e.c -o e
  >   zox -nx -batch e -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'set width 0' \
  >     -ex 'ptype enum big64' -ex 'ptype enum u64' -ex 'ptype enum u32' \
  >     -ex 'print vb' -ex 'print vu' -ex 'print vw' \
  >     -ex 'print B_MIN' -ex 'print B_NEG' -ex 'print B_POS' \
  >     -ex 'print U_MAX' -ex 'print U_WIDE' -ex 'print W_MAX' \
  >     -ex 'print/d B_POS' -ex 'print/d vw' -ex 'print/x U_WIDE' -ex 'print/x B_MIN' \
  >     -ex 'print (enum big64) 4294967295' -ex 'print (enum u64) 4294967296' \
  >     -ex 'print (enum u64) 5' -ex 'print (enum u32) 7' \
  >     -ex 'print vb == B_POS' -ex 'print B_MIN < B_NEG' -ex 'print U_MAX > U_WIDE' \
  >     -ex 'print vw > W_ZERO' -ex 'print (enum u64) -1 == U_MAX' \
  >     -ex 'python print([f.bitpos for f in zox.lookup_type("enum big64").fields()])' \
  >     -ex 'python print([f.bitpos for f in zox.lookup_type("enum u64").fields()])' \
  >     2>&1 | grep -E '^(type|\$|\[)' > "out$abi$order"
  > done; done
  $ cat out32-EB
  type = enum big64 {B_MIN = -9223372036854775808, B_NEG = -1, B_POS = 4294967295}
  type = enum u64 {U_MAX = 18446744073709551615, U_WIDE = 4294967296}
  type = enum u32 {W_ZERO, W_MAX = 4294967295}
  $1 = B_POS
  $2 = U_MAX
  $3 = W_MAX
  $4 = B_MIN
  $5 = B_NEG
  $6 = B_POS
  $7 = U_MAX
  $8 = U_WIDE
  $9 = W_MAX
  $10 = 4294967295
  $11 = 4294967295
  $12 = 0x100000000
  $13 = 0x8000000000000000
  $14 = B_POS
  $15 = U_WIDE
  $16 = 5
  $17 = 7
  $18 = 1
  $19 = 1
  $20 = 1
  $21 = 1
  $22 = 1
  [-9223372036854775808, -1, 4294967295]
  [18446744073709551615, 4294967296]
  $ for out in out32-EL outn32-EB outn32-EL out64-EB out64-EL; do cmp out32-EB $out && echo "$out: same"; done
  out32-EL: same
  outn32-EB: same
  outn32-EL: same
  out64-EB: same
  out64-EL: same

Each constant form is read in full and extended by the enumeration's underlying type: a signed
one sign-extends DW_FORM_data1/2/4 and an unsigned one zero-extends them.  Without an
underlying type a value as wide as the enumeration is taken in that width, signed, and a
narrower one is zero-extended; DW_FORM_sdata and DW_FORM_udata carry their own sign.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > def values(*forms):
  >     return [die(DW_TAG_enumerator, name=n, const_value=form(f, v)) for n, f, v in forms]
  > types = [die(DW_TAG_base_type, label='s64', name='long long', byte_size=8, encoding=5),
  >          die(DW_TAG_base_type, label='u64', name='unsigned long long', byte_size=8, encoding=7)]
  > enums = [
  >     die(DW_TAG_enumeration_type, values(
  >         ('S1', DW_FORM_data1, 0x80), ('S2', DW_FORM_data2, 0x8000),
  >         ('S4', DW_FORM_data4, 0xffffffff), ('S8', DW_FORM_data8, 1 << 63),
  >         ('SS', DW_FORM_sdata, -2), ('SU', DW_FORM_udata, 0xffffffff)),
  >         name='sized', byte_size=8, type=ref('s64')),
  >     die(DW_TAG_enumeration_type, values(
  >         ('U1', DW_FORM_data1, 0x80), ('U4', DW_FORM_data4, 0xffffffff),
  >         ('U8', DW_FORM_data8, (1 << 64) - 1), ('UU', DW_FORM_udata, 1 << 63)),
  >         name='usized', byte_size=8, type=ref('u64')),
  >     die(DW_TAG_enumeration_type, values(
  >         ('N1', DW_FORM_data1, 0xff), ('N4', DW_FORM_data4, 0xfffffffe)),
  >         name='bare', byte_size=4),
  >     die(DW_TAG_enumeration_type, values(
  >         ('P1', DW_FORM_data1, 0xff), ('P8', DW_FORM_udata, (1 << 64) - 1)),
  >         name='bare8', byte_size=8),
  >     die(DW_TAG_variable, name='vu', type=ref('usized'), location=address('vu')),
  > ]
  > enums[1].label = 'usized'
  > build('forms', [unit('f.c', types + enums)], data=['vu:\t.8byte\t0xffffffffffffffff'])
  > SCRIPT
  $ zox -nx -batch forms -ex 'set width 0' -ex 'ptype enum sized' -ex 'ptype enum usized' \
  >   -ex 'ptype enum bare' -ex 'ptype enum bare8' -ex 'print S4' -ex 'print/d S8' \
  >   -ex 'print/d SU' -ex 'print/d U4' -ex 'print/x U8' -ex 'print/d N4' -ex 'print vu' \
  >   -ex 'print (enum usized) 4294967295' -ex 'print (enum bare8) -1' -ex 'print UU > U4'
  type = enum sized {S1 = -128, S2 = -32768, S4 = -1, S8 = -9223372036854775808, SS = -2, SU = 4294967295}
  type = enum usized {U1 = 128, U4 = 4294967295, U8 = 18446744073709551615, UU = 9223372036854775808}
  type = enum bare {N1 = 255, N4 = -2}
  type = enum bare8 {P1 = 255, P8 = 18446744073709551615}
  $1 = S4
  $2 = -9223372036854775808
  $3 = 4294967295
  $4 = 4294967295
  $5 = 0xffffffffffffffff
  $6 = -2
  $7 = U8
  $8 = U4
  $9 = P8
  $10 = 1

The Ada, Modula-2 and Pascal printers show an unsigned enumeration's values unsigned too, in its type
and for a value that names no enumerator.

  $ python3 - <<'SCRIPT'
  > from dwarf_units import *
  > def enum_unit(suffix, language):
  >     wide = die(DW_TAG_enumeration_type, [
  >         die(DW_TAG_enumerator, name='lo' + suffix, const_value=form(DW_FORM_data1, 0)),
  >         die(DW_TAG_enumerator, name='hi' + suffix,
  >             const_value=form(DW_FORM_data8, (1 << 64) - 1))],
  >         name='wide' + suffix, byte_size=8, type=ref('u64' + suffix))
  >     wide.label = 'wide' + suffix
  >     return unit(suffix + '.src', [
  >         die(DW_TAG_base_type, label='u64' + suffix, name='unsigned long long', byte_size=8,
  >             encoding=7),
  >         wide, die(DW_TAG_variable, name='v' + suffix, type=ref('wide' + suffix),
  >                   location=address('v' + suffix))], language=language)
  > build('langs', [enum_unit('a', 0xd), enum_unit('m', 0xa)],
  >       data=['va:\t.8byte\t0xfffffffffffffffe', 'vm:\t.8byte\t0xfffffffffffffffe'])
  > SCRIPT
  $ zox -nx -batch langs -ex 'set language ada' -ex 'ptype va' -ex 'print va' \
  >   -ex 'set language modula-2' -ex 'ptype vm' -ex 'print vm' -ex 'set language pascal' \
  >   -ex 'ptype vm'
  type = (loa, hia => 18446744073709551615)
  $1 = 18446744073709551614
  type = (lom, him = 18446744073709551615)
  $2 = 18446744073709551614
  type = widem  = (lom, him := 18446744073709551615)
