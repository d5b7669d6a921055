Ada has a prefix of settings of its own; the padded-type setting starts on.

  $ zox -nx -batch -ex 'show ada' -ex 'set ada trust-PAD-over-XVS off' -ex 'show ada' \
  >   -ex 'set ada' 2>&1 | head -4
  trust-PAD-over-XVS:  Whether an optimization trusting PAD types over XVS types is activated is on.
  trust-PAD-over-XVS:  Whether an optimization trusting PAD types over XVS types is activated is off.
  "set ada" must be followed by the name of a setting.
  List of set ada subcommands:

Encoded names decode in the Ada language.

  $ zox -nx -batch -ex 'set language ada' -ex 'maint demangle _ada_pkg__proc' \
  >   -ex 'show language' 2>&1
  pkg.proc
  The current source language is "ada".
