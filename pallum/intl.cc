#include "pallum/intl.h"

#include "pallum/config.h"
#include "pallum/files.h"

#include <clocale>

namespace {

/// The catalogues sit beside the running program's own folder, so that a tree moved as a whole
/// still finds them; the configured folder serves when the program cannot be found.
std::string locale_folder() {
  constexpr const char *configured = KALDRUNEX_PREFIX "/share/x86_64/locale";
  return make_relative_prefix("/proc/self/exe", KALDRUNEX_PREFIX "/bin", configured)
      .value_or(configured);
}

}  // namespace

void bind_message_domain(const char *domain) {
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  bindtextdomain(domain, locale_folder().c_str());
  textdomain(domain);
}
