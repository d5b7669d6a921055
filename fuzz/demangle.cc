// Every demangler must take any name: answer, or decline, within bounded time and memory.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pallum/demangle/demangle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view name(reinterpret_cast<const char *>(data), size);
  for (int options : {DMO_PARAMS | DMO_ANSI, DMO_PARAMS | DMO_TYPES | DMO_VERBOSE, 0}) {
    (void)cplus_demangle_v3(name, options);
  }
  for (std::string_view style : {"kro", "lucid", "arm", "hp", "edg"}) {
    cplus_demangle_set_style(cplus_demangle_name_to_style(style));
    (void)cplus_demangle(name, DMO_PARAMS | DMO_ANSI);
  }
  (void)java_demangle_v3(name);
  (void)ada_demangle(name);
  return 0;
}
