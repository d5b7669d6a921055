Printers of scripts: what a recogniser accepts prints through its printer, except under "/r".

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > prog.c <<'END'
  > struct point { int x; int y; };
  > struct point g = { 41, 7 };
  > struct pair { int key; int value; };
  > struct pair pairs = { 1, 10 };
  > struct list { int items[4]; };
  > struct list l = { { 5, 6, 7, 8 } };
  > struct node { int depth; };
  > struct node n = { 1 };
  > struct point twice[2] = { { 1, 2 }, { 3, 4 } };
  > struct text { char *s; };
  > struct text t = { "hi" };
  > 
  > int main(void) { return 0; }
  > END
  $ yrc -g -T sim.lds prog.c -o prog
  $ cat > printers.py <<'END'
  > import zox
  > 
  > class Point:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "pt"
  >     def children(self):
  >         return [("x", self.v["x"]), ("y", self.v["y"])]
  > 
  > class Map:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "map"
  >     def display_hint(self): return "map"
  >     def children(self):
  >         k, v = self.v["key"], self.v["value"]
  >         return iter([("k1", k), ("v1", v), ("k2", k + 1), ("v2", v * 2)])
  > 
  > class List:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "list"
  >     def display_hint(self): return "array"
  >     def children(self):
  >         for i in range(4):
  >             yield ("ignored", self.v["items"][i])
  > 
  > class Node:
  >     """Prints a node as itself: the recursion must end."""
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return self.v
  > 
  > class Text:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return self.v["s"].lazy_string()
  >     def children(self): return [("word", "plain"), ("bad", 1 + 2j)]
  > 
  > def lookup(v):
  >     return {"point": Point, "pair": Map, "list": List, "node": Node, "text": Text}.get(
  >         v.type.strip_typedefs().tag, lambda v: None)(v)
  > 
  > zox.pretty_printers.append(lookup)
  > END
  $ p() {
  >   zox -nx -batch -ex 'set width 0' -ex 'file prog' -ex 'source printers.py' "$@" 2>&1 | grep -v '^  File'
  > }

  $ p -ex 'print g' -ex 'print/r g' -ex 'print pairs' -ex 'print l' -ex 'print twice' -ex 'print n' \
  >   -ex 'output g' -ex 'echo \n' -ex 'python print(zox.parse_and_eval("g"))' \
  >   -ex 'python print(zox.default_visualizer(zox.parse_and_eval("g")).to_string(), zox.default_visualizer(zox.parse_and_eval("pairs.key")))'
  $1 = pt = {x = 41, y = 7}
  $2 = {x = 41, y = 7}
  $3 = map = {[1] = 10, [2] = 20}
  $4 = list = {5, 6, 7, 8}
  $5 = {pt = {x = 1, y = 2}, pt = {x = 3, y = 4}}
  $6 = ...
  pt = {x = 41, y = 7}
  pt = {x = 41, y = 7}
  pt None

Layout follows the print settings: one member a line, indexes, the element limit (which ends the
list with "..." even when nothing is left, for the next element is never asked for).

  $ p -ex 'set print pretty on' -ex 'print g' -ex 'set print pretty off' \
  >   -ex 'set print array-indexes on' -ex 'print l' -ex 'set print array-indexes off' \
  >   -ex 'set print elements 3' -ex 'print l' -ex 'set print elements 2' -ex 'print g'
  $1 = pt = {
    x = 41,
    y = 7
  }
  $2 = list = {[0] = 5, [1] = 6, [2] = 7, [3] = 8}
  $3 = list = {5, 6, 7...}
  $4 = pt = {x = 41, y = 7...}

