// What the writers of the DWARF sections share.

#pragma once

#include <cstdint>
#include <string_view>

#include "dorp/target.h"

/// A label at the current location.
as_symbol *dwarf_label_now();

/// Continues assembly in a section of debugging information, making it if need be.
quv_section *enter_debug_section(std::string_view name);

int dwarf_offset_size(dwarf2_format format);

void emit_address(as_symbol *symbol, int size);
void emit_distance(as_symbol *from, as_symbol *to, int size);

/// A field that holds the number of bytes between itself and a later point.
class length_field {
public:
  explicit length_field(int size);
  /// The length that starts a unit, with the format's escape.
  explicit length_field(dwarf2_format format);

  /// Where the count starts.
  as_symbol *start() const { return start_; }
  /// Ends the count at the current location.
  void close();

private:
  as_symbol *start_;
  as_symbol *end_;
};
