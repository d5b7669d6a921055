// The state of one reading of IEEE-695 debugging records, shared by the reader of blocks, names
// and types and the reader of attribute records (the C++ records among them).
//
// Type and variable indexes come from the file and name table entries densely from 256 and 32
// upwards, so no table ever needs more entries than there are bytes: a larger index is refused
// before anything is allocated.

#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
#include "quv/core/types.h"
#include "tandriks/debug_info/model.h"

enum ieee_var_kind {
  IEEE_UNKNOWN,
  IEEE_EXTERNAL,
  IEEE_GLOBAL,
  IEEE_STATIC,
  IEEE_LOCAL,
  IEEE_FUNCTION
};

struct ieee_var {
  std::optional<std::string_view> name;  ///< Into the records; none until an NN names it.
  debug_type type = nullptr;
  debug_type *slot = nullptr;  ///< Holds a pointer type that a C++ record may make a reference.
  ieee_var_kind kind = IEEE_UNKNOWN;
};

struct ieee_type {
  debug_type type = nullptr;
  debug_type *slot = nullptr;           ///< Filled by the TY record; forward references use it.
  std::vector<debug_type *> arg_slots;  ///< Of an `x` procedure type, one per argument.
  unsigned bitsize = 0;
};

/// A struct defined by a TY record, which a C++ class record may later turn into a class.
struct ieee_tag {
  const char *name;
  debug_type type;                        ///< The tagged type, over an INDIRECT type on `slot`.
  debug_type *slot;                       ///< Holds the struct, then the class.
  std::vector<debug_type *> field_slots;  ///< Made when a C++ record needs them, one per field.
};

inline constexpr unsigned ieee_no_function = ~0u;

struct ieee_block {
  unsigned kind;  ///< The BB type, or `ieee_nested_block` for a BB6 that opened a block.
  const char *filename = nullptr;
  unsigned function_index = ieee_no_function;  ///< Type table entry of the function's type.
  bool skip = false;
};

inline constexpr unsigned ieee_nested_block = 0x86;
inline constexpr size_t ieee_block_depth = 16;
inline constexpr size_t ieee_builtin_count = 60;

class ieee_reader {
public:
  ieee_reader(debug_handle &model, quv *file, byte_span bytes);

  bool run();

  // The elements of a record, each read at the cursor; false after a message.
  bool ieee_read_number(uint64_t &value);
  /// Absent when the next byte is no number: nothing is consumed.
  bool ieee_read_optional_number(uint64_t &value, bool &present);
  bool ieee_read_id(std::string_view &name);
  bool ieee_read_optional_id(std::string_view &name, bool &present);
  bool ieee_read_expression(uint64_t &value);
  bool ieee_require_asn(uint64_t &value);
  bool ieee_require_atn65(std::string_view &name);
  bool ieee_read_type_index(debug_type &type);
  /// The type of an index already read, which began at `at`.
  bool type_of_index(uint64_t index, debug_type &type, size_t at);

  void ieee_error(std::optional<size_t> at, const char *message);
  void ieee_eof();
  bool at_end() const { return pos_ >= bytes_.size(); }
  uint8_t peek() const { return at_end() ? 0 : bytes_[pos_]; }

  /// A terminated copy that lives as long as the model.
  const char *save(std::string_view text);
  debug_type ieee_builtin_type(size_t at, unsigned index);
  /// Makes entry `index` of the type table exist; false, with a message, for an absurd index.
  bool ieee_alloc_type(uint64_t index, size_t at);
  ieee_var *variable(uint64_t index, size_t at, bool grow);

  bool parse_ieee_atn(size_t start);  // Attribute records: ieee_attributes.cc.

  debug_handle &model;
  quv *file;

private:
  bool parse_bb(size_t start);
  bool parse_be(size_t start);
  bool parse_nn(size_t start);
  bool parse_ty(size_t start);
  bool bb_function(size_t start, std::string_view name, bool global, ieee_block &block);
  debug_type ty_struct(size_t start, bool is_struct);
  debug_type ty_procedure(size_t start, ieee_var &var, ieee_type &entry);

  // The C++ miscellaneous records: ieee_attributes.cc.
  bool ieee_read_cxx_misc(uint64_t count);
  bool ieee_read_cxx_class(size_t start, int64_t count);
  bool ieee_read_cxx_defaults(size_t start, int64_t count);
  bool ieee_read_reference(size_t start);
  ieee_tag *find_tag(std::string_view name);

  byte_span bytes_;
  size_t pos_ = 0;
  std::vector<ieee_block> blocks_;
  bool saw_filename_ = false;
  std::vector<ieee_var> vars_;
  std::optional<std::vector<ieee_var>> global_vars_;
  std::vector<ieee_type> types_;
  std::optional<std::vector<ieee_type>> global_types_;
  std::array<debug_type, ieee_builtin_count> builtins_{};
  std::deque<ieee_tag> tags_;  ///< Newest first.
};
