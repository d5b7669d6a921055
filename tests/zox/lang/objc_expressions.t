Objective-C has a parser of its own: strings become arrays of characters, numbers take no
suffixes, and selectors and messages need the program's run time.

  $ zox -nx -batch -ex 'set language objective-c' -ex 'print 1+2*3' -ex 'print "ab"' \
  >   -ex "print 'a'" -ex 'print sizeof (int)' -ex 'print 10u' -ex 'print 1.5f' -ex 'print 1.5' \
  >   -ex 'print 0x10000000000000000' -ex "print ''" -ex 'print @selector(' -ex 'print @selector' \
  >   -ex 'print [1 count]' -ex 'print-object' -ex 'info classes' -ex 'info selectors -' 2>&1
  $1 = 7
  $2 = "ab"
  $3 = 97 'a'
  $4 = 4
  Invalid number "10u".
  Invalid number "1.5f".
  $5 = 1.5
  Numeric constant too large.
  Empty character constant.
  Missing ')' in @selector(...)
  Missing '(' in @selector(...)
  Can't find selector "count"
  The 'print-object' command requires an argument (an Objective-C object)
  No classes matching "*"
  No selectors matching "-"
