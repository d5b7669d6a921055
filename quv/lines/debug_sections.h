// The DWARF sections of one file, relocated and inflated.
//
// The sections of an unlinked object all start at address 0, so they are given addresses of their
// own while the debugging sections are relocated. Those addresses are private to the lookups and
// stay the same whatever a link does with the sections later.
#pragma once

#include <optional>
#include <unordered_map>

#include "quv/core/quv.h"

/// Reports damaged DWARF, and answers false.
template <typename... Arguments>
bool dwarf_error(const char *format, Arguments... arguments) {
  _quv_error_handler(format, arguments...);
  return quv_fail(quv_error_bad_value);
}

/// A section whose absence or damage is reported only when something is read from it.
class debug_section {
public:
  debug_section(const char *name, const char *compressed_name)
      : name_(name), compressed_name_(compressed_name) {}

  void load(quv *file, quv_symbol_table symbols);

  /// A cursor at `offset`.
  std::optional<byte_reader> read_at(uint64_t offset) const;

private:
  enum class state { missing, unreadable, not_inflated, loaded };

  const char *name_;
  const char *compressed_name_;
  state state_ = state::missing;
  byte_order order_ = byte_order::big;
  byte_vector contents_;
};

class debug_sections {
public:
  /// Leaves `info` empty when neither the file nor its debug file has any that can be read.
  debug_sections(quv *file, quv_symbol_table symbols);

  /// The address by which the debugging information knows the start of a section.
  quv_vma address_of(const quv_section *section) const;

  /// Reads an address, extending its sign where the target does.
  quv_vma read_address(byte_reader &in, unsigned size) const {
    return sign_extends_ ? in.signed_of_size(size) : in.unsigned_of_size(size);
  }

  byte_order order;
  byte_vector info;  ///< All the information sections, one after the other.
  debug_section abbrev{".debug_abbrev", ".zdebug_abbrev"};
  debug_section line{".debug_line", ".zdebug_line"};
  debug_section str{".debug_str", ".zdebug_str"};
  debug_section ranges{".debug_ranges", ".zdebug_ranges"};

private:
  void choose_addresses(const quv *file);
  void load(quv *file, quv_symbol_table symbols);
  void load_with_own_addresses(quv *file, quv_symbol_table symbols);

  bool sign_extends_;
  std::unordered_map<const quv_section *, quv_vma> own_addresses_;
};