A lazy string prints as the language's string; a child that is a Python string is written as it
is; a child that converts to no value ends the printing with an error.

  $ p -ex 'print t'
  $1 = "hi" = {word = plain, bad = 
  TypeError: Could not convert Python object: (1+2j)
  Error while executing Python code.

A printer of the object file comes before the global ones; a global list that is no list is passed
over; a recogniser that raises makes the value print in the ordinary way and is asked again for
each member, and its errors (both times the value is offered, then once for each member) follow
the whole value.

  $ p -ex 'python zox.objfiles()[0].pretty_printers.append(lambda v: Node(v["x"]) if v.type.tag == "point" else None)' \
  >   -ex 'print g' -ex 'python zox.objfiles()[0].pretty_printers.clear(); zox.pretty_printers = 7' -ex 'print g' \
  >   -ex 'python def broken(v): raise ValueError(v.type.tag)' -ex 'python zox.pretty_printers = [broken]' -ex 'print g' \
  >   -ex 'maintenance set python print-stack off' -ex 'print g'
  $1 = 41
  $2 = {x = 41, y = 7}
  $3 = {x = 41, y = 7}
  Traceback (most recent call last):
  ValueError: point
  Traceback (most recent call last):
  ValueError: point
  Traceback (most recent call last):
  ValueError: None
  Traceback (most recent call last):
  ValueError: None
  $4 = {x = 41, y = 7}

A child that is no pair of a name and a value is skipped, and its error waits until the printer
is done: the value prints as far as it goes, its braces open at the first child printed, and the
error stands on lines of its own. Under the hint "map" a key skipped takes its value with it, so
that the rest still pair up.

  $ p -ex 'python
  > class Pairs:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "pairs"
  >     def children(self): return iter([("key",), ("value", self.v["value"]), 5])
  > class Single:
  >     def to_string(self): return "single"
  >     def children(self): return iter([("key",)])
  > class Keys:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "keys"
  >     def display_hint(self): return "map"
  >     def children(self): return iter([("k1",), ("v1", 5), ("k2", 6), ("v2", 7), ("k3", 8), "v3", ("k4", 9), ("v4", 10)])
  > zox.objfiles()[0].pretty_printers.append(lambda v: {"pair": Pairs, "point": lambda v: Single(), "list": Keys}.get(v.type.tag, lambda v: None)(v))
  > ' -ex 'print pairs' -ex 'print g' -ex 'print/r pairs' -ex 'print l'
  $1 = pairs = {value = 10}
  TypeError: A child must be a pair of a name and a value.
  TypeError: A child must be a pair of a name and a value.
  $2 = single
  TypeError: A child must be a pair of a name and a value.
  $3 = {key = 1, value = 10}
  $4 = keys = {[6] = 7, [8] = , [9] = 10}
  TypeError: A child must be a pair of a name and a value.
  TypeError: A child must be a pair of a name and a value.

With the hint "string" the summary prints as a string of the language.

  $ p -ex 'python
  > class Quoted:
  >     def to_string(self): return "x"
  >     def display_hint(self): return "string"
  > zox.objfiles()[0].pretty_printers.append(lambda v: Quoted() if v.type.tag == "point" else None)
  > ' -ex 'print g' -ex 'print l' -ex 'python zox.objfiles()[0].pretty_printers.clear()' \
  >   -ex 'python zox.execute("print g")'
  $1 = "x"
  $2 = list = {5, 6, 7, 8}
  $3 = pt = {x = 41, y = 7}

A printer that hands its value back both as its string and as its one child would double the work
at every level. Nesting stops after 64 printers, and then everything else nested inside the same
outermost printer prints "..." at once; the next value prints in full again.

  $ p -ex 'python
  > class Echo:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return self.v
  >     def children(self): return iter([("self", self.v)])
  > zox.objfiles()[0].pretty_printers.append(lambda v: Echo(v) if v.type.tag == "point" else None)
  > ' -ex 'print g' -ex 'print g' -ex 'print/r g' > echo.out
  $ cut -c1-50 echo.out
  $1 = ... = {self = ...} = {self = ...} = {self = .
  $2 = ... = {self = ...} = {self = ...} = {self = .
  $3 = {x = 41, y = 7}
  $ grep -o '{self = \.\.\.}' echo.out | wc -l
  128
