The compiler marks the rows inside a line's expression (here the join after `&&`) as no
statement: a step of the line passes them, and `next`, `step`, `until` and `advance` all end where
the next line's statement row begins, so that the line is shown without an address before it.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > join.c <<'SRC'
  > volatile int flag = 1;
  > int sink;
  > __attribute__((noinline)) int join(volatile int *p, int k)
  > {
  >   sink = (*p) && k;
  >   return sink + 1;
  > }
  > int main(void)
  > {
  >   return join(&flag, 3) != 2;
  > }
  > SRC
  $ yrc -g -T sim.lds join.c -o join
  $ kodrim --dwarf=rawline join | grep -c 'Set is_stmt to 0' | awk '{ print ($1 > 0) }'
  1
  $ steps() {
  >   yrc -g "$@" -T sim.lds join.c -o join || return
  >   zox -nx -batch join -ex 'set confirm off' -ex 'target sim' -ex load -ex 'break 5' -ex run \
  >     -ex 'echo next:\n' -ex next -ex load -ex run -ex 'echo step:\n' -ex step -ex load -ex run \
  >     -ex 'echo until:\n' -ex until -ex load -ex run -ex 'echo advance:\n' -ex 'advance 6' 2>&1 |
  >     grep -A1 ':$' | grep -v -e '^--$' | sed -E 's/^0x[0-9a-f]+/ADDR/; s/^join \(.*\) at //' |
  >     tr '\n' ' ' | sed 's/ $//'
  >   echo
  > }
  $ . $SUPPORT/variants.sh
  $ every_variant steps | sort | uniq -c | sed 's/^ *//'
  48 next: 6\t  return sink + 1; step: 6\t  return sink + 1; until: 6\t  return sink + 1; advance: join.c:6 (esc)
