No back end of this system reports shared libraries, so the list stays empty; patterns are still
checked, and a pattern that matches nothing is reported only at the terminal.

  $ z() { zox -nx -batch "$@" 2>&1; }
  $ z -ex 'info sharedlibrary' -ex 'info sharedlibrary foo' -ex 'info sharedlibrary [' \
  >   -ex 'sharedlibrary [' -ex 'sharedlibrary foo' -ex 'nosharedlibrary' \
  >   -ex 'set solib-search-path /nonexistent' -ex 'show solib-search-path' \
  >   -ex 'set solib-absolute-prefix /opt/root' -ex 'show sysroot' -ex 'show auto-solib-add'
  No shared libraries loaded at this time.
  No shared libraries matched.
  Invalid regexp: Invalid regular expression
  Invalid regexp: Invalid regular expression
  The search path for loading non-absolute shared library symbol files is /nonexistent.
  The current system root is "/opt/root".
  Autoloading of shared library symbols is on.
