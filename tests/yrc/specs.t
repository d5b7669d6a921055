Spec files extend the built-in specs: a spec can be renamed and extended, a new one defined and
used, and a new suffix compiled as C.  The driver's own dump reads back.

  $ printf 'int main(void) { return 0; }\n' > x.c
  $ commands() { yrc "$@" 2>&1 | grep '^ ' | sed 's/^ "[^"]*\/\([a-z+]*\)"/\1/'; }
  $ cat > my.specs <<'EOF'
  > %rename link old_link
  > 
  > *link:
  > %(old_link) --extra
  > 
  > *mine:
  > -DMINE
  > 
  > *tovic_options:
  > + %(mine)
  > 
  > .zz:
  > @c
  > EOF
  $ cp x.c y.zz
  $ commands -### -specs=my.specs y.zz -o y | grep -o -e '^[a-z]*' -e '"-DMINE"' -e '"--extra"'
  tovic
  "-DMINE"
  as
  bundro
  "--extra"

Renaming onto a spec that exists is fatal.

  $ printf '%%rename link asm\n' > bad.specs
  $ yrc -specs=bad.specs -c x.c
  yrc: bad.specs: attempt to rename spec 'link' to already defined spec 'asm'
  [1]

The dumped specs, read back as a spec file, give the same commands.

  $ yrc -dumpspecs > dumped.specs
  $ commands -### -c x.c | sed 's/cc[A-Za-z0-9]*\./TEMP./g' > built-in.txt
  $ commands -### -specs=dumped.specs -c x.c | sed 's/cc[A-Za-z0-9]*\./TEMP./g' > read-back.txt
  $ cmp built-in.txt read-back.txt && wc -l < built-in.txt
  2

A version comparison in a spec counts dotted numbers as versions, and refuses what is not one.

  $ cat > v.specs <<'EOF'
  > *tovic_options:
  > + %:version-compare(>= 1.2 mver= -DNEW)
  > 
  > EOF
  $ for v in 1.10 1.1 01.3 1..2; do
  >   yrc -### -specs=v.specs -mver=$v -c x.c 2>&1 | grep -o -e '"-DNEW"' -e 'invalid version.*'
  > done
  "-DNEW"
  invalid version number `01.3'
  invalid version number `1..2'
