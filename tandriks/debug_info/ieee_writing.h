// The state of the IEEE-695 writer, shared by its two halves: the types (types, structs,
// classes, typedefs and tags) and the rest (units, variables, functions, blocks and lines).
//
// Every piece of output goes to one of a few byte lists, which are joined when a unit ends and
// when the walk ends; a function type is written aside and goes out only if a use pops it.

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quv/core/types.h"
#include "tandriks/debug_info/write_walk.h"

namespace ieee_writing {

using byte_list = std::vector<uint8_t>;

constexpr unsigned first_type_index = 256;
constexpr unsigned first_name_index = 32;
constexpr unsigned builtin_pointer_offset = 32;
constexpr unsigned builtin_void = 1;
constexpr unsigned builtin_double = 7;
constexpr const char *translator = "kodrim";

// Record codes and the attribute numbers the writer uses.
constexpr uint8_t nn_record = 0xf0, ty_record = 0xf2, bb_record = 0xf8, be_record = 0xf9;
constexpr uint8_t ty_code = 0xce;
constexpr uint64_t atn_local = 1, atn_register = 2, atn_static = 3, atn_line = 7, atn_global = 8,
                   atn_misc = 62, cxx_misc = 80;

struct address_range {
  uint64_t low, high;
};

struct class_definition {
  unsigned misc_index = 0;
  byte_list misc;
  uint64_t misc_count = 0;
  std::string vtable_holder;
  bool owns_vtable = false;
  uint64_t highest_voffset = 0;
  const char *method = nullptr;
  byte_list references;
};

struct written_type {
  unsigned index = 0;
  unsigned size = 0;
  bool is_unsigned = false;
  bool reference = false;  ///< A reference, written as a pointer.
  bool local = false;      ///< Belongs to the unit, not to the global block.
  bool ignore = false;     ///< A struct written before: its definition is dropped.
  std::string name;
  std::optional<byte_list> struct_definition;
  std::shared_ptr<class_definition> class_record;
  std::optional<byte_list> function_definition;  ///< Written only if the type is used.
};

/// A definition made under a typedef's or a tag's name.
struct named_definition {
  unsigned id;  ///< The type index for a typedef, the class id for a tag.
  written_type type;
  std::optional<debug_type_kind> to_define;  ///< A tag that was only referred to.
};

struct enum_definition {
  unsigned index;
  const char *tag;
  const char **names;
  const int64_t *values;
  bool defined;
};

struct modified_type {
  unsigned pointer = 0, const_qualified = 0, volatile_qualified = 0, no_arguments = 0;
  struct array {
    unsigned index;
    int64_t lower, upper;
  };
  std::vector<array> arrays;
};

struct pending_parameter {
  const char *name;
  unsigned index;
  bool reference;
  debug_parm_kind kind;
  uint64_t value;
};

struct pending_line {
  const char *filename;
  uint64_t line;
  uint64_t address;
};

class ieee_writer final : public debug_write_fns {
public:
  explicit ieee_writer(quv *output) : output_(output) {}

#define DEBUG_WRITE_OPERATION(name, parameters) bool name parameters override;
#include "tandriks/debug_info/write_operations.def"
#undef DEBUG_WRITE_OPERATION

  bool finish();

private:
  // Elements, written to the current list.
  void byte(uint8_t b) { current_->push_back(b); }
  void number(uint64_t value);
  bool id(std::string_view name);
  void asn(unsigned index, uint64_t value) {
    byte(0xe2);
    byte(0xce);
    number(index);
    number(value);
  }
  bool atn65(unsigned index, std::string_view text) {
    byte(0xf1);
    byte(0xce);
    number(index);
    number(0);
    number(65);
    return id(text);
  }
  /// An ATN record up to its attribute code.
  void atn_header(unsigned index, unsigned type) {
    byte(0xf1);
    byte(0xce);
    number(index);
    number(type);
  }
  void atn(unsigned index, unsigned type, uint64_t code) {
    atn_header(index, type);
    number(code);
  }
  /// An NN record with a new name index, which it answers.
  unsigned nn(std::string_view name) {
    const unsigned index = name_index_++;
    byte(nn_record);
    number(index);
    id(name);
    return index;
  }
  void use_types_list(bool local);

  // The type stack.
  bool push(unsigned index, unsigned size, bool is_unsigned = false, bool local = false) {
    stack_.push_back({.index = index, .size = size, .is_unsigned = is_unsigned, .local = local});
    return true;
  }
  /// The top entry, written out as used: a deferred function definition goes out now.
  std::optional<written_type> pop_used();
  std::optional<written_type> pop_unused();
  /// Starts a type's NN and TY records; the caller writes its code and operands.
  bool ieee_define_named_type(const char *name, std::optional<unsigned> index, unsigned size,
                              bool is_unsigned, bool local, byte_list *list);
  modified_type &modified(unsigned index) {
    if (modified_.size() <= index) modified_.resize(std::max<size_t>(16, index * 2));
    return modified_[index];
  }
  bool qualified_type(unsigned qualifier);
  bool end_struct(bool is_class);
  std::string anonymous(unsigned id) { return "__anon" + std::to_string(id); }
  /// The misc records of the class being written, with its struct entry below `depth`.
  class_definition *open_class(size_t depth = 0) {
    if (stack_.size() <= depth) return nullptr;
    return stack_[stack_.size() - 1 - depth].class_record.get();
  }
  bool reference_record(byte_list &into, unsigned kind, const char *class_name, const char *name);
  bool write_pending_line();
  bool finish_unit();
  void write_section_blocks(const address_range &range, const quv_section *section);

  quv *output_;
  byte_list *current_ = nullptr;
  std::string filename_, modname_;
  bool in_unit_ = false;
  byte_list global_types_, data_, types_, vars_, cxx_, linenos_;
  std::vector<address_range> ranges_, global_ranges_;
  std::vector<uint64_t> pending_ranges_;
  std::vector<written_type> stack_;
  unsigned type_index_ = first_type_index;
  unsigned name_index_ = first_name_index;
  std::map<std::string, std::vector<named_definition>> typedefs_, tags_;
  std::vector<enum_definition> enums_;  ///< Newest last.
  std::vector<modified_type> modified_;
  unsigned complex_float_ = 0, complex_double_ = 0;
  int block_depth_ = 0;
  const char *function_name_ = nullptr;
  byte_list function_type_, function_args_;
  unsigned function_arg_count_ = 0;
  std::vector<pending_parameter> pending_parameters_;
  std::string line_file_;
  unsigned line_name_index_ = 0;
  std::optional<pending_line> pending_line_;
  uint64_t high_address_ = 0;
};

/// The flags of a member's visibility in the C++ records.
uint64_t visibility_flags(debug_visibility visibility);
void add_range(std::vector<address_range> &ranges, uint64_t low, uint64_t high);

}  // namespace ieee_writing
