A breakpoint on a program that is rebuilt is set again in the symbols read afresh, not in those
that were let go: the debugger looked up the function of the breakpoint's address in a cache of
the old symbols, whose names lay in sections no longer mapped, and so crashed in many runs (in
most where a locale maps files of its own).

  $ python3 -c "print(''.join(f'int big{i}(int a)\n{{\n  int b = a * {i};\n  return b + 1;\n}}\n' for i in range(2500)) + 'int small(int a);\nint main(void)\n{\n  return big7(1) + small(2);\n}')" > big.c
  $ printf 'int small(int a)\n{\n  return a + 2;\n}\n' > small.c
  $ yrc -g -T sim.lds big.c small.c -o prog
  $ for i in $(seq 40); do
  >   touch -d '2020-01-01' prog
  >   LC_ALL=C.UTF-8 zox -nx -batch -ex 'file prog' -ex 'break small' -ex 'shell touch prog' -ex 'target sim' \
  >     -ex load -ex 'info breakpoints' > out 2>&1 || { echo "run $i: status $?"; break; }
  > done
  $ grep -c 're-reading symbols' out
  1
  $ grep -E '^1 ' out | sed -E 's/0x[0-9a-f]+/ADDR/'
  1       breakpoint     keep y   ADDR in small at small.c:3
