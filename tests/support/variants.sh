# Shell functions for transcripts that build a program in each way that the simulator runs.

# every_variant COMMAND [ARGUMENT...]: runs the command once for each ABI, byte order,
# optimisation level and float kind, forty-eight times, with the driver's options for them last.
every_variant() {
  local abi order level float
  for abi in 32 n32 64; do
    for order in -EB -EL; do
      for level in -O0 -O1 -O2 -Os; do
        for float in "" -msoft-float; do "$@" -mabi=$abi $order $level $float; done
      done
    done
  done
}
