The lister decodes symbol names in the style asked for; a name that no style takes is printed as
it stands.

  $ cat > names.s <<'SOURCE'
  >  .globl _ZNSt6vectorIiSaIiEE9push_backERKi
  > _ZNSt6vectorIiSaIiEE9push_backERKi: nop
  >  .globl _Z1fv_broken
  > _Z1fv_broken: nop
  >  .globl f__Fi
  > f__Fi: nop
  >  .globl __ct__3fooFv
  > __ct__3fooFv: nop
  >  .globl _ZN4java4lang6Object8hashCodeEv
  > _ZN4java4lang6Object8hashCodeEv: nop
  >  .globl pkg__my_proc__2
  > pkg__my_proc__2: nop
  > SOURCE
  $ as -o names.o names.s
  $ vyn -C names.o
  00000004 T _Z1fv_broken
  00000010 T java::lang::Object::hashCode()
  00000000 T std::vector<int, std::allocator<int> >::push_back(int const&)
  0000000c T foo::__ct(void)
  00000008 T f(int)
  00000014 T pkg__my_proc__2

The current scheme alone leaves the older names be; the older ARM scheme knows its constructors
but not the current scheme.

  $ vyn --demangle=kro-v3 names.o
  00000004 T _Z1fv_broken
  00000010 T java::lang::Object::hashCode()
  00000000 T std::vector<int, std::allocator<int> >::push_back(int const&)
  0000000c T __ct__3fooFv
  00000008 T f__Fi
  00000014 T pkg__my_proc__2
  $ vyn --demangle=arm names.o
  00000004 T _Z1fv_broken
  00000010 T _ZN4java4lang6Object8hashCodeEv
  00000000 T _ZNSt6vectorIiSaIiEE9push_backERKi
  0000000c T foo::foo(void)
  00000008 T f(int)
  00000014 T pkg__my_proc__2

Java names are written with full stops, and Ada names decode only in their own style, which marks
every other name with angle brackets.

  $ vyn --demangle=java names.o | grep java
  00000010 T java.lang.Object.hashCode()
  $ vyn --demangle=brult names.o
  00000004 T <_Z1fv_broken>
  00000010 T <_ZN4java4lang6Object8hashCodeEv>
  00000000 T <_ZNSt6vectorIiSaIiEE9push_backERKi>
  0000000c T <__ct__3fooFv>
  00000008 T <f__Fi>
  00000014 T pkg.my_proc
  $ vyn --demangle=fancy names.o
  vyn: unknown demangling style `fancy'
  [1]
