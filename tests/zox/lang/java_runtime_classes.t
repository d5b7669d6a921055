Classes without debugging information are read from the Java run time's class objects: an object
prints by its run-time class, a Java array with its length and runs of equal elements, a String
as its characters.  The run time's records are laid out here in C.

  $ cat > j.c <<'END'
  > struct utf8 { unsigned short length; char data[18]; };
  > struct jclass;
  > struct vt { struct jclass *class; };
  > struct Object { struct vt *vtable; };
  > struct finfo { int boffset; };
  > struct jfield { struct utf8 *name; int accflags; struct finfo info; struct jclass *type; };
  > struct jmethod { struct utf8 *name; };
  > struct jclass {
  >   struct vt *vtable; struct utf8 *name; struct jclass *superclass;
  >   int field_count; int size_in_bytes; struct jfield *fields;
  >   int method_count; struct jmethod *methods;
  > };
  > #define PRIMITIVE ((struct vt *)0x7fffffff)
  > struct utf8 n_object = {16, "java/lang/Object"}, n_string = {16, "java/lang/String"};
  > struct utf8 n_int = {3, "int"}, n_char = {4, "char"}, n_ints = {2, "[I"}, n_chars = {2, "[C"};
  > struct utf8 n_foo = {3, "Foo"}, n_x = {1, "x"}, n_next = {4, "next"}, n_any = {3, "any"};
  > struct utf8 n_data = {4, "data"}, n_boffset = {7, "boffset"}, n_count = {5, "count"};
  > struct utf8 n_f = {3, "foo"}, n_b = {3, "bar"}, n_init = {6, "<init>"};
  > struct jclass object_class = {0, &n_object, 0, 0, 4, 0, 0, 0};
  > struct jclass int_class = {PRIMITIVE, &n_int, 0, 0, 4, 0, 'I', 0};
  > struct jclass char_class = {PRIMITIVE, &n_char, 0, 0, 2, 0, 'C', 0};
  > struct jclass ints_class = {0, &n_ints, &object_class, 0, 8, 0, 0, (struct jmethod *)&int_class};
  > struct jclass chars_class = {0, &n_chars, &object_class, 0, 8, 0, 0, (struct jmethod *)&char_class};
  > struct jclass foo_class;
  > struct jfield foo_fields[] = {
  >   {&n_x, 1, {4}, &int_class}, {&n_next, 2, {8}, &foo_class}, {&n_any, 0x8000, {12}, 0}};
  > struct jmethod foo_methods[] = {{&n_f}, {&n_b}, {&n_f}, {&n_init}};
  > struct jclass foo_class = {0, &n_foo, &object_class, 3, 16, foo_fields, 4, foo_methods};
  > struct jfield string_fields[] = {
  >   {&n_data, 0, {4}, &chars_class}, {&n_boffset, 0, {8}, &int_class}, {&n_count, 0, {12}, &int_class}};
  > struct jclass string_class = {0, &n_string, &object_class, 3, 16, string_fields, 0, 0};
  > struct vt ints_vt = {&ints_class}, chars_vt = {&chars_class}, foo_vt = {&foo_class};
  > struct vt string_vt = {&string_class};
  > struct { struct vt *vtable; int length; int data[5]; } ints = {&ints_vt, 5, {7, 7, 7, 1, 2}};
  > struct { struct vt *vtable; int length; unsigned short data[2]; } chars = {&chars_vt, 2, {'h', 'i'}};
  > struct { struct vt *vtable; int x; void *next; void *any; } foo = {&foo_vt, 42, 0, 0};
  > struct { struct vt *vtable; void *data; int boffset; int count; } hi = {&string_vt, &chars, 8, 2};
  > struct Object *a = (struct Object *)&ints, *p = (struct Object *)&foo, *s = (struct Object *)&hi;
  > int main(void) { foo.next = &foo; return 0; }
  > END
  $ yrc -g -T sim.lds j.c -o j
  $ zox -nx -batch -ex 'set language java' -ex 'print *a' -ex 'print a' -ex 'print a[1]' \
  >   -ex 'print a[5]' -ex 'print a[-1]' -ex 'print *p' -ex 'print p' -ex 'print s' \
  >   -ex 'print/x s' -ex 'ptype *p' -ex 'set print elements 2' -ex 'print *a' -ex 'print s' \
  >   j 2>&1 | sed 's/[0-9a-f]\{8\}\b/ADDR/g'
  $1 = {length: 5, 0..2: 7, 3: 1, 4: 2}
  $2 = int[]@ADDR
  $3 = 7
  array index (5) out of bounds (length: 5)
  array index (-1) out of bounds (length: 5)
  $4 = {x: 42, next: null, any: null}
  $5 = Foo@ADDR
  $6 = java.lang.String"hi"
  $7 = 0xADDR
  type = class Foo  extends java.lang.Object {
      public int x;
      private class Foo next;
      public class Object any;
  
      void foo;
      void foo;
      void bar;
      Foo;
  }
  $8 = {length: 5, 0..2: 7, 3: 1...}
  $9 = java.lang.String"hi"

