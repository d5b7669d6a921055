A script that comes with a program runs with the user's rights, so one that belongs to somebody
else (neither the user nor root) is refused. Only root can give a file away.

  $ if [ "$(id -u)" != 0 ]; then exit 80; fi
  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ printf 'int main(void) { return 0; }\n' > prog.c
  $ yrc -g -T sim.lds prog.c -o prog
  $ printf 'print("loaded")\n' > prog-zox.py
  $ zox -nx -batch -ex 'file prog'
  loaded
  $ chown 4242 prog-zox.py
  $ zox -nx -batch -ex 'file prog' 2>&1 | sed "s|$PWD/||"
  warning: Not loading "prog-zox.py": it is writable by all, or owned by neither you nor root.
