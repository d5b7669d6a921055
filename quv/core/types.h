// The scalar types and record names that every part of the object-file library shares.
//
// Handles, sections and symbols have identity and are passed by pointer. Their names are
// NUL-terminated strings that live at least as long as the handle they belong to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using quv_vma = uint64_t;  ///< A target address; 32-bit MIPS addresses are held sign-extended.
using quv_signed_vma = int64_t;
using quv_size_type = uint64_t;
using quv_byte = uint8_t;
using file_ptr = int64_t;
using ufile_ptr = uint64_t;
using flagword = uint32_t;
using symvalue = quv_vma;
using symindex = unsigned long;  ///< A position in an archive's symbol index.

struct arelent;
struct quv;
struct quv_arch_info;
struct quv_link_hash_entry;
struct quv_link_hash_table;
struct quv_link_info;
struct quv_link_order;
struct quv_section;
struct quv_symbol;
struct quv_target;
struct reloc_howto_struct;
struct symbol_info;

enum quv_reloc_code_real : int;
enum quv_architecture : int;

enum quv_format { quv_unknown, quv_object, quv_archive, quv_core, quv_type_end };

/// A table of symbols. Relocations point at its slots, so a table that relocations were read
/// against must stay in place; the tables that the library hands out live in the handle's pool.
using quv_symbol_table = std::span<quv_symbol *>;

/// Relocations as a reader hands them out. The records belong to the handle.
using quv_reloc_list = std::vector<arelent *>;

/// Where an address or a symbol comes from. Either name may be null and the line 0 when unknown;
/// the strings belong to the handle.
struct quv_source_location {
  const char *file = nullptr;
  const char *function = nullptr;
  unsigned line = 0;
};
