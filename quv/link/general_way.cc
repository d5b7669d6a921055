/*
 * Settles the answer on the first call; any non-empty value, even "0", means yes.
 */
#include "quv/link/general_way.h"

#include <cstdlib>

bool quv_link_takes_general_way() {
  static const bool general = [] {
    const char *value = std::getenv("KRO_LINK_GENERAL_WAY");
    return value != nullptr && *value != '\0';
  }();
  return general;
}
