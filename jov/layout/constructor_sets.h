// Sets: tables of addresses that inputs contribute to by symbol, such as __CTOR_LIST__.
//
// Each becomes statements in `constructor_list`: its count, its elements and a closing zero.
#pragma once

#include "quv/core/types.h"

struct set_element {
  const char *name;  ///< May be null.
  quv_section *section;
  quv_vma value;
};

void jovctor_add_set_entry(quv_link_hash_entry *set, quv_reloc_code_real reloc,
                           const set_element &element);
void jovctor_build_sets();
