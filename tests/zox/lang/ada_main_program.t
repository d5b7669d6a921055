A program bound by the Ada binder names its main procedure in the string
"__brult_ada_main_program_name"; "list" with no argument then centres on that procedure rather
than on "main".  A C program stands in for one.

  $ { echo 'char __brult_ada_main_program_name[] = "_ada_hello";'
  >   echo 'void adainit(void) {}'
  >   echo 'int _ada_hello(void);'
  >   echo 'int main(void) { adainit(); return _ada_hello(); }'
  >   for i in $(seq 5 29); do echo "int pad$i;"; done
  >   printf 'int _ada_hello(void) {\n  return 3;\n}\n'; } > bound.c
  $ yrc -g -T sim.lds bound.c -o bound
  $ zox -nx -batch bound -ex 'list' 2>&1 | head -2
  22\tint pad22; (esc)
  23\tint pad23; (esc)

Without the string, "main" is the main procedure.

  $ sed 's/__brult_ada_main_program_name/other_name/' bound.c > plain.c
  $ yrc -g -T sim.lds plain.c -o plain
  $ zox -nx -batch plain -ex 'list' 2>&1 | head -2
  1\tchar other_name[] = "_ada_hello"; (esc)
  2\tvoid adainit(void) {} (esc)
