A record whose layout depends on its discriminant is described by a template, the parallel
"___XVE" type: its "___XVL" field points at a type whose bounds name the discriminant, and each
field's position counts from the end of the one before ("___XVA4" aligns to 4 bytes).  C cannot
write such positions, so the compiler's assembly is given them before it is assembled.  The
object is laid out for its own discriminant; a garbage discriminant is refused rather than read.
Without an object the template shows the record's declaration, its bounds by discriminant.

  $ cat > v.c <<'PROGRAM'
  > typedef char character;
  > typedef character rec__data[1];
  > struct rec__data___XA { char rec__idx___XDLU_1__n; };
  > struct rec___XVE { int n; rec__data *data___XVL; int last___XVA4; };
  > struct rec { int n; };
  > struct raw { int n; char data[5]; char pad[3]; int last; };
  > struct rec___XVE keep1;
  > struct rec__data___XA keep2;
  > union { struct raw w; struct rec r; } u = {{5, "hello", {0}, 77}};
  > union { struct raw w; struct rec r; } bad = {{100000, "", {0}, 0}};
  > int main(void) { return u.r.n; }
  > PROGRAM
  $ cat > relative.py <<'SCRIPT'
  > import re, sys
  > path, names = sys.argv[1], set(sys.argv[2:])
  > lines = open(path).read().split("\n")
  > labels = {}
  > for i, line in enumerate(lines[:-1]):
  >     label = re.match(r"(\.Linfo_string\d+):", line)
  >     text = re.search(r'\.asciz\s+"([^"]*)"', lines[i + 1])
  >     if label and text:
  >         labels[label.group(1)] = text.group(1)
  > inside = False
  > for i, line in enumerate(lines):
  >     if "DW_TAG_structure_type" in line:
  >         name = re.search(r"(\.Linfo_string\d+)", lines[i + 1])
  >         inside = bool(name) and labels.get(name.group(1)) in names
  >     elif inside and "End Of Children Mark" in line:
  >         inside = False
  >     elif inside and "DW_AT_byte_size" in line:
  >         lines[i] = re.sub(r"\.byte\s+\d+", ".byte\t4", line)
  >     elif inside and "DW_AT_data_member_location" in line:
  >         lines[i] = re.sub(r"\.byte\s+\d+", ".byte\t0", line)
  > open(path, "w").write("\n".join(lines))
  > SCRIPT
  $ yrc -g -S v.c -o v.s && python3 relative.py v.s rec___XVE && yrc -g -T sim.lds v.s -o v
  $ zox -nx -batch v -ex 'set language ada' -ex 'print u.r' -ex 'print u.r.last' \
  >   -ex 'print u.r.data' -ex "print u.r.data'length" -ex 'print bad.r' \
  >   -ex 'print u.r.nothing' -ex 'ptype u.r' -ex 'ptype u.r.data' 2>&1
  $1 = (n => 5, data => "hello", last => 77)
  $2 = 77
  $3 = "hello"
  $4 = 5
  record type with dynamic size is larger than varsize-limit
  Type rec has no component named nothing
  type = record
      n: int;
      data: rec.data;
      last: int;
  end record
  type = array (1 .. n) of char

A variant part may have a template of its own, the parallel "___XVU" type, whose branches are
laid out in its place.

  $ cat > xvu.c <<'PROGRAM'
  > struct as_int { int x; };
  > struct as_halves { short hi; short lo; };
  > union REC___kind___XVN { struct as_int S1; };
  > union REC___kind___XVN___XVU { struct as_halves S1; };
  > struct rec { int kind; union REC___kind___XVN v; };
  > union REC___kind___XVN___XVU keep;
  > struct rec r = {1, {{0x00020003}}};
  > int main(void) { return 0; }
  > PROGRAM
  $ yrc -g -T sim.lds xvu.c -o xvu
  $ zox -nx -batch xvu -ex 'set language ada' -ex 'print r' -ex 'print r.lo' -ex 'print r.x' 2>&1
  $1 = (kind => 1, hi => 2, lo => 3)
  $2 = 3
  Type rec has no component named x
