Fuzzers started side by side on a fresh folder share one set of seeds, which each of them finds
whole.

  $ export PYTHONPATH="$SUPPORT/../../fuzz"
  $ mkdir fuzzing
  $ for run in 1 2 3 4; do
  >   python3 - "$BUILD" > seen-$run 2>&1 <<'END' &
  > import pathlib, sys, run
  > seeds = run.made_seeds(pathlib.Path(sys.argv[1]), pathlib.Path("fuzzing"))
  > paths = [path for kind in seeds.values() for path in kind]
  > print(len(paths) > 0 and all(path.exists() for path in paths))
  > END
  > done; wait
  $ cat seen-*
  True
  True
  True
  True
