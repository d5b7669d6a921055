// Every language's expression reader must take any text: parse it and evaluate it with no
// program, or refuse it with an error, within bounded time and memory.  The first byte chooses
// the language; the rest is the text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <sanitizer/lsan_interface.h>

#include "zox/base/exceptions.h"
#include "zox/cli/registration.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"
#include "zox/value/value.h"

namespace {

constexpr language languages[] = {language_c,      language_cplus,   language_objc,
                                  language_java,   language_fortran, language_m2,
                                  language_pascal, language_scm,     language_ada};

}  // namespace

/// The embedded Python interpreter keeps what it allocates for the life of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libpython"; }

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // What start-up makes lives as long as the debugger; only what a parse leaves behind counts.
  __lsan_disable();
  zox_init();
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const scoped_language chosen(languages[data[0] % std::size(languages)]);
  // The command line never holds a NUL: the text ends at the first one.
  const std::string text(reinterpret_cast<const char *>(data + 1),
                         strnlen(reinterpret_cast<const char *>(data + 1), size - 1));
  const scoped_value_mark values;  // as each command's values are freed after it
  try {
    expression_up parsed = parse_expression(text);
    (void)evaluate_type(*parsed);
  } catch (const exception_record &) {
  }
  return 0;
}
