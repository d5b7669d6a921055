Inputs named on the command line are read ahead of their loading, yet each is loaded, and each
message given, in its turn. Of six hundred objects that call one another, every hundred and fiftieth
defines a name that another does and calls a function that none defines; the link names them in
the order of the inputs as it loads them, and again as it relocates them, and a missing input in
its place among them.

  $ . $SUPPORT/linking.sh
  $ for i in $(seq 1 600); do
  >   callee=f$((i + 1)) twice=
  >   [ $((i % 150)) = 0 ] && callee=missing_$i twice='\t.globl twice\ntwice:\n'
  >   printf "\t.globl f$i\nf$i:\n$twice\tjal $callee\n\tnop\n\t.data\n\t.word f$i\n" | object o$i
  > done
  $ printf '\t.globl f601\nf601:\n\tjr $31\n\tnop\n' | object o601
  $ inputs=$(for i in $(seq 1 601); do printf 'o%d.o ' $i; done)
  $ jov -e f1 $inputs -o ahead
  o300.o: In function `twice':
  (.text+0x0): multiple definition of `twice'
  o150.o:(.text+0x0): first defined here
  o450.o: In function `twice':
  (.text+0x0): multiple definition of `twice'
  o150.o:(.text+0x0): first defined here
  o600.o: In function `twice':
  (.text+0x0): multiple definition of `twice'
  o150.o:(.text+0x0): first defined here
  o150.o: In function `twice':
  (.text+0x0): undefined reference to `missing_150'
  o300.o: In function `twice':
  (.text+0x0): undefined reference to `missing_300'
  o450.o: In function `twice':
  (.text+0x0): undefined reference to `missing_450'
  o600.o: In function `twice':
  (.text+0x0): undefined reference to `missing_600'
  [1]
  $ jov -e f1 $(echo $inputs | sed 's/o300.o/absent.o o300.o/') -o ahead
  jov: cannot find absent.o: No such file or directory
  o300.o: In function `twice':
  (.text+0x0): multiple definition of `twice'
  o150.o:(.text+0x0): first defined here
  o450.o: In function `twice':
  (.text+0x0): multiple definition of `twice'
  o150.o:(.text+0x0): first defined here
  o600.o: In function `twice':
  (.text+0x0): multiple definition of `twice'
  o150.o:(.text+0x0): first defined here
  [1]

Linked again with the same inputs named by a script, which the linker reads only when it comes to
it, the image is the same to the byte.

  $ for i in 150 300 450 600; do printf '\t.globl missing_%d\nmissing_%d:\n' $i $i; done | object defs
  $ jov -z muldefs -e f1 $inputs defs.o -o ahead
  $ echo "INPUT($inputs defs.o)" > inputs.ld
  $ jov -z muldefs -e f1 inputs.ld -o in_turn
  $ cmp ahead in_turn

Among thousands of inputs, the first that is the output is the one named, here a hard link to it
that comes long before it; the output is refused before anything is written.

  $ ln o300.o hard.o
  $ cp o300.o before.o
  $ many() { for i in $(seq $1); do printf 'o1.o '; done; }
  $ jov $(many 3500) hard.o $(many 2500) o300.o -o o300.o
  jov: input file `hard.o' is the same as an output file
  [1]
  $ cmp o300.o before.o
