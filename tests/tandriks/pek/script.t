  $ umask 022; for name in a b c d; do echo $name > $name; done
  $ pek rc old.a a b c; echo precious > tmp-new.a

Modules go in at the front: files in the order given, a whole library in reverse.

  $ pek -M <<EOF
  > * a comment
  > create new.a
  > ADDLIB old.a ; another
  > ADDMOD d, +
  >   a
  > SAVE
  > DIRECTORY new.a (b, z) listing
  > END
  > never read
  > EOF
  No entry z in archive.
  $ echo $(pek t new.a); stat -c %a new.a; cat listing tmp-new.a
  d a c b a
  644
  b
  precious

  $ echo changed > a; rm b
  $ pek -M <<EOF
  > OPEN new.a
  > REPLACE a
  > DELETE c d
  > EXTRACT b
  > ADDLIB old.a (c)
  > SAVE
  > EOF
  $ pek p new.a; cat b
  c
  changed
  b
  b

A syntax error is reported and passed over. A failing command ends the run, and nothing is saved.

  $ printf 'OPEN new.a\nSave\nADDMOD a,,b\nCLEAR\nADDMOD d\nLIST\n' | pek -M
  Syntax error in archive script, line 2
  Syntax error in archive script, line 3
  Current open archive is tmp-new.a
  d
  $ printf 'OPEN new.a\nCLEAR\nDELETE z\nSAVE\n' | pek -M
  pek: can't find module file z
  [9]
  $ mkdir folder.a; printf 'CREATE folder.a\nSAVE\n' | pek -M
  pek: unable to copy file 'folder.a'; reason: Is a directory
  [9]
  $ echo $(pek t new.a) / *
  c a b / a b c d folder.a listing new.a old.a tmp-new.a

At a terminal there is a prompt, and the run goes on after a failure.

  $ python3 - <<EOF
  > from terminal import Terminal
  > pek = Terminal("pek", "-M")
  > pek.expect("PEK >")
  > for line in "OPEN a", "SAVE", "CREATE nowhere/x.a", "ADDMOD a":
  >     print(pek.command(line, prompt="PEK >"))
  > pek.send("END\n")
  > print(pek.finish())
  > EOF
  pek: file a is not an archive
  pek: no open output archive
  pek: Can't open output archive nowhere/tmp-x.a
  pek: no open output archive
  0
