#include "pallum/intl.h"

#include "pallum/config.h"

#include <clocale>

void bind_message_domain(const char *domain) {
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  bindtextdomain(domain, KALDRUNEX_PREFIX "/share/x86_64/locale");
  textdomain(domain);
}
