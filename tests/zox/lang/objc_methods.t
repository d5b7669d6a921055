The classes and selectors of a program are those of its method symbols, which the compiler
names "-[Class(Category) selector]".  Our assembler knows no such names, so the fixture gives
its symbols stand-in names of the same lengths and then writes the real ones into the file.

  $ python3 - <<'END'
  > names = ["-[Shape area]", "+[Shape(Drawing) drawAt:with:]", "-[MyFoo count]",
  >          "-[Foo count]", "-[Foo bar:baz:]"]
  > lines = ["\t.text", "\t.globl\tmain", "main:", "\tjr\t$31", "\tnop"]
  > with open("names.txt", "w") as out:
  >     for i, name in enumerate(names):
  >         stand_in = ("Q%d" % i).ljust(len(name), "_")
  >         out.write(stand_in + "\t" + name + "\n")
  >         lines += ["\t.globl\t" + stand_in, stand_in + ":", "\tjr\t$31", "\tnop"]
  > open("m.s", "w").write("\n".join(lines) + "\n")
  > END
  $ as -n32 -o m.o m.s && jov -o m m.o -e main
  $ python3 - <<'END'
  > data = bytearray(open("m", "rb").read())
  > for line in open("names.txt"):
  >     old, new = (part.encode() + b"\0" for part in line.rstrip("\n").split("\t"))
  >     data = data.replace(old, new)
  > open("m", "wb").write(data)
  > END

  $ zox -nx -batch -ex 'info classes' -ex 'info selectors' \
  >   -ex 'info classes Foo$' -ex 'info classes ^Foo$' -ex 'info selectors +' \
  >   -ex 'info selectors count$' -ex 'info classes Nothing' -ex 'info classes [' m 2>&1
  Classes matching "*":
  
  Foo            MyFoo          Shape          Shape(Drawing)
  Selectors matching "*":
  
  area         bar:baz:     count        drawAt:with:
  Classes matching "Foo$":
  
  Foo   MyFoo
  Classes matching "^Foo$":
  
  Foo
  Selectors matching "+":
  
  drawAt:with:
  Selectors matching "count$":
  
  count
  No classes matching "Nothing"
  Invalid regexp (Unmatched [, [^, [:, [., or [=): [
