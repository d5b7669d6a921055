// The temporary body of the debugging-information reader, which is still to be written: asking
// for a conversion ends the run with a message.

#include "tandriks/common/tool.h"
#include "tandriks/debug_info/debug_info.h"
#include "pallum/intl.h"

namespace {
[[noreturn]] void unavailable(const char *what) { fatal(_("%s is not available"), what); }
}  // namespace

std::shared_ptr<debug_handle> read_debugging_info(quv *, quv_symbol_table, bool) {
  unavailable("converting debugging information");
}
