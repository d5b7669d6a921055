Displays are listed newest first; one that fails while it is shown disables itself.

  $ zox -batch -ex 'display 1+1' -ex 'display/x 255' -ex 'display/4xw 0' -ex 'display' \
  >   -ex 'info display' -ex 'display' 2>&1
  Disabling display 3 to avoid infinite recursion.
  3: x/4xw 0
  0x0:	Cannot access memory at address 0x0
  Auto-display expressions now in effect:
  Num Enb Expression
  3:   n  /4xw 0
  2:   y  /x 255
  1:   y  1+1
  2: /x 255 = 0xff
  1: 1+1 = 2

Numbers are never reused; a list of numbers must be just numbers.

  $ zox -batch -ex 'display 1' -ex 'display 2' -ex 'undisplay 1x' -ex 'undisplay 1 x' \
  >   -ex 'display 3' -ex 'disable display 2' -ex 'enable display 9' -ex 'undisplay 7' \
  >   -ex 'info display' 2>&1
  Arguments must be display numbers.
  Arguments must be display numbers.
  No display number 9.
  No display number 7.
  Auto-display expressions now in effect:
  Num Enb Expression
  3:   y  3
  2:   n  2
