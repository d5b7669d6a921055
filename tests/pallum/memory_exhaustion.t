Every program that runs out of memory says so once, in the one message, and ends with status 1
through its exit-time cleanups: no abort, no crash, no temporary or part-written output or map
left beside the inputs, and an archive that could not be updated stays as it was. A run that has
enough succeeds with the same outputs as one without a limit. Each program is run on a few
hundred inputs under a handful of limits from ten megabytes up; the long sweep is
scripts/memory-check.

A sanitizer's shadow memory needs more address space than any of these limits, so a sanitized
build is not measured.

  $ ASAN_OPTIONS=help=1 as --version 2>&1 | grep -q AddressSanitizer && exit 80
  [1]
  $ python3 "$SUPPORT/../../scripts/memory-check" --brief --build "$BUILD"
  128 runs, 0 findings
