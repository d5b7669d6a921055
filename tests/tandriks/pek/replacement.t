An archive is rewritten whole, beside the old one, and put in its place: through a symbolic
link the file that it names is replaced and the link stays; a file with a second name is
rewritten in place; the old permissions stay.

  $ for name in a b c; do echo $name > $name; done
  $ mkdir real; pek rc real/lib.a a; chmod 640 real/lib.a
  $ ln -s real/lib.a link.a; ln real/lib.a other.a
  $ pek r link.a b; pek r other.a c
  $ stat -c '%A %h %n' link.a real/lib.a other.a
  lrwxrwxrwx 1 link.a
  -rw-r----- 2 real/lib.a
  -rw-r----- 2 other.a
  $ echo $(pek t link.a) / $(pek t other.a); ls real
  a b c / a b c
  lib.a

A failing update leaves the archive as it was, and no temporary file.

  $ cp real/lib.a before.a
  $ pek r real/lib.a b missing
  pek: missing: No such file or directory
  [1]
  $ cmp before.a real/lib.a; ls real
  lib.a

A missing archive that a failing update would have created is not left behind.

  $ pek r new.a missing
  pek: creating new.a
  pek: missing: No such file or directory
  [1]
  $ ls new.a
  ls: cannot access 'new.a': No such file or directory
  [2]

Two deterministic archives of the same files are identical.

  $ pek rcD one.a a b; touch a; pek rcD two.a a b; cmp one.a two.a
  $ pek tv one.a
  rw-r--r-- 0/0      2 Jan  1 00:00 1970 a
  rw-r--r-- 0/0      2 Jan  1 00:00 1970 b

A thin archive holds only the paths of its members, and an archive added to it is flattened;
an ordinary archive is never turned into a thin one, which would lose its members.

  $ pek rcT thin.a a real/lib.a; echo $(pek t thin.a); head -c 8 thin.a; echo
  a a b c
  !<thin>
  
  $ echo changed > a; pek p thin.a c a
  c
  changed
  a
  $ pek rT real/lib.a a
  pek: real/lib.a: an ordinary archive cannot be made thin
  [1]
  $ echo $(pek t real/lib.a)
  a b c

An archive that cannot be written whole, past a limit on the size of files or in a missing
folder, is an error that leaves the old archive as it was and no new one; one that is killed
while it writes leaves the old one whole too, beside its unfinished successors.

  $ head -c 20000 /dev/zero | tr '\0' x > big
  $ pek rc big.a big a; cp big.a before.a
  $ for run in "pek r big.a a" "sorvit big.a" "pek rc fresh.a big" "pek rc missing/fresh.a a"; do
  >   sh -c "trap '' XFSZ; ulimit -f 4; $run" > log 2>&1
  >   echo "$run: $? $(cat log)"
  > done
  pek r big.a a: 1 pek: big.a: File too large
  sorvit big.a: 1 sorvit: big.a: File too large
  pek rc fresh.a big: 1 pek: fresh.a: File too large
  pek rc missing/fresh.a a: 1 pek: missing/fresh.a: No such file or directory
  $ cmp big.a before.a; ls fresh.a st*
  ls: cannot access 'fresh.a': No such file or directory
  ls: cannot access 'st*': No such file or directory
  [2]
  $ sh -c 'ulimit -f 4; pek r big.a a; echo $?' 2>/dev/null
  153
  $ cmp big.a before.a

An archive with a second name is written over in place; a signal that comes as it is written
waits until it is whole, so that it holds the old members or the new ones, never a part.

  $ head -c 4000000 /dev/zero | tr '\0' y > huge; pek rc linked.a huge; ln linked.a second.a
  $ python3 - <<'PY'
  > import random, subprocess, time
  > for run in range(12):
  >     rewrite = subprocess.Popen(["pek", "r", "linked.a", "a"])
  >     time.sleep(random.uniform(0, 0.03))
  >     rewrite.terminate()
  >     rewrite.wait()
  >     members = subprocess.run(["pek", "t", "linked.a"], capture_output=True, text=True).stdout
  >     huge = subprocess.run(["pek", "p", "linked.a", "huge"], capture_output=True).stdout
  >     if members.split() not in (["huge"], ["huge", "a"]) or huge != open("huge", "rb").read():
  >         print("members:", members.split(), len(huge))
  >     subprocess.run(["pek", "d", "linked.a", "a"])
  > PY
  $ ls st* 2>/dev/null; stat -c %h second.a
  2
