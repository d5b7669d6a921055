Scheme values are tagged words of type SCM in an interpreter inside the program.  The program is
asked to print each value first ("zox_print"); when it declines (a negative answer) the debugger
decodes the word and the heap cells it leads to.  Names go to the program's "scm_lookup_cstr",
quoted forms to its "scm_evstr".

  $ cat > s.c <<'END'
  > typedef long SCM;
  > SCM heap[80];
  > SCM list, str, sym, vec, glob, ring, five, nested;
  > SCM chr = 0x41F4, location = 0x3805FC, odd = 3, bound = 170;
  > struct inner { int b; SCM s; };
  > struct outer { int a; struct inner in; } o = { 1, { 2, 170 } };
  > int verdict = -1;
  > char *zox_output;
  > int zox_output_length;
  > char canned[] = "hello world", text[] = "ab\"c", name[] = "foo";
  > int zox_print(SCM x)
  > {
  >   if (verdict == 0) { zox_output = canned; zox_output_length = 5; }
  >   return verdict;
  > }
  > SCM *scm_lookup_cstr(char *s, int n, SCM env) { return n == 5 && s[0] == 'b' ? &bound : 0; }
  > SCM scm_evstr(char *s) { return s[0] == '\'' && s[1] == 'x' && !s[2] ? 7 * 4 + 2 : 0x2174; }
  > SCM *cell(SCM *at, SCM car, SCM cdr) { at[0] = car; at[1] = cdr; return at; }
  > void ready(void) {}
  > int main(void)
  > {
  >   SCM *c = (SCM *)(((unsigned long)heap + 7) & ~7UL);
  >   int i;
  >   list = (SCM)cell(c, 6, (SCM)cell(c + 2, 10, 14));
  >   str = (SCM)cell(c + 4, (4 << 8) | 13, (SCM)text);
  >   sym = (SCM)cell(c + 6, (3 << 8) | 5, (SCM)name);
  >   cell(c + 10, 6, 0x2374);
  >   c[12] = list;
  >   vec = (SCM)cell(c + 8, (3 << 8) | 21, (SCM)(c + 10));
  >   glob = (SCM)cell(c + 14, list, 0) + 1;
  >   ring = (SCM)(c + 16) + 1;
  >   cell(c + 16, ring, 0);
  >   five = 0x2174;
  >   for (i = 5; i > 0; i--) five = (SCM)cell(c + 18 + 2 * i, i * 4 + 2, five);
  >   nested = 0x2174;
  >   for (i = 4; i > 0; i--) {
  >     nested = (SCM)cell(c + 30 + 4 * i, nested, 0x2174);
  >     nested = (SCM)cell(c + 32 + 4 * i, i * 4 + 2, nested);
  >   }
  >   ready();
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds s.c -o s
  $ scheme() {
  >   zox -nx -batch -ex 'file s' -ex 'target sim' -ex load -ex 'break ready' -ex run "$@" \
  >     -ex 'set language scheme' -ex 'print list' 2>&1 | grep -v '^Breakpoint\|^Loading\|^Start \|^Transfer\|^Connected\|^$\|^[0-9]'
  > }

Decoded: pairs and improper tails, strings with their escapes, symbols, vectors, global
references (a ring of them stops), characters, flags, environment locations, unknown words, and
SCM members of a C structure at their own offsets.  Lists stop at the elements limit and past
the sixth level of nesting.

  $ scheme -ex 'set language scheme' -ex 'print str' -ex 'print sym' -ex 'print vec' \
  >   -ex 'print glob' -ex 'print ring' -ex 'print five' -ex 'print nested' -ex 'print chr' \
  >   -ex 'print location' -ex 'print odd' -ex 'print o'
  Warning: the current language does not match this frame.
  $1 = "ab\"c"
  $2 = foo
  $3 = #(1 #t (1 2 . 3))
  $4 = (1 2 . 3)
  $5 = ...
  $6 = (1 2 3 4 5)
  $7 = (1 (2 (3 (...))))
  $8 = #\A
  $9 = #@5-3
  $10 = #<unknown-immediate 0x3>
  $11 = {a = 1, in = {b = 2, s = 42}}
  $12 = (1 2 . 3)
  $ scheme -ex 'set print elements 3' -ex 'set language scheme' -ex 'print five' -ex 'print str'
  Warning: the current language does not match this frame.
  $1 = (1 2 3 ...)
  $2 = "ab\"..."
  $3 = (1 2 . 3)

The program's answer: 0 prints its output buffer, a positive answer prints nothing.

  $ scheme -ex 'set var verdict = 0'
  Warning: the current language does not match this frame.
  $1 = hello
  $ scheme -ex 'set var verdict = 1'
  Warning: the current language does not match this frame.
  $1 = 

The reader: numerals with their prefixes, flags, names (looked up by the program, then among the
program's symbols), quoted forms evaluated by the program, comments, and the value of a list
being that of its last atom.

  $ scheme -ex 'set language scheme' -ex 'print 42' -ex 'print -7' -ex 'print #x1F' \
  >   -ex 'print #b101' -ex 'print #e10' -ex 'print #t' -ex 'print #F' -ex 'print bound' \
  >   -ex 'print (bound 1 #o17)' -ex "print 'x" -ex "print '(x)" -ex 'print #|a#|b|#c|#5' \
  >   -ex 'print #i10' -ex 'print 1.5' -ex 'print #x#b1' -ex 'print -' \
  >   -ex 'print (1' -ex 'print ]' -ex 'print #|a' -ex 'print "ab' -ex 'print "ab"' \
  >   -ex 'print #\a'
  Warning: the current language does not match this frame.
  $1 = 42
  $2 = -7
  $3 = 31
  $4 = 5
  $5 = 10
  $6 = #t
  $7 = #f
  $8 = 42
  $9 = 15
  $10 = 7
  $11 = #f
  $12 = 5
  No symbol "#i10" in current context.
  No symbol "1.5" in current context.
  No symbol "#x#b1" in current context.
  No symbol "-" in current context.
  missing close paren
  unexpected #\]
  unbalanced comment
  non-terminated string literal
  This datum has no value.
  This datum has no value.
  $13 = (1 2 . 3)
