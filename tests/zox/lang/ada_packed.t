A packed array's elements are bit fields of the size its "___XP" name gives, taken from the most
significant end on a big-endian target and from the least significant on a little-endian one.
Elements may be records; signed elements are sign-extended.  Subscripts pick one element.

  $ cat > k.c <<'PROGRAM'
  > typedef unsigned int bits[8];
  > typedef unsigned char bits___XP1[1];
  > typedef signed char trits[10];
  > typedef unsigned char trits___XP3[4];
  > struct pt { unsigned char x; };
  > typedef struct pt pts[3];
  > typedef unsigned char pts___XP4[2];
  > bits___XP1 flags = {0xf8};
  > trits___XP3 threes = {0x88, 0x00, 0x00, 0x00};
  > pts___XP4 nib = {0x12, 0x34};
  > bits plain;
  > trits plain3;
  > pts plainp;
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds k.c -o big && yrc -EL -g -T sim.lds k.c -o little
  $ for order in big little; do
  >   zox -nx -batch $order -ex 'set language ada' -ex 'print flags' -ex 'print flags(3)' \
  >     -ex 'print threes' -ex 'print threes(0)' -ex 'print nib' -ex 'print nib(2).x' \
  >     -ex 'print threes(1 .. 2)' 2>&1
  > done
  $1 = (0 => 1, 1, 1, 1, 1, 0, 0, 0)
  $2 = 1
  $3 = (0 => -4, 2, 0, 0, 0, 0, 0, 0, 0, 0)
  $4 = -4
  $5 = (0 => (x => 1 '["01"]'), (x => 2 '["02"]'), (x => 3 '["03"]'))
  $6 = 3 '["03"]'
  cannot slice a packed array
  $1 = (0 => 0, 0, 0, 1, 1, 1, 1, 1)
  $2 = 1
  $3 = (0 => 0, 1, 2, 0, 0, 0, 0, 0, 0, 0)
  $4 = 0
  $5 = (0 => (x => 2 '["02"]'), (x => 1 '["01"]'), (x => 4 '["04"]'))
  $6 = 4 '["04"]'
  cannot slice a packed array

A "___XP" name whose size does not read leaves the array as it is laid out, with a warning
(twice at most for one expression).

  $ cat > od.c <<'PROGRAM'
  > typedef unsigned char odd___XPx[2];
  > odd___XPx odd = {1, 2};
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds od.c -o od
  $ zox -nx -batch od -ex 'set language ada' -ex 'print odd(1)' 2>&1
  warning: could not understand bit size information on packed array
  warning: could not understand bit size information on packed array
  $1 = 2 '["02"]'
