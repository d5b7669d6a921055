printf checks the whole format before it evaluates any argument, and hands each conversion a
value of its own width.

  $ zox -batch -ex 'printf "%5.2f|%x|%c\n", 3.14159, 255, 65' -ex 'printf "%p %p\n", 0, 16' \
  >   -ex 'printf "%10p|\n", 16' -ex 'printf "%ld\n", -1' -ex 'printf "100%%\n"' \
  >   -ex 'printf "%Hf %Hf\n", 1.5dd, 7' 2>&1
   3.14|ff|A
  (nil) 0x10
        0x10|
  -1
  100%
  1.5 0

  $ zox -batch -ex 'printf "%d %d\n", 1' -ex 'printf "%q"' -ex 'printf "%+s", 1' \
  >   -ex 'printf "%*d", 1' -ex 'printf "%d' -ex 'printf "%n", 1' -ex 'printf "%Hd", 1' \
  >   -ex 'printf "%DDx", 1' -ex 'printf' -ex 'printf abc' -ex 'printf "\q"' \
  >   -ex 'printf "%s\n", 0' 2>&1
  Wrong number of arguments for specified format-string
  Unrecognized format specifier 'q' in printf
  Inappropriate modifiers to format specifier 's' in printf
  `*' not supported for precision or width in printf
  Bad format string, non-terminated '"'.
  Format specifier `n' not supported in printf
  Inappropriate modifiers to format specifier 'd' in printf
  Inappropriate modifiers to format specifier 'x' in printf
  Argument required (format-control string and values to print).
  Bad format string, missing '"'.
  Unrecognized escape character \q in format string.
  Cannot access memory at address 0x0
