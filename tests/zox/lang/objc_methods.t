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

A method or a selector is a place to break: the method by its specification, perhaps quoted or
followed by a condition, a selector at every method of that name.

  $ zox -nx -batch m -ex 'break -[Foo count]' -ex 'break -[Foo bar:baz:] if 1' \
  >   -ex "break '+[Shape(Drawing) drawAt:with:]'" -ex 'break count' -ex 'info line count' \
  >   -ex 'break +[Nothing here]' 2>&1
  Breakpoint 1 at 0x100000c0
  Breakpoint 2 at 0x100000cc
  Breakpoint 3 at 0x100000a8
  Breakpoint 4 at 0x100000c0
  Breakpoint 5 at 0x100000b4
  warning: Multiple breakpoints were set.
  Use the "delete" command to delete unwanted breakpoints.
  No line number information available for address 0x100000c0 <-[Foo count]>
  No line number information available for address 0x100000b4 <-[MyFoo count]>
  Function "+[Nothing here]" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]

Method names complete in their other forms too: without the bracket, without the category, and
as a selector alone.

  $ zox -nx -batch m -ex "complete print '-[Fo" -ex "complete print '[Sh" -ex 'complete print bar' \
  >   2>&1
  print '-[Foo bar:baz:]
  print '-[Foo count]
  print '[Shape area]
  print '[Shape drawAt:with:]
  print '[Shape(Drawing) drawAt:with:]
  print bar:baz:
