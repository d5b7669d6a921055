The guide's commands print what it shows, with tabs expanded as a terminal would.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp "$SUPPORT/../../docs/guide.md" guide.t
  $ TOP=$(cd "$SUPPORT/../.." && pwd) python3 -m cram --shell="$TESTDIR/tab-stops-shell" guide.t
  .
  # Ran 1 tests, 0 skipped, 0 failed.
