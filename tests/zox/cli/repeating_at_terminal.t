Enter at a terminal repeats the last command. A command that takes up where it stopped forgets
only its starting point, so "x" keeps its count, format and size; "list" and "search" go on past
what they showed; "info line" with a line specification does not repeat.

  $ cat > r.c <<'END'
  > int table[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  > char words[] = "one\0two\0three";
  > int square(int n) {
  >   return n * n;
  > }
  > int main(void) {
  >   int sum = 0;
  >   for (int i = 0; i < 12; i++)
  >     sum += square(table[i]);
  >   return sum;
  > }
  > END
  $ yrc -g -c r.c -o r.o && jov -e main -o r r.o

  $ python3 - <<'END'
  > from terminal import *
  > zox = debugger("r")
  > for line in ["x/4dw table", "", "x/2c words", "", "x/2s words", "", "x/2i square", "",
  >              "search sum", "", "list 1,2", "", "info line square", ""]:
  >     print(f"{PROMPT}{line}\n{zox.command(line)}".rstrip("\n"))
  > END
  (zox) x/4dw table
  0x100101b0 <table>:\t1\t2\t3\t4 (esc)
  (zox) 
  0x100101c0 <table+16>:\t5\t6\t7\t8 (esc)
  (zox) x/2c words
  0x100101e0 <words>:\t111 'o'\t110 'n' (esc)
  (zox) 
  0x100101e2 <words+2>:\t101 'e'\t0 '\\000' (esc)
  (zox) x/2s words
  0x100101e0 <words>:\t "one" (esc)
  0x100101e4 <words+4>:\t "two" (esc)
  (zox) 
  0x100101e8 <words+8>:\t "three" (esc)
  0x100101ee:\t "" (esc)
  (zox) x/2i square
     0x100000d0 <square>:\taddiu\tsp,sp,-32 (esc)
     0x100000d4 <square+4>:\tsd\tra,24(sp) (esc)
  (zox) 
     0x100000d8 <square+8>:\tsd\ts8,16(sp) (esc)
     0x100000dc <square+12>:\tmove\ts8,sp (esc)
  (zox) search sum
  7\t  int sum = 0; (esc)
  (zox) 
  9\t    sum += square(table[i]); (esc)
  (zox) list 1,2
  1\tint table[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; (esc)
  2\tchar words[] = "one\\0two\\0three"; (esc)
  (zox) 
  3\tint square(int n) { (esc)
  4\t  return n * n; (esc)
  5\t} (esc)
  6\tint main(void) { (esc)
  7\t  int sum = 0; (esc)
  8\t  for (int i = 0; i < 12; i++) (esc)
  9\t    sum += square(table[i]); (esc)
  10\t  return sum; (esc)
  11\t} (esc)
  (zox) info line square
  Line 3 of "r.c" starts at address 0x100000d0 <square> and ends at 0x100000e8 <square+24>.
  (zox) 
