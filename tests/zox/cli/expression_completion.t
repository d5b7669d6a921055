After "." or "->" the expression commands complete the members of the structure that the text
before it has, through pointers and nested structures alike; anywhere else they complete symbols
and source files, as a location does.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > c.c <<'END'
  > struct point { int x, y; struct { int inner; } nested; } s;
  > struct point *ps = &s;
  > int main(void) { return s.x; }
  > END
  $ yrc -g -T sim.lds c.c -o c
  $ zox -nx -batch c -ex 'complete p s.' -ex 'complete print ps->n' -ex 'complete call s.nested.' \
  >   -ex 'complete p 1 + s.y' -ex 'complete watch (*ps).' -ex 'complete p s.q' \
  >   -ex 'complete p mai' 2>&1
  p s.nested
  p s.x
  p s.y
  print ps->nested
  call s.nested.inner
  p 1 + s.y
  watch (*ps).nested
  watch (*ps).x
  watch (*ps).y
  p main
