A link that succeeds under a limit on its address space succeeds under every larger one, with the
same output: the threads that read its inputs ahead take little room of their own, and when the
link runs short they stop and give back what they hold before it says it is out of memory. Each
link runs under limits from ten megabytes up, in steps of half a megabyte; the long sweep, over
every program, is scripts/memory-check.

A sanitizer's shadow memory needs more address space than any of these limits.

  $ ASAN_OPTIONS=help=1 as --version 2>&1 | grep -q AddressSanitizer && exit 80
  [1]
  $ . $SUPPORT/linking.sh
  $ for i in $(seq 0 299); do
  >   printf '\t.globl f%d\nf%d:\n\tjal f%d\n\tnop\n\tjr $31\n\tnop\n\t.data\n\t.word f%d\n' \
  >     $i $i $(((i + 1) % 300)) $i | object o$i
  >   inputs+="o$i.o "
  > done
  $ sweep() {
  >   local outputs=($1) ok=
  >   shift
  >   "$@" && mkdir whole && cp "${outputs[@]}" whole/ || return
  >   for limit in $(seq 10000 500 40000); do
  >     rm -f "${outputs[@]}"
  >     if (ulimit -v $limit; exec "$@" 2>/dev/null); then
  >       ok=$limit
  >       for output in "${outputs[@]}"; do
  >         cmp -s "$output" "whole/$output" || echo "other bytes in $output under $limit KB"
  >       done
  >     elif [ -n "$ok" ]; then
  >       echo "failed under $limit KB, though it succeeded under $ok KB"
  >     fi
  >   done
  >   [ -n "$ok" ] || echo "failed under every limit"
  >   rm -r whole
  > }
  $ sweep r.o jov -r $inputs -o r.o
  $ sweep "a.out m.map" jov -e f0 -Map m.map $inputs -o a.out
