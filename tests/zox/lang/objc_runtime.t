Messages to objects go through the program's own run time: the debugger asks it for selectors
and classes, asks the object whether it responds and for the method's address, and then sends
the message.  This run time is a small one in C, laid out as a real one is read.

  $ cat > rt.c <<'END'
  > /* A small message-passing run time, laid out as the debugger reads it: an object starts with
  >    its class; a class has its superclass at word 1 and its method lists at word 7; a method list
  >    has its count at word 1 and then (selector, types, implementation) triples.  A selector is
  >    the address of its one interned name. */
  > typedef const char *sel;
  > typedef long (*imp)();
  > 
  > struct method { sel name; const char *types; imp code; };
  > struct method_list { void *next; int count; struct method methods[2]; };
  > struct class_rec {
  >   struct class_rec *isa, *super;
  >   const char *name;
  >   long version, info, size;
  >   void *ivars;
  >   struct method_list **lists;
  > };
  > struct object { struct class_rec *isa; long value; };
  > 
  > static const char sel_count[] = "count", sel_add[] = "add:", sel_reset[] = "reset",
  >                   sel_instances[] = "instances", sel_responds[] = "respondsToSelector:",
  >                   sel_method_for[] = "methodForSelector:";
  > static sel selectors[] = {sel_count, sel_add, sel_reset, sel_instances, sel_responds,
  >                           sel_method_for};
  > 
  > static int same(const char *a, const char *b)
  > {
  >   while (*a && *a == *b) a++, b++;
  >   return *a == *b;
  > }
  > 
  > sel sel_getUid(const char *name)
  > {
  >   for (int i = 0; i < 6; i++)
  >     if (same(selectors[i], name)) return selectors[i];
  >   return 0;
  > }
  > 
  > static imp find_method(struct class_rec *c, sel s)
  > {
  >   for (; c; c = c->super)
  >     for (struct method_list **l = c->lists; *l; l++)
  >       for (int i = 0; i < (*l)->count; i++)
  >         if ((*l)->methods[i].name == s) return (*l)->methods[i].code;
  >   return 0;
  > }
  > 
  > #ifdef TWO_STEP
  > imp objc_msg_lookup(struct object *receiver, sel s, ...)
  > {
  >   return find_method(receiver->isa, s);
  > }
  > #else
  > /* The dispatcher passes on what it was given; no method here takes more than two words. */
  > long objc_msgSend(struct object *receiver, sel s, ...)
  > {
  >   __builtin_va_list args;
  >   __builtin_va_start(args, s);
  >   long a = __builtin_va_arg(args, long), b = __builtin_va_arg(args, long);
  >   __builtin_va_end(args);
  >   return find_method(receiver->isa, s)(receiver, s, a, b);
  > }
  > 
  > /* A method that returns a structure takes the place for it first. */
  > void objc_msgSend_stret(void *result, struct object *receiver, sel s, ...)
  > {
  >   find_method(receiver->isa, s)(result, receiver, s);
  > }
  > #endif
  > 
  > long object_responds(struct object *self, sel s, sel wanted)
  > {
  >   return find_method(self->isa, wanted) != 0;
  > }
  > 
  > imp object_method_for(struct object *self, sel s, sel wanted)
  > {
  >   return find_method(self->isa, wanted);
  > }
  > 
  > long counter_count(struct object *self, sel s)
  > {
  >   return self->value;
  > }
  > 
  > long counter_add(struct object *self, sel s, long n)
  > {
  >   self->value += n;
  >   return self->value;
  > }
  > 
  > long counter_instances(struct class_rec *self, sel s)
  > {
  >   return 1;
  > }
  > 
  > static struct method_list root_methods = {0, 2, {
  >   {sel_responds, "c@::", (imp) object_responds},
  >   {sel_method_for, "^?@::", (imp) object_method_for}}};
  > static struct method_list *root_lists[] = {&root_methods, 0};
  > static struct method_list meta_methods = {0, 1, {{sel_instances, "l@:", (imp) counter_instances}}};
  > static struct method_list *meta_lists[] = {&meta_methods, &root_methods, 0};
  > struct class_rec meta_class = {0, 0, "Meta", 0, 0, 4, 0, meta_lists};
  > struct class_rec object_class = {&meta_class, 0, "Object", 0, 0, 4, 0, root_lists};
  > 
  > static struct method_list counter_methods = {0, 2, {
  >   {sel_count, "l@:", (imp) counter_count},
  >   {sel_add, "l@:l", (imp) counter_add}}};
  > static struct method_list *counter_lists[] = {&counter_methods, 0};
  > struct class_rec counter_class = {&meta_class, &object_class, "Counter", 0, 0, 8, 0, counter_lists};
  > 
  > struct class_rec *objc_lookUpClass(const char *name)
  > {
  >   if (same(name, "Counter")) return &counter_class;
  >   if (same(name, "Object")) return &object_class;
  >   return 0;
  > }
  > 
  > static char description[16] = "<Counter: ?>";
  > char *_NSPrintForDebugger(struct object *o)
  > {
  >   description[10] = '0' + o->value % 10;
  >   return description;
  > }
  > 
  > struct object counter = {&counter_class, 3};
  > struct object *obj = &counter;
  > 
  > int main(void)
  > {
  > #ifdef TWO_STEP
  >   long n = objc_msg_lookup(obj, sel_add)(obj, sel_add, 2);
  > #else
  >   long n = objc_msgSend(obj, sel_add, 2, 0);
  > #endif
  >   return (int) n;
  > }
  > END
  $ yrc -g -T sim.lds rt.c -o rt
  $ yrc -g -T sim.lds -DTWO_STEP rt.c -o lookup
  $ z() {
  >   program=$1
  >   shift
  >   zox -nx -batch -ex "file $program" -ex 'target sim' -ex load -ex 'break main' -ex run \
  >     -ex 'set language objective-c' "$@" 2>&1 |
  >     sed -E '/^(Loading section|Start address|Transfer rate|Connected|Breakpoint|$)|re-reading symbols|^1[0-9]+\t/d; s/0x[0-9a-f]+/ADDR/g'
  > }

