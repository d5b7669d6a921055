A call written in inline assembly runs under the assembler's own filling of its delay slot, so
the instruction that follows it in the compiler's text runs after the call, not in its slot. The
address the call goes through is shown at each such call, in every ABI, byte order and level, and
is not taken for gone because the instruction after the call gives its register another value.

  $ cat > s.c <<'SRC'
  > static inline long call(long service, long a) {
  >   register long first __asm__("$4") = a;
  >   register long result __asm__("$2");
  >   long target = (long)(int)(0xbfc00000u + 8u * (unsigned)service);
  >   __asm__ volatile("jalr %1" : "=r"(result) : "r"(target), "r"(first) : "$31", "memory");
  >   return result;
  > }
  > long total;
  > __attribute__((noinline)) long f(long n, long m) {
  >   long r = call(n, m);
  >   long k = m + 3;
  >   total += r;
  >   return k + call(k, r);
  > }
  > int main(void) { f(3, 0); return 0; }
  > SRC
  $ at_calls() {
  >   local commands=(-ex 'break f' -ex 'target sim' -ex load -ex run)
  >   for i in $(seq 24); do commands+=(-ex 'x/i $pc' -ex 'print/x target' -ex stepi); done
  >   zox -nx -batch "${commands[@]}" s 2>&1 | tr -d '\000\030' |
  >     awk '/^=> .*jalr/ { call = 1; next }
  >          call && /^\$[0-9]+ = / { sub(/^\$[0-9]+ = /, ""); printf "%s;", $0; call = 0 }'
  >   echo
  > }
  $ for abi in 32 n32; do
  >   for order in -EB -EL; do
  >     for level in -O1 -O2 -Os; do
  >       yrc -g $level -mabi=$abi $order -T sim.lds s.c -o s && simrun s > /dev/null &&
  >         echo "$abi $order $level: $(at_calls)"
  >     done
  >   done
  > done
  32 -EB -O1: 0xbfc00018;0xbfc00018;
  32 -EB -O2: 0xbfc00018;0xbfc00018;
  32 -EB -Os: 0xbfc00018;0xbfc00018;
  32 -EL -O1: 0xbfc00018;0xbfc00018;
  32 -EL -O2: 0xbfc00018;0xbfc00018;
  32 -EL -Os: 0xbfc00018;0xbfc00018;
  n32 -EB -O1: 0xbfc00018;0xbfc00018;
  n32 -EB -O2: 0xbfc00018;0xbfc00018;
  n32 -EB -Os: 0xbfc00018;0xbfc00018;
  n32 -EL -O1: 0xbfc00018;0xbfc00018;
  n32 -EL -O2: 0xbfc00018;0xbfc00018;
  n32 -EL -Os: 0xbfc00018;0xbfc00018;
