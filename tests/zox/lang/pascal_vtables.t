Pascal prints a table of virtual-table entries without its first slot, names the table that a
pointer into it starts at, and with "print vtbl" shows the table after that name.

  $ cat > v.c <<'END'
  > void first(void) {}
  > void second(void) {}
  > typedef void (*__vtbl_ptr_type)(void);
  > __vtbl_ptr_type slots[3] = {0, first, second};
  > __vtbl_ptr_type (*members)[3] = &slots;
  > __vtbl_ptr_type slot = second;
  > struct entry { short delta; short index; int pad; void (*pfn)(void); };
  > int main(void) { return 0; }
  > END
  $ yrc -g -T sim.lds v.c -o v
  $ zox -nx -batch -ex 'set language pascal' -ex 'print slots' -ex 'print members' \
  >   -ex 'set print vtbl on' -ex 'print slot' -ex 'print members' v 2>&1 |
  >   sed 's/0x[0-9a-f]\{8\}/ADDR/g'
  $1 = {2 vtable entries, ADDR <first>, ADDR <second>}
  $2 = (^(array [0..2] of __vtbl_ptr_type)) ADDR <slots>
  $3 = (__vtbl_ptr_type) ADDR <second>
  $4 = (^(array [0..2] of __vtbl_ptr_type)) ADDR <slots>{2 vtable entries, 
      ADDR <first>, ADDR <second>}
