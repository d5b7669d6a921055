  $ for name in a b c d e; do echo $name > $name; done
  $ members() { echo $(pek t ${1:-lib.a}); }

Adding, replacing in place, and quick appending.

  $ pek rv lib.a a b c
  pek: creating lib.a
  a - a
  a - b
  a - c
  $ echo new > b; pek -r -v lib.a ./b; pek p lib.a
  r - ./b
  a
  new
  c
  $ echo second > a; pek q lib.a a; members
  a b c a
  $ pek pv lib.a a absent
  no entry absent in archive
  
  <a>
  
  a
  
  <a>
  
  second

Positions are looked up for each name, so `a` reverses them.

  $ pek ra b lib.a d e; members
  a b e d c a
  $ pek mb b lib.a d e; members
  a d e b c a
  $ pek m lib.a a; pek p lib.a a
  second
  a
  $ pek m lib.a absent
  pek: no entry absent in archive lib.a!
  [1]

`N` picks one of several namesakes.

  $ mkdir out; (cd out; pek xN 2 ../lib.a a; cat a)
  a
  $ pek dvN 2 lib.a a absent; pek p lib.a a
  d - a
  No member named `absent'
  second

Dates and modes are kept, and `u` takes only newer files.

  $ export TZ=UTC; touch -d '2001-02-03 04:05' c; chmod 751 c; pek r lib.a c
  $ pek tv lib.a c
  rwxr-x--x */*      2 Feb  3 04:05 2001 c (glob)
  $ (cd out; pek xvo ../lib.a c; stat -c '%a %y' c)
  x - c
  751 2001-02-03 04:05:00.000000000 +0000
  $ pek ruv lib.a c; touch c; pek ruv lib.a c
  r - c

Extraction never leaves the current directory.

  $ python3 - <<EOF
  > from archives import *
  > archive("evil.a", member("//", b"../escape/\n../../\n"), member("/0", b"1"), member("/11", b"2"))
  > EOF
  $ members evil.a
  ../escape ../..
  $ (mkdir jail; cd jail; pek x ../evil.a); find . -name escape
  pek: warning: member '../escape' is extracted as 'escape'
  pek: warning: member '../..' has no file name; skipped
  ./jail/escape

An extraction ended by a signal leaves each file it made whole or not at all: none that it had
made but not yet written, whenever the signal comes.

  $ for n in $(seq 400); do echo "member $n" > m$n; done; pek rc many.a m*
  $ python3 - <<'EOF'
  > import os, random, subprocess, time
  > os.mkdir("killed")
  > for run in range(20):
  >     extraction = subprocess.Popen(["pek", "x", "../many.a"], cwd="killed")
  >     time.sleep(random.uniform(0, 0.05))
  >     extraction.terminate()
  >     extraction.wait()
  >     for name in os.listdir("killed"):
  >         if open(f"killed/{name}").read() != open(name).read():
  >             print("unfinished:", name)
  >         os.unlink(f"killed/{name}")
  > EOF

Mistakes.

  $ pek t missing.a
  pek: missing.a: No such file or directory
  [9]
  $ for command in 'rr lib.a' 'v lib.a' 'tu lib.a' 'ruD lib.a' 'tN 1 lib.a' 'xN 0 lib.a'; do
  >   pek $command
  > done
  pek: two different operation options specified
  pek: no operation specified
  pek: `u' is only meaningful with the `r' option.
  pek: `u' is not meaningful with the `D' option.
  pek: `N' is only meaningful with the `x' and `d' options.
  pek: Value for `N' must be positive.
  [1]
  $ for command in 'ra lib.a' 'xN 1'; do pek $command 2>&1 | grep -c ^Usage; done
  1
  1
