Console text goes out as one "~" record a line: a value is printed in pieces, but its record
waits for the newline.  A command that ends its text without one (output) gives it at the end.

  $ printf '%s\n' 'print "a\tb"' 'print {1, 2}' 'output 5' 'print 3' |
  >   zox -nx -q -i=mi | grep '^~'
  ~"$1 = \"a\\tb\"\n"
  ~"$2 = {1, 2}\n"
  ~"5"
  ~"$3 = 3\n"
