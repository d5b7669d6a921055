/*
 * Decides from the strip and discard settings whether a symbol is left out; the name and the
 * section are looked at only when the setting alone gives no answer.
 */
#include "quv/link/link_info.h"

#include "quv/core/hash.h"
#include "quv/core/target.h"

const quv_link_callbacks quv_silent_link_callbacks;

bool quv_link_strips_symbol(const quv_link_info &info, const char *name) {
  return info.strip == strip_all ||
         (info.strip == strip_some && info.keep_hash->lookup(name) == nullptr);
}

bool quv_link_discards_local(const quv_link_info &info, quv *input, const char *name,
                             const quv_section *section) {
  if (info.discard == discard_all) return true;
  // `section` is read only under `discard_merge_labels` in a final link.
  const bool drops_labels =
      info.discard == discard_locals ||
      (info.discard == discard_merge_labels && !info.relocatable && (section->flags & SEC_MERGE));
  return drops_labels && quv_is_local_label_name(input, name);
}
