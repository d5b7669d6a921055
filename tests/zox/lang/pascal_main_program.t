A program whose Pascal run time is present ("_p_initialize") has its main program under the run
time's own name; the debugger lists that function first, as it does "main" elsewhere.

  $ program() {
  >   { echo "$1"; echo 'int main(void) { return 0; }'
  >     for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo "/* $i */"; done
  >     echo 'void pascal_main_program(void) {}'; } > p.c
  >   yrc -g -T sim.lds p.c -o p && zox -nx -batch -ex 'list' p | tail -1
  > }
  $ program 'void _p_initialize(void) {}'
  15	void pascal_main_program(void) {}
  $ program 'void other(void) {}'
  10	/* 8 */