The classes read so far are types of a symbol table of the debugger's own, "<java-classes>", so
"info types" lists them.  Reading the program again forgets them with the java.lang.Object they
were built on (a value of a class in the history keeps a copy); the next value that needs one
reads it again from the new run time.

  $ zox -nx -batch -ex 'set language java' -ex 'info types Foo' -ex 'print *p' -ex 'print s' \
  >   -ex 'info types ^[Fj][ao]' -ex 'whatis (Foo) p' -ex 'file j' -ex 'set language java' \
  >   -ex 'print $1.x' -ex 'info types Foo' -ex 'print p' -ex 'info types Foo' -ex 'symbol-file' \
  >   -ex 'info types Foo' j 2>&1 | sed 's/[0-9a-f]\{8\}\b/ADDR/g'
  All types matching regular expression "Foo":
  $1 = {x: 42, next: null, any: null}
  $2 = java.lang.String"hi"
  All types matching regular expression "^[Fj][ao]":
  
  File <java-classes>:
  class Foo;
  class java.lang.Object;
  class java.lang.String;
  type = Foo
  $3 = 42
  All types matching regular expression "Foo":
  $4 = Foo@ADDR
  All types matching regular expression "Foo":
  
  File <java-classes>:
  class Foo;
  All types matching regular expression "Foo":

An array in the history still prints once its program is read again, or its symbols dropped:
the length of its class, java.lang.Object and the length word, says where that word lies.

  $ zox -nx -batch -ex 'set language java' -ex 'print *a' -ex 'file j' -ex 'set language java' \
  >   -ex 'print $1' -ex 'symbol-file' -ex 'print $1' -ex 'print *chars' j 2>&1
  $1 = {length: 5, 0..2: 7, 3: 1, 4: 2}
  $2 = {length: 5, 0..2: 7, 3: 1, 4: 2}
  $3 = {length: 5, 0..2: 7, 3: 1, 4: 2}
  No symbol table is loaded.  Use the "file" command

A damaged heap is refused, not followed: a class among its own superclasses (which would contain
itself), a count beyond what a class file can hold.  The class read in part stays known as it is.

  $ cat > damaged.c <<'END'
  > struct utf8 { unsigned short length; char data[18]; };
  > struct jclass;
  > struct vt { struct jclass *class; };
  > struct Object { struct vt *vtable; };
  > struct jclass {
  >   struct vt *vtable; struct utf8 *name; struct jclass *superclass;
  >   int field_count; int size_in_bytes; void *fields; int method_count; void *methods;
  > };
  > struct utf8 n_object = {16, "java/lang/Object"}, n_self = {4, "Self"};
  > struct utf8 n_a = {1, "A"}, n_b = {1, "B"}, n_big = {3, "Big"};
  > struct jclass object_class = {0, &n_object, 0, 0, 4, 0, 0, 0};
  > struct jclass self_class = {0, &n_self, &self_class, 0, 8, 0, 0, 0};
  > struct jclass a_class, b_class;
  > struct jclass a_class = {0, &n_a, &b_class, 0, 8, 0, 0, 0};
  > struct jclass b_class = {0, &n_b, &a_class, 0, 8, 0, 0, 0};
  > struct jclass big_class = {0, &n_big, &object_class, 0x7fffffff, 8, 0, 0, 0};
  > struct vt self_vt = {&self_class}, a_vt = {&a_class}, big_vt = {&big_class};
  > struct { struct vt *vtable; int x; } self = {&self_vt, 1}, a = {&a_vt, 2}, big = {&big_vt, 3};
  > struct Object *s = (struct Object *)&self, *p = (struct Object *)&a, *b = (struct Object *)&big;
  > int main(void) { return 0; }
  > END
  $ yrc -g -T sim.lds damaged.c -o damaged
  $ zox -nx -batch -ex 'set language java' -ex 'print *s' -ex 'print *p' -ex 'ptype B' \
  >   -ex 'print *b' -ex 'print *s' damaged 2>&1
  Java class Self is among its own superclasses
  Java class A is among its own superclasses
  type = class B  extends A {
  }
  Invalid Java field_count 2147483647
  $1 = {}

`new` makes an object or an array in the program's memory (through its malloc) as an instance of
a class whose class object the run time holds: a new object's table names its class, a new array
has its length and zeroed elements. Without the class object, with constructor arguments or with
a negative size it is refused.

  $ zox -nx -batch -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'set language java' \
  >   -ex 'print *p' -ex 'print *a' -ex 'whatis new Foo()' -ex 'print *new Foo()' \
  >   -ex 'print (new Foo()).x' -ex 'whatis new int[3]' -ex 'print *new int[2 + 1]' \
  >   -ex 'print new int[3][]' -ex 'print new int[-1]' -ex 'print new Foo(1)' j 2>&1 | tail -n 10
  $1 = {x: 42, next: null, any: null}
  $2 = {length: 5, 0..2: 7, 3: 1, 4: 2}
  type = Foo
  $3 = {x: 0, next: null, any: null}
  $4 = 0
  type = int[]
  $5 = {length: 3, 0..2: 0}
  No run-time class object for int[][]
  Negative Java array size -1
  Cannot run a constructor of Foo: only `new Foo()' can be made
