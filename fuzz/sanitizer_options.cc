// The sanitizers' settings that every fuzzer starts with.
//
// Reports name functions only through an external symbolizer, and leak suppressions match those
// names, so a symbolizer that is not where the sanitizer looks would turn every suppressed leak
// into a finding. The build names the one that came with the compiler.

extern "C" const char *__asan_default_options() {
#ifdef KALDRUNEX_SYMBOLIZER
  return "external_symbolizer_path=" KALDRUNEX_SYMBOLIZER;
#else
  return "";
#endif
}