Sends to an object and to a class, nested sends, a message to nil, and one in a skipped
operand, with both kinds of dispatcher: the one that sends, and the one that only finds the
method for the caller to call.

  $ for program in rt lookup; do
  >   z $program -ex 'print [obj count]' -ex 'print [obj add: 4]' -ex 'print [obj add: [obj count]] + 1' \
  >     -ex 'print [Counter instances]' -ex 'print [0 add: 5] + 1' -ex 'print 0 && [obj add: 1]' \
  >     -ex 'whatis [obj count]' -ex 'print counter.value' -ex 'po obj'
  > done
  Warning: the current language does not match this frame.
  $1 = 3
  $2 = 7
  $3 = 15
  $4 = 1
  $5 = 1
  $6 = 0
  type = long
  $7 = 14
  <Counter: 4>
  Warning: the current language does not match this frame.
  $1 = 3
  $2 = 7
  $3 = 15
  $4 = 1
  $5 = 1
  $6 = 0
  type = long
  $7 = 14
  <Counter: 4>

What the run time does not know, or the object does not do, is an error.

  $ z rt -ex 'print [obj reset]' -ex 'print [obj nosuch]' -ex 'print [Counter count]' \
  >   -ex 'print [Nothing instances]' -ex 'print @selector(count)' -ex 'po' -ex 'po 0' -ex 'print @"hi"'
  Warning: the current language does not match this frame.
  Target does not respond to this message selector.
  Can't find selector "nosuch"
  Target does not respond to this message selector.
  No symbol "Nothing" in current context.
  $1 = (void *) ADDR
  The 'print-object' command requires an argument (an Objective-C object)
  Cannot access memory at address ADDR
  NSString: internal error -- no way to create new NSString

Stepping into the dispatcher stops in the method it reaches, found through the object's class
and its method lists.

  $ z rt -ex step -ex 'bt 1'
  Warning: the current language does not match this frame.
  counter_add (self=ADDR, s=ADDR "add:", n=2) at rt.c:87
  87\t  self->value += n; (esc)
  #0  counter_add (self=ADDR, s=ADDR "add:", n=2) at rt.c:87
