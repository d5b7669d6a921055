In automatic mode the language follows the program; without one it is C.  A check set against
the language's own default is warned of.

  $ zox -batch -ex 'show language' -ex 'set language c++' -ex 'show language' \
  >   -ex 'set language local' -ex 'show language' -ex 'set check range warn' \
  >   -ex 'show check range' -ex 'set check range auto' -ex 'show check range' \
  >   -ex 'show case-sensitive' 2>&1
  The current source language is "auto; currently c".
  The current source language is "c++".
  The current source language is "auto; currently c++".
  warning: the current range check setting does not match the language.
  
  Range checking is "warn".
  warning: the current range check setting does not match the language.
  
  Range checking is "auto; currently off".
  Case sensitivity in name search is "auto; currently on".

The type check and case sensitivity behave alike; the unknown language parses nothing.

  $ zox -batch -ex 'set check type on' -ex 'show check type' -ex 'set check type auto' \
  >   -ex 'show check type' -ex 'set case-sensitive off' -ex 'show case-sensitive' \
  >   -ex 'set language unknown' -ex 'print 1' 2>&1
  warning: the current type check setting does not match the language.
  
  Type checking is "on".
  warning: the current type check setting does not match the language.
  
  Type checking is "auto; currently off".
  warning: the current case sensitivity setting does not match the language.
  
  Case sensitivity in name search is "off".
  warning: the current case sensitivity setting does not match the language.
  
  Attempted to parse an expression with unknown language

Character sets are checked when they are set.

  $ zox -batch -ex 'set charset UTF-8' -ex 'show charset' -ex 'set target-charset IBM1047' \
  >   -ex 'show target-charset' -ex 'set target-charset auto' 2>&1
  The host character set is "UTF-8".
  The target character set is "UTF-8".
  The target wide character set is "UTF-32".
  The target character set is "IBM1047".
  Undefined item: "auto".

A language set by hand that is not the selected frame's is warned of once, after the command that
set it, and again only after the language has changed.

  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ zox -nx -batch prog -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'set language pascal' -ex 'print 1' -ex 'set language auto' -ex 'print 2' \
  >   -ex 'set language pascal' -ex 'print 3' 2>&1 | sed -n '/^Breakpoint 1,/,$p'
  Breakpoint 1, main () at prog.c:1
  1\tint main(void) { return 0; } (esc)
  Warning: the current language does not match this frame.
  $1 = 1
  $2 = 2
  Warning: the current language does not match this frame.
  $3 = 3
