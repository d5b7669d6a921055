Each structure of a chain points to the next, the last to the first: reading the first reads them
all, two levels of nesting a structure, and none of them is a cycle that stops the reading. Deep
chains are bounded by the stack, which is made large here so that the answer is the same in every
build.

  $ python3 - <<'END'
  > count = 300
  > with open('chain.c', 'w') as out:
  >     for i in range(count):
  >         out.write(f'struct s{i} {{ int a; struct s{(i + 1) % count} *next; }};\n')
  >         out.write(f'int f{i}(struct s{i} *p) {{ return p->a; }}\n')
  >     out.write('int main(void) { return 0; }\n')
  > END
  $ yrc -g -T sim.lds chain.c -o chain
  $ (ulimit -s 65536; zox -nx -batch -ex 'set complaints 10' -ex 'ptype struct s0' \
  >   -ex 'ptype struct s299' -ex 'ptype struct s298' -ex 'whatis f150' chain 2>&1)
  type = struct s0 {
      int a;
      struct s1 *next;
  }
  type = struct s299 {
      int a;
      struct s0 *next;
  }
  type = struct s298 {
      int a;
      struct s299 *next;
  }
  type = int (struct s150 *)
