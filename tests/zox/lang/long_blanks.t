Blanks between the tokens of an expression cost each language's lexer one look each: eight million
of them are read at once, where a look past the whole run at every blank would take hours.

  $ python3 -c "print('print 1' + ' ' * (8 << 20) + '+1')" > blanks.zox
  $ for language in c c++ asm pascal modula-2 java objective-c fortran ada; do
  >   printf '%-12s ' $language
  >   timeout -k 10 300 zox -nx -batch -ex "set language $language" -x blanks.zox 2>&1 || echo "status $?"
  > done
  c            $1 = 2
  c++          $1 = 2
  asm          $1 = 2
  pascal       $1 = 2
  modula-2     $1 = 2
  java         $1 = 2
  objective-c  $1 = 2
  fortran      $1 = 2
  ada          $1 = 2
