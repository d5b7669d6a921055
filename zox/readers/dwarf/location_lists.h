// Finding the entry of a DWARF 2/3 location list that holds at an address.

#pragma once

#include "zox/readers/dwarf/expression_machine.h"

struct location_list_reading {
  zoxarch *arch = nullptr;  ///< For the address conversion; null in tests.
  byte_order order = byte_order::big;
  int addr_size = 4;
  CORE_ADDR base_offset = 0;  ///< The relocation of the unit's text.
};

/// The expression of the list's entry whose range holds `pc`, counting from `base_address` and
/// base-address entries; empty when no entry does.  Every bound is converted as addresses are,
/// so sign-extended addresses match.  A list that runs past its bytes is an error.
byte_span find_location_list_entry(byte_span list, CORE_ADDR base_address, CORE_ADDR pc,
                                   const location_list_reading &how);
