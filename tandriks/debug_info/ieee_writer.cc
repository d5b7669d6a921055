// The IEEE-695 writer: one callback of the model's walk at a time, into lists of bytes that are
// joined at the end of each unit and at the end of the walk.

#include "tandriks/debug_info/ieee_writer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pallum/intl.h"
#include "quv/core/arch.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "tandriks/debug_info/write_walk.h"

namespace {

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
constexpr uint64_t atn_local = 1, atn_register = 2, atn_static = 3, atn_line = 7,
                   atn_global = 8, atn_misc = 62, cxx_misc = 80;

struct address_range {
  uint64_t low, high;
};

/// Adds [low, high) to ranges kept sorted and without overlaps.
void add_range(std::vector<address_range> &ranges, uint64_t low, uint64_t high) {
  if (low >= high) return;
  auto at = std::lower_bound(ranges.begin(), ranges.end(), low,
                             [](const address_range &r, uint64_t v) { return r.high < v; });
  while (at != ranges.end() && at->low <= high) {
    low = std::min(low, at->low);
    high = std::max(high, at->high);
    at = ranges.erase(at);
  }
  ranges.insert(at, {low, high});
}

std::string module_name(const char *filename) {
  std::string name = filename != nullptr ? filename : "";
  if (size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (size_t dot = name.rfind('.'); dot != std::string::npos && dot != 0) name.erase(dot);
  return name;
}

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

/// A builtin's shape, to tell which standard names it may take.
struct builtin_shape {
  debug_type_kind kind;
  unsigned size;
  bool is_unsigned;
};

std::optional<builtin_shape> shape_of_builtin(unsigned index) {
  switch (index) {
  case 1: return builtin_shape{DEBUG_KIND_VOID, 0, false};
  case 2: case 19: return builtin_shape{DEBUG_KIND_INT, 1, false};
  case 3: return builtin_shape{DEBUG_KIND_INT, 1, true};
  case 4: case 21: case 23: case 24: return builtin_shape{DEBUG_KIND_INT, 2, false};
  case 5: case 22: return builtin_shape{DEBUG_KIND_INT, 2, true};
  case 6: case 16: case 20: return builtin_shape{DEBUG_KIND_INT, 4, false};
  case 7: case 17: case 18: return builtin_shape{DEBUG_KIND_INT, 4, true};
  case 8: return builtin_shape{DEBUG_KIND_INT, 8, false};
  case 9: return builtin_shape{DEBUG_KIND_INT, 8, true};
  case 10: return builtin_shape{DEBUG_KIND_FLOAT, 4, false};
  case 11: return builtin_shape{DEBUG_KIND_FLOAT, 8, false};
  case 12: return builtin_shape{DEBUG_KIND_FLOAT, 12, false};
  case 13: return builtin_shape{DEBUG_KIND_FLOAT, 16, false};
  default: return std::nullopt;
  }
}

struct standard_name {
  const char *name;
  unsigned builtin;
};

constexpr standard_name standard_names[] = {
    {"void", 1},
    {"signed char", 2},
    {"char", 19},
    {"unsigned char", 3},
    {"signed short int", 4},
    {"short", 21},
    {"short int", 23},
    {"signed short", 24},
    {"unsigned short int", 5},
    {"short unsigned int", 5},
    {"unsigned short", 22},
    {"signed long", 6},
    {"int", 16},
    {"long", 20},
    {"long int", 20},
    {"unsigned long", 7},
    {"long unsigned int", 7},
    {"unsigned", 17},
    {"unsigned int", 18},
    {"signed long long", 8},
    {"long long int", 8},
    {"unsigned long long", 9},
    {"long long unsigned int", 9},
    {"float", 10},
    {"double", 11},
    {"long double", 12},
    {"long long double", 13},
};

/// The builtin a typedef of `index` named `name` stands for, when the name is standard for it.
std::optional<unsigned> standard_builtin(unsigned index, const char *name) {
  if (index < 1 || (index > 13 && index < 16) || index > 24) return std::nullopt;
  const std::optional<builtin_shape> shape = shape_of_builtin(index);
  if (!shape) return std::nullopt;
  for (const standard_name &row : standard_names) {
    if (std::string_view(row.name) != name) continue;
    const std::optional<builtin_shape> named = shape_of_builtin(row.builtin);
    if (named && named->kind == shape->kind && named->size == shape->size &&
        named->is_unsigned == shape->is_unsigned) {
      return row.builtin;
    }
  }
  return std::nullopt;
}

class ieee_writer final : public debug_write_fns {
public:
  explicit ieee_writer(quv *output) : output_(output) {}

  bool finish();

  bool start_compilation_unit(const char *filename) override;
  bool start_source(const char *) override { return true; }
  bool empty_type() override { return push(0, 0); }
  bool void_type() override { return push(builtin_void, 0); }
  bool int_type(unsigned size, bool is_unsigned) override;
  bool float_type(unsigned size) override;
  bool complex_type(unsigned size) override;
  bool bool_type(unsigned size) override { return int_type(size, true); }
  bool enum_type(const char *tag, const char **names, const int64_t *values) override;
  bool pointer_type() override;
  bool function_type(int argcount, bool varargs) override;
  bool reference_type() override;
  bool range_type(int64_t lower, int64_t upper) override;
  bool array_type(int64_t lower, int64_t upper, bool is_string) override;
  bool set_type(bool bitstring) override;
  bool offset_type() override;
  bool method_type(bool has_domain, int argcount, bool varargs) override;
  bool const_type() override { return qualified_type(1); }
  bool volatile_type() override { return qualified_type(2); }
  bool start_struct_type(const char *tag, unsigned id, bool is_struct, unsigned size) override;
  bool struct_field(const char *name, uint64_t bitpos, uint64_t bitsize,
                    debug_visibility visibility) override;
  bool end_struct_type() override;
  bool start_class_type(const char *tag, unsigned id, bool is_struct, unsigned size,
                        bool has_vptr, bool owns_vptr) override;
  bool class_static_member(const char *name, const char *physname,
                           debug_visibility visibility) override;
  bool class_baseclass(uint64_t bitpos, bool is_virtual, debug_visibility visibility) override;
  bool class_start_method(const char *name) override;
  bool class_method_variant(const char *physname, debug_visibility visibility, bool constp,
                            bool volatilep, uint64_t voffset, bool has_context) override;
  bool class_static_method_variant(const char *physname, debug_visibility visibility,
                                   bool constp, bool volatilep) override;
  bool class_end_method() override;
  bool end_class_type() override { return end_struct(true); }
  bool typedef_type(const char *name) override;
  bool tag_type(const char *name, unsigned id, debug_type_kind kind) override;
  bool typdef(const char *name) override;
  bool tag(const char *) override { return pop_used().has_value(); }
  bool int_constant(const char *, uint64_t) override { return true; }
  bool float_constant(const char *, double) override { return true; }
  bool typed_constant(const char *, uint64_t) override { return pop_unused().has_value(); }
  bool variable(const char *name, debug_var_kind kind, uint64_t value) override;
  bool start_function(const char *name, bool global) override;
  bool function_parameter(const char *name, debug_parm_kind kind, uint64_t value) override;
  bool start_block(uint64_t address) override;
  bool end_block(uint64_t address) override;
  bool end_function() override;
  bool lineno(const char *filename, uint64_t line, uint64_t address) override;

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
  bool define_named_type(const char *name, std::optional<unsigned> index, unsigned size,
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

void ieee_writer::number(uint64_t value) {
  if (value <= 127) {
    byte(static_cast<uint8_t>(value));
    return;
  }
  int length = 0;
  for (uint64_t v = value; v != 0; v >>= 8) ++length;
  byte(static_cast<uint8_t>(0x80 + length));
  for (int i = length - 1; i >= 0; --i) byte(static_cast<uint8_t>(value >> (8 * i)));
}

bool ieee_writer::id(std::string_view name) {
  const size_t length = name.size();
  if (length < 128) {
    byte(static_cast<uint8_t>(length));
  } else if (length < 256) {
    byte(0xde);
    byte(static_cast<uint8_t>(length));
  } else if (length <= 65535) {
    byte(0xdf);
    byte(static_cast<uint8_t>(length >> 8));
    byte(static_cast<uint8_t>(length));
  } else {
    std::fprintf(stderr, _("IEEE string length overflow: %u\n"), static_cast<unsigned>(length));
    return false;
  }
  current_->insert(current_->end(), name.begin(), name.end());
  return true;
}

void ieee_writer::use_types_list(bool local) {
  if (local) {
    current_ = &types_;
    if (types_.empty()) {
      byte(bb_record);
      byte(1);
      number(0);
      id(modname_);
    }
  } else {
    current_ = &global_types_;
    if (global_types_.empty()) {
      byte(bb_record);
      byte(2);
      number(0);
      id("");
    }
  }
}

std::optional<written_type> ieee_writer::pop_used() {
  if (stack_.empty()) return std::nullopt;
  written_type top = std::move(stack_.back());
  stack_.pop_back();
  if (top.function_definition) {
    byte_list *saved = current_;
    use_types_list(top.local);
    current_->insert(current_->end(), top.function_definition->begin(),
                     top.function_definition->end());
    top.function_definition.reset();
    current_ = saved;
  }
  return top;
}

std::optional<written_type> ieee_writer::pop_unused() {
  if (stack_.empty()) return std::nullopt;
  written_type top = std::move(stack_.back());
  stack_.pop_back();
  return top;
}

bool ieee_writer::define_named_type(const char *name, std::optional<unsigned> index,
                                    unsigned size, bool is_unsigned, bool local,
                                    byte_list *list) {
  const unsigned type = index ? *index : type_index_++;
  const unsigned name_index = name_index_++;
  if (list != nullptr) {
    current_ = list;
  } else {
    use_types_list(local);
  }
  push(type, size, is_unsigned, local);
  if (name != nullptr) stack_.back().name = name;
  byte(nn_record);
  number(name_index);
  if (!id(name != nullptr ? name : "")) return false;
  byte(ty_record);
  number(type);
  byte(ty_code);
  number(name_index);
  return true;
}

bool ieee_writer::start_compilation_unit(const char *filename) {
  if (in_unit_ && !finish_unit()) return false;
  in_unit_ = true;
  filename_ = filename != nullptr ? filename : "";
  modname_ = module_name(filename);
  types_.clear();
  vars_.clear();
  cxx_.clear();
  linenos_.clear();
  ranges_.clear();
  current_ = &types_;
  byte(bb_record);
  byte(1);
  number(0);
  id(modname_);
  ++name_index_;
  current_ = &vars_;
  byte(bb_record);
  byte(3);
  number(0);
  return id(modname_);
}

bool ieee_writer::int_type(unsigned size, bool is_unsigned) {
  unsigned index;
  switch (size) {
  case 1: index = 2; break;
  case 2: index = 4; break;
  case 4: index = 6; break;
  case 8: index = 8; break;
  default:
    std::fprintf(stderr, _("IEEE unsupported integer type size %u\n"), size);
    return false;
  }
  if (is_unsigned) ++index;
  return push(index, size, is_unsigned);
}

bool ieee_writer::float_type(unsigned size) {
  unsigned index;
  switch (size) {
  case 4: index = 10; break;
  case 8: index = 11; break;
  case 12: index = 12; break;
  case 16: index = 13; break;
  default: std::fprintf(stderr, _("IEEE unsupported float type size %u\n"), size); return false;
  }
  return push(index, size);
}

bool ieee_writer::complex_type(unsigned size) {
  unsigned *known;
  char code;
  switch (size) {
  case 4:
    known = &complex_float_;
    code = 'c';
    break;
  case 8:
  case 12:
  case 16:
    known = &complex_double_;
    code = 'd';
    break;
  default:
    std::fprintf(stderr, _("IEEE unsupported complex type size %u\n"), size);
    return false;
  }
  if (*known != 0) return push(*known, size * 2);
  if (!define_named_type(nullptr, std::nullopt, size * 2, false, false, nullptr)) return false;
  number(static_cast<uint8_t>(code));
  id("");
  *known = stack_.back().index;
  return true;
}

bool ieee_writer::enum_type(const char *tag, const char **names, const int64_t *values) {
  auto same_tag = [&](const enum_definition &e) {
    return (e.tag == nullptr) == (tag == nullptr) &&
           (tag == nullptr || std::string_view(e.tag) == tag);
  };
  auto same_members = [&](const enum_definition &e) {
    if ((e.names == nullptr) != (names == nullptr)) return false;
    if (names == nullptr) return true;
    size_t i = 0;
    for (; names[i] != nullptr && e.names[i] != nullptr; ++i) {
      if (std::string_view(names[i]) != e.names[i] || values[i] != e.values[i]) return false;
    }
    return names[i] == nullptr && e.names[i] == nullptr;
  };
  bool local = false;
  std::optional<unsigned> index;
  enum_definition *referred = nullptr;
  for (auto e = enums_.rbegin(); e != enums_.rend(); ++e) {
    if (!same_tag(*e)) continue;
    if (!e->defined) {
      referred = &*e;
      index = e->index;
      break;
    }
    if (same_members(*e)) return push(e->index, 4, true);
    local = true;  // Another enumeration of the same tag.
  }
  bool simple = true;
  for (size_t i = 0; names != nullptr && names[i] != nullptr; ++i) {
    if (values[i] != static_cast<int64_t>(i)) simple = false;
  }
  if (!define_named_type(tag, index, 4, true, local, nullptr)) return false;
  number(static_cast<uint8_t>(simple ? 'E' : 'N'));
  if (simple) number(4);
  for (size_t i = 0; names != nullptr && names[i] != nullptr; ++i) {
    if (!id(names[i])) return false;
    if (!simple) number(static_cast<uint64_t>(values[i]));
  }
  if (referred != nullptr) {
    referred->names = names;
    referred->values = values;
    referred->defined = true;
  } else if (!local) {
    enums_.push_back({stack_.back().index, tag, names, values, true});
  }
  return true;
}

bool ieee_writer::pointer_type() {
  std::optional<written_type> target = pop_used();
  if (!target) return false;
  if (target->index < builtin_pointer_offset) {
    return push(target->index + builtin_pointer_offset, 4, true);
  }
  if (!target->local) {
    if (unsigned known = modified(target->index).pointer; known != 0) return push(known, 4, true);
  }
  if (!define_named_type(nullptr, std::nullopt, 4, true, target->local, nullptr)) return false;
  number('P');
  number(target->index);
  if (!target->local) modified(target->index).pointer = stack_.back().index;
  return true;
}

bool ieee_writer::function_type(int argcount, bool varargs) {
  bool local = false;
  std::vector<unsigned> args;
  if (argcount > 0) {
    args.resize(static_cast<size_t>(argcount));
    for (int i = argcount - 1; i >= 0; --i) {
      std::optional<written_type> arg = pop_used();
      if (!arg) return false;
      local |= arg->local;
      args[static_cast<size_t>(i)] = arg->index;
    }
  }
  std::optional<written_type> result = pop_used();
  if (!result) return false;
  local |= result->local;
  if (argcount < 0 && !local) {
    if (unsigned known = modified(result->index).no_arguments; known != 0) return push(known, 0);
  }
  // The definition is written aside, and goes out only if the type is used.
  byte_list *saved = current_;
  byte_list definition;
  if (!define_named_type(nullptr, std::nullopt, 0, false, local, &definition)) return false;
  number('x');
  number(0x41);
  number(0);
  number(0);
  number(result->index);
  if (argcount < 0) {
    number(~uint64_t{0});
  } else {
    number(static_cast<uint64_t>(argcount) + (varargs ? 1 : 0));
  }
  for (unsigned arg : args) number(arg);
  if (varargs) number(builtin_pointer_offset + builtin_void);
  number(0);
  stack_.back().function_definition = std::move(definition);
  current_ = saved;
  if (argcount < 0 && !local) modified(result->index).no_arguments = stack_.back().index;
  return true;
}

bool ieee_writer::method_type(bool has_domain, int argcount, bool varargs) {
  if (has_domain && !pop_unused()) return false;
  return function_type(argcount, varargs);
}

bool ieee_writer::reference_type() {
  if (!pointer_type()) return false;
  stack_.back().reference = true;
  return true;
}

bool ieee_writer::range_type(int64_t lower, int64_t upper) {
  std::optional<written_type> element = pop_used();
  if (!element) return false;
  if (!define_named_type(nullptr, std::nullopt, element->size, element->is_unsigned,
                         element->local, nullptr)) {
    return false;
  }
  number('R');
  number(static_cast<uint64_t>(lower));
  number(static_cast<uint64_t>(upper));
  number(element->is_unsigned ? 0 : 1);
  number(element->size);
  return true;
}

bool ieee_writer::array_type(int64_t lower, int64_t upper, bool) {
  if (!pop_unused()) return false;  // The index range.
  std::optional<written_type> element = pop_used();
  if (!element) return false;
  unsigned size = element->size;
  if (lower < upper) size *= static_cast<unsigned>(upper - lower + 1);
  if (!element->local) {
    for (const modified_type::array &known : modified(element->index).arrays) {
      if (known.lower == lower && known.upper == upper) return push(known.index, size);
    }
  }
  if (!define_named_type(nullptr, std::nullopt, size, false, element->local, nullptr)) {
    return false;
  }
  if (lower == 0) {
    number('Z');
    number(element->index);
    number(static_cast<uint64_t>(upper + 1));
  } else {
    number('C');
    number(element->index);
    number(static_cast<uint64_t>(lower));
    number(static_cast<uint64_t>(upper + 1));
  }
  if (!element->local) {
    modified(element->index).arrays.push_back({stack_.back().index, lower, upper});
  }
  return true;
}

bool ieee_writer::set_type(bool) {
  std::optional<written_type> element = pop_used();
  if (!element) return false;
  if (!define_named_type(nullptr, std::nullopt, 0, false, element->local, nullptr)) return false;
  number('s');
  number(4);
  number(element->index);
  return true;
}

bool ieee_writer::offset_type() {
  if (!pop_unused() || !pop_unused()) return false;
  return push(builtin_double, 8);
}

bool ieee_writer::qualified_type(unsigned qualifier) {
  std::optional<written_type> target = pop_used();
  if (!target) return false;
  if (!target->local) {
    const modified_type &m = modified(target->index);
    const unsigned known = qualifier == 1 ? m.const_qualified : m.volatile_qualified;
    if (known != 0) return push(known, target->size, target->is_unsigned);
  }
  if (!define_named_type(nullptr, std::nullopt, target->size, target->is_unsigned, target->local,
                         nullptr)) {
    return false;
  }
  number('n');
  number(qualifier);
  number(target->index);
  if (!target->local) {
    modified_type &m = modified(target->index);
    (qualifier == 1 ? m.const_qualified : m.volatile_qualified) = stack_.back().index;
  }
  return true;
}

bool ieee_writer::start_struct_type(const char *tag, unsigned id, bool is_struct,
                                    unsigned size) {
  const std::string name = tag != nullptr ? std::string(tag) : anonymous(id);
  std::vector<named_definition> &definitions = tags_[name];
  named_definition *same = nullptr;
  bool local = false;
  for (named_definition &d : definitions) {
    if (d.id == id) {
      same = &d;
    } else if (!d.type.local) {
      local = true;
    }
  }
  bool ignore = false;
  std::optional<unsigned> index;
  if (same != nullptr) {
    index = same->type.index;
    if (!same->to_define && !same->type.local) ignore = true;
    local = same->to_define ? local : same->type.local;
  }
  byte_list *saved = current_;
  byte_list definition;
  if (!define_named_type(tag, index, size, true, local, &definition)) return false;
  number(static_cast<uint8_t>(is_struct ? 'S' : 'U'));
  number(size);
  current_ = saved;
  written_type &top = stack_.back();
  top.name = name;
  top.ignore = ignore;
  top.struct_definition = std::move(definition);
  written_type saved_type = top;
  saved_type.struct_definition.reset();
  if (same != nullptr) {
    same->type = saved_type;
    same->to_define.reset();
  } else {
    definitions.push_back({id, saved_type, std::nullopt});
  }
  return true;
}

namespace {

uint64_t visibility_flags(debug_visibility visibility) {
  switch (visibility) {
  case DEBUG_VISIBILITY_PRIVATE: return 1;
  case DEBUG_VISIBILITY_PROTECTED: return 2;
  default: return 0;
  }
}

}  // namespace

bool ieee_writer::reference_record(byte_list &into, unsigned kind, const char *class_name,
                                   const char *name) {
  byte_list *saved = current_;
  current_ = &into;
  const unsigned index = nn("");
  atn(index, 0, atn_misc);
  number(cxx_misc);
  number(class_name != nullptr ? 4 : 3);
  asn(index, 'R');
  asn(index, kind);
  bool ok = class_name == nullptr || atn65(index, class_name);
  ok = ok && atn65(index, name);
  current_ = saved;
  return ok;
}

bool ieee_writer::struct_field(const char *name, uint64_t bitpos, uint64_t bitsize,
                               debug_visibility visibility) {
  if (stack_.size() < 2 || !stack_[stack_.size() - 2].struct_definition) return false;
  if (stack_[stack_.size() - 2].ignore) return pop_unused().has_value();
  std::optional<written_type> field = pop_used();
  written_type &owner = stack_.back();
  if (field->local) owner.local = true;
  if (class_definition *cls = owner.class_record.get()) {
    byte_list *saved = current_;
    current_ = &cls->misc;
    asn(cls->misc_index, 'd');
    asn(cls->misc_index, visibility_flags(visibility));
    bool ok = atn65(cls->misc_index, name) && atn65(cls->misc_index, name);
    current_ = saved;
    if (!ok) return false;
    cls->misc_count += 4;
    if (field->reference && !reference_record(cls->references, 3, owner.name.c_str(), name)) {
      return false;
    }
  }
  unsigned index = field->index;
  uint64_t offset;
  if (field->size == 0 || bitsize == 0 || bitsize == uint64_t{field->size} * 8) {
    offset = bitpos / 8;
  } else {
    byte_list *saved = current_;
    if (!define_named_type(nullptr, std::nullopt, 0, field->is_unsigned, field->local,
                           nullptr)) {
      return false;
    }
    number('g');
    number(field->is_unsigned ? 0 : 1);
    number(bitsize);
    number(field->index);
    index = pop_used()->index;
    current_ = saved;
    offset = bitpos;
  }
  written_type &struct_entry = stack_.back();
  byte_list *saved = current_;
  current_ = &*struct_entry.struct_definition;
  bool ok = id(name);
  number(index);
  number(offset);
  current_ = saved;
  return ok;
}

bool ieee_writer::end_struct(bool is_class) {
  if (stack_.empty() || !stack_.back().struct_definition) return false;
  written_type &top = stack_.back();
  if (!top.ignore) {
    if (is_class && top.class_record) {
      class_definition &cls = *top.class_record;
      byte_list *saved = current_;
      if (!cls.vtable_holder.empty() || cls.owns_vtable) {
        current_ = &cls.misc;
        asn(cls.misc_index, 'z');
        atn65(cls.misc_index, "");
        asn(cls.misc_index, cls.highest_voffset);
        if (!atn65(cls.misc_index, cls.owns_vtable ? "" : cls.vtable_holder)) return false;
        asn(cls.misc_index, 0);
        cls.misc_count += 5;
      }
      current_ = &cxx_;
      byte(nn_record);
      number(cls.misc_index);
      id("");
      atn(cls.misc_index, 0, atn_misc);
      number(cxx_misc);
      number(cls.misc_count);
      cxx_.insert(cxx_.end(), cls.misc.begin(), cls.misc.end());
      cxx_.insert(cxx_.end(), cls.references.begin(), cls.references.end());
      current_ = saved;
    }
    byte_list *saved = current_;
    use_types_list(top.local);
    current_->insert(current_->end(), top.struct_definition->begin(),
                     top.struct_definition->end());
    current_ = saved;
  }
  top.struct_definition.reset();
  top.class_record.reset();
  return true;
}

bool ieee_writer::end_struct_type() { return end_struct(false); }

bool ieee_writer::start_class_type(const char *tag, unsigned id, bool is_struct, unsigned size,
                                   bool has_vptr, bool owns_vptr) {
  const std::string name = tag != nullptr ? std::string(tag) : anonymous(id);
  std::string holder;
  if (has_vptr && !owns_vptr) {
    std::optional<written_type> vclass = pop_unused();
    if (!vclass || vclass->name.empty()) return false;
    holder = vclass->name;
  }
  if (!start_struct_type(name.c_str(), id, is_struct, size)) return false;
  auto cls = std::make_shared<class_definition>();
  cls->misc_index = name_index_++;
  cls->vtable_holder = holder;
  cls->owns_vtable = owns_vptr;
  byte_list *saved = current_;
  current_ = &cls->misc;
  asn(cls->misc_index, 'T');
  asn(cls->misc_index, is_struct ? 'o' : 'u');
  const bool ok = atn65(cls->misc_index, name);
  current_ = saved;
  cls->misc_count = 3;
  stack_.back().class_record = std::move(cls);
  return ok;
}

bool ieee_writer::class_static_member(const char *name, const char *physname,
                                      debug_visibility visibility) {
  if (!pop_unused()) return false;
  class_definition *cls = open_class();
  if (cls == nullptr) return false;
  byte_list *saved = current_;
  current_ = &cls->misc;
  asn(cls->misc_index, 'd');
  asn(cls->misc_index, visibility_flags(visibility) | 4);
  const bool ok = atn65(cls->misc_index, name) && atn65(cls->misc_index, physname);
  current_ = saved;
  cls->misc_count += 4;
  return ok;
}

bool ieee_writer::class_baseclass(uint64_t bitpos, bool is_virtual, debug_visibility visibility) {
  if (stack_.size() < 2 || stack_.back().name.empty()) return false;
  std::optional<written_type> base = pop_used();
  class_definition *cls = open_class();
  written_type &owner = stack_.back();
  if (cls == nullptr || !owner.struct_definition) return false;
  const std::string field = (is_virtual ? "_vb$" : "_b$") + base->name;
  byte_list *saved = current_;
  if (!is_virtual) {
    current_ = &*owner.struct_definition;
    id(field);
    number(base->index);
    number(bitpos / 8);
  }
  current_ = &cls->misc;
  asn(cls->misc_index, 'b');
  asn(cls->misc_index, (is_virtual ? 2 : 0) | (visibility == DEBUG_VISIBILITY_PRIVATE ? 1 : 0));
  bool ok = atn65(cls->misc_index, base->name);
  asn(cls->misc_index, 0);
  ok = ok && atn65(cls->misc_index, field);
  current_ = saved;
  cls->misc_count += 5;
  return ok;
}

bool ieee_writer::class_start_method(const char *name) {
  class_definition *cls = open_class();
  if (cls == nullptr || cls->method != nullptr) return false;
  cls->method = name;
  return true;
}

bool ieee_writer::class_end_method() {
  class_definition *cls = open_class();
  if (cls == nullptr || cls->method == nullptr) return false;
  cls->method = nullptr;
  return true;
}

bool ieee_writer::class_method_variant(const char *physname, debug_visibility visibility,
                                       bool constp, bool volatilep, uint64_t voffset,
                                       bool has_context) {
  if (!pop_unused()) return false;
  if (has_context && !pop_unused()) return false;
  class_definition *cls = open_class();
  if (cls == nullptr || cls->method == nullptr) return false;
  const bool is_virtual = has_context || voffset > 0;
  byte_list *saved = current_;
  current_ = &cls->misc;
  asn(cls->misc_index, is_virtual ? 'v' : 'm');
  asn(cls->misc_index, visibility_flags(visibility) | (constp ? 0x20 : 0) | (volatilep ? 0x40 : 0));
  bool ok = atn65(cls->misc_index, cls->method) && atn65(cls->misc_index, physname);
  if (is_virtual) {
    asn(cls->misc_index, voffset);
    cls->highest_voffset = std::max(cls->highest_voffset, voffset);
    ++cls->misc_count;
  }
  asn(cls->misc_index, 0);
  current_ = saved;
  cls->misc_count += 5;
  return ok;
}

bool ieee_writer::class_static_method_variant(const char *physname, debug_visibility visibility,
                                              bool constp, bool volatilep) {
  if (!pop_unused()) return false;
  class_definition *cls = open_class();
  if (cls == nullptr || cls->method == nullptr) return false;
  byte_list *saved = current_;
  current_ = &cls->misc;
  asn(cls->misc_index, 'm');
  asn(cls->misc_index,
      visibility_flags(visibility) | 4 | (constp ? 0x20 : 0) | (volatilep ? 0x40 : 0));
  const bool ok = atn65(cls->misc_index, cls->method) && atn65(cls->misc_index, physname);
  asn(cls->misc_index, 0);
  current_ = saved;
  cls->misc_count += 5;
  return ok;
}

bool ieee_writer::typedef_type(const char *name) {
  auto found = typedefs_.find(name);
  if (found == typedefs_.end() || found->second.empty()) return false;
  stack_.push_back(found->second.back().type);
  return true;
}

bool ieee_writer::tag_type(const char *name, unsigned id, debug_type_kind kind) {
  if (kind == DEBUG_KIND_ENUM) {
    for (auto e = enums_.rbegin(); e != enums_.rend(); ++e) {
      if (name != nullptr && e->tag != nullptr && std::string_view(e->tag) == name) {
        return push(e->index, 4, true);
      }
    }
    const unsigned index = type_index_++;
    enums_.push_back({index, name, nullptr, nullptr, false});
    return push(index, 4, true);
  }
  const std::string tag = name != nullptr ? std::string(name) : anonymous(id);
  std::vector<named_definition> &definitions = tags_[tag];
  for (const named_definition &d : definitions) {
    if (d.id == id) {
      stack_.push_back(d.type);
      return true;
    }
  }
  written_type type{.index = type_index_++, .name = tag};
  definitions.push_back({id, type, kind});
  stack_.push_back(type);
  return true;
}

bool ieee_writer::typdef(const char *name) {
  if (stack_.empty()) return false;
  const written_type &top = stack_.back();
  std::vector<named_definition> &definitions = typedefs_[name];
  if (std::optional<unsigned> builtin = standard_builtin(top.index, name)) {
    written_type recorded = top;
    recorded.index = *builtin;
    recorded.function_definition.reset();
    definitions.push_back({top.index, recorded, std::nullopt});
    return pop_used().has_value();
  }
  for (const named_definition &d : definitions) {
    if (!d.type.local && d.id == top.index) return pop_used().has_value();
  }
  const bool local = top.local || !definitions.empty();
  std::optional<written_type> type = pop_used();
  if (!define_named_type(name, std::nullopt, type->size, type->is_unsigned, local, nullptr)) {
    return false;
  }
  number('T');
  number(type->index);
  written_type recorded = stack_.back();
  definitions.push_back({type->index, recorded, std::nullopt});
  return pop_unused().has_value();
}

bool ieee_writer::variable(const char *name, debug_var_kind kind, uint64_t value) {
  std::optional<written_type> type = pop_used();
  if (!type || vars_.empty()) return false;
  current_ = &vars_;
  const unsigned index = nn(name);
  atn_header(index, type->index);
  bool in_cxx = false;
  unsigned reference_kind = 2;
  switch (kind) {
  case DEBUG_GLOBAL:
  case DEBUG_STATIC:
  case DEBUG_LOCAL_STATIC:
    number(kind == DEBUG_GLOBAL ? atn_global : atn_static);
    asn(index, value);
    add_range(ranges_, value, value + type->size);
    in_cxx = kind != DEBUG_LOCAL_STATIC;
    reference_kind = kind == DEBUG_GLOBAL ? 0 : 1;
    break;
  case DEBUG_LOCAL:
    number(atn_local);
    number(value);
    break;
  case DEBUG_REGISTER: {
    uint64_t reg = value;
    if (output_ != nullptr && quv_get_arch(output_) == quv_arch_m68k && reg >= 18) reg -= 2;
    if (output_ != nullptr && quv_get_arch(output_) == quv_arch_i960) ++reg;
    number(atn_register);
    number(reg);
    break;
  }
  default: return false;
  }
  if (type->reference) return reference_record(in_cxx ? cxx_ : vars_, reference_kind, nullptr, name);
  return true;
}

bool ieee_writer::start_function(const char *name, bool global) {
  std::optional<written_type> result = pop_used();
  if (!result || vars_.empty()) return false;
  function_type_.clear();
  if (!define_named_type(name, std::nullopt, 0, false, true, &function_type_)) return false;
  number('x');
  number(0x40);
  number(0);
  number(0);
  number(result->index);
  const unsigned function_index = pop_unused()->index;
  if (result->reference && !reference_record(cxx_, global ? 0 : 1, nullptr, name)) return false;
  block_depth_ = 1;
  function_name_ = name;
  function_args_.clear();
  function_arg_count_ = 0;
  pending_parameters_.clear();
  current_ = &vars_;
  byte(bb_record);
  byte(global ? 4 : 6);
  number(0);
  if (!id(name)) return false;
  number(0);
  number(function_index);
  return true;
}

bool ieee_writer::function_parameter(const char *name, debug_parm_kind kind, uint64_t value) {
  if (block_depth_ != 1) return false;
  std::optional<written_type> type = pop_used();
  if (!type) return false;
  pending_parameters_.push_back({name, type->index, type->reference, kind, value});
  current_ = &function_args_;
  number(type->index);
  ++function_arg_count_;
  return true;
}

bool ieee_writer::start_block(uint64_t address) {
  current_ = &vars_;
  if (block_depth_ == 1) {
    number(address);
    std::vector<unsigned> references;
    unsigned position = 0;
    for (const pending_parameter &p : pending_parameters_) {
      ++position;
      push(p.index, 0);
      stack_.back().reference = p.reference;
      if (p.reference) references.push_back(position);
      const bool in_register = p.kind == DEBUG_PARM_REG || p.kind == DEBUG_PARM_REF_REG;
      if (!variable(p.name, in_register ? DEBUG_REGISTER : DEBUG_LOCAL, p.value)) return false;
    }
    pending_parameters_.clear();
    if (!references.empty()) {
      current_ = &vars_;
      const unsigned index = nn("");
      atn(index, 0, atn_misc);
      number(cxx_misc);
      number(references.size() + 3);
      asn(index, 'B');
      if (!atn65(index, function_name_)) return false;
      asn(index, 0);
      for (unsigned reference : references) asn(index, reference);
    }
  } else {
    byte(bb_record);
    byte(6);
    number(0);
    id("");
    number(0);
    number(0);
    number(address);
  }
  pending_ranges_.push_back(address);
  ++block_depth_;
  return true;
}

bool ieee_writer::end_block(uint64_t address) {
  if (pending_ranges_.empty()) return false;
  current_ = &vars_;
  byte(be_record);
  number(address - 1);
  add_range(ranges_, pending_ranges_.back(), address);
  pending_ranges_.pop_back();
  --block_depth_;
  high_address_ = std::max(high_address_, address);
  return true;
}

bool ieee_writer::end_function() {
  if (block_depth_ != 1) return false;
  block_depth_ = 0;
  current_ = &function_type_;
  number(function_arg_count_);
  function_type_.insert(function_type_.end(), function_args_.begin(), function_args_.end());
  number(0);
  byte_list definition = std::move(function_type_);
  function_type_.clear();
  use_types_list(true);
  current_->insert(current_->end(), definition.begin(), definition.end());
  return true;
}

bool ieee_writer::write_pending_line() {
  if (!pending_line_) return true;
  const pending_line line = *pending_line_;
  pending_line_.reset();
  current_ = &linenos_;
  if (linenos_.empty()) {
    byte(bb_record);
    byte(5);
    number(0);
    if (!id(filename_)) return false;
    line_file_ = filename_;
    line_name_index_ = nn("");
  }
  if (line_file_ != line.filename) {
    if (line_file_ != filename_) byte(be_record);
    if (filename_ != line.filename) {
      byte(bb_record);
      byte(5);
      number(0);
      if (!id(line.filename)) return false;
    }
    line_file_ = line.filename;
    line_name_index_ = nn("");
  }
  atn(line_name_index_, 0, atn_line);
  number(line.line);
  number(0);
  asn(line_name_index_, line.address);
  return true;
}

bool ieee_writer::lineno(const char *filename, uint64_t line, uint64_t address) {
  if (!in_unit_) return false;
  if (pending_line_ && pending_line_->address != address && !write_pending_line()) return false;
  pending_line_ = pending_line{filename, line, address};
  return true;
}

void ieee_writer::write_section_blocks(const address_range &range, const quv_section *section) {
  byte(bb_record);
  byte(11);
  number(0);
  id("");
  number((section->flags & SEC_CODE) != 0 ? 1 : (section->flags & SEC_READONLY) != 0 ? 3 : 2);
  number(static_cast<uint64_t>(section->index) + 1);
  number(range.low);
  byte(be_record);
  number(range.high - range.low);
}

bool ieee_writer::finish_unit() {
  current_ = &types_;
  if (!types_.empty()) byte(be_record);
  if (!cxx_.empty()) {
    if (vars_.empty()) return false;
    current_ = &vars_;
    byte(bb_record);
    byte(6);
    number(0);
    id("__XRYCPP");
    number(0);
    number(0);
    number(high_address_ - 1);
    vars_.insert(vars_.end(), cxx_.begin(), cxx_.end());
    byte(be_record);
    number(high_address_ - 1);
  }
  current_ = &vars_;
  if (!vars_.empty()) byte(be_record);
  if (!write_pending_line()) return false;
  current_ = &linenos_;
  if (!linenos_.empty()) {
    byte(be_record);
    if (line_file_ != filename_) byte(be_record);
  }
  data_.insert(data_.end(), types_.begin(), types_.end());
  data_.insert(data_.end(), vars_.begin(), vars_.end());
  data_.insert(data_.end(), linenos_.begin(), linenos_.end());

  current_ = &data_;
  byte(bb_record);
  byte(10);
  number(0);
  id(modname_);
  id("");
  number(0);
  id(translator);
  std::vector<quv_section *> sections;
  if (output_ != nullptr) {
    for (quv_section *section : quv_sections(output_)) sections.push_back(section);
  }
  for (size_t i = 0; i < ranges_.size(); ++i) {
    address_range range = ranges_[i];
    const quv_section *home = nullptr;
    for (const quv_section *section : sections) {
      if (section->vma <= range.low && range.high <= section->vma + section->size) {
        home = section;
        break;
      }
    }
    if (home == nullptr) continue;
    const uint64_t section_end = home->vma + home->size;
    while (i + 1 < ranges_.size() && ranges_[i + 1].low < range.high + 4096 &&
           ranges_[i + 1].high <= section_end) {
      range.high = std::max(range.high, ranges_[++i].high);
    }
    write_section_blocks(range, home);
    add_range(global_ranges_, range.low, range.high);
  }
  byte(be_record);
  in_unit_ = false;
  return true;
}

bool ieee_writer::finish() {
  if (in_unit_ && !finish_unit()) return false;
  for (auto &[name, definitions] : tags_) {
    for (const named_definition &d : definitions) {
      if (!d.to_define) continue;
      use_types_list(false);
      const unsigned index = nn(name);
      byte(ty_record);
      number(d.type.index);
      byte(ty_code);
      number(index);
      const debug_type_kind kind = *d.to_define;
      number(kind == DEBUG_KIND_UNION || kind == DEBUG_KIND_UNION_CLASS ? 'U' : 'S');
      number(0);
    }
  }
  for (const enum_definition &e : enums_) {
    if (e.defined) continue;
    use_types_list(false);
    const unsigned index = nn(e.tag != nullptr ? e.tag : "");
    byte(ty_record);
    number(e.index);
    byte(ty_code);
    number(index);
    number('E');
    number(0);
  }
  if (!global_types_.empty()) {
    current_ = &global_types_;
    const unsigned index = nn("");
    byte(ty_record);
    number(type_index_);
    byte(ty_code);
    number(index);
    number('P');
    number(builtin_pointer_offset + builtin_void);
    byte(be_record);
    data_.insert(data_.begin(), global_types_.begin(), global_types_.end());
  }
  if (output_ != nullptr) {
    byte_list uncovered;
    current_ = &uncovered;
    for (quv_section *section : quv_sections(output_)) {
      uint64_t start = section->vma;
      const uint64_t end = section->vma + section->size;
      for (const address_range &range : global_ranges_) {
        if (range.high <= start) continue;
        if (range.low >= end) break;
        if (range.low > start && range.low - start > 256) {
          write_section_blocks({start, range.low}, section);
        }
        start = std::max(start, range.high);
      }
      if (start < end) write_section_blocks({start, end}, section);
    }
    if (!uncovered.empty()) {
      current_ = &data_;
      byte(bb_record);
      byte(10);
      number(0);
      id(module_name(output_->filename));
      id("");
      number(0);
      id(translator);
      data_.insert(data_.end(), uncovered.begin(), uncovered.end());
      byte(be_record);
    }
  }
  if (data_.empty()) return true;
  auto failed = [&](const char *operation) {
    std::fprintf(stderr, "%s: %s: %s\n", output_->filename, operation,
                 quv_errmsg(quv_get_error()));
    return false;
  };
  quv_section *debug =
      quv_make_section_with_flags(output_, ".debug", SEC_HAS_CONTENTS | SEC_DEBUGGING);
  if (debug == nullptr) return failed("quv_make_section");
  if (!quv_set_section_size(output_, debug, data_.size())) return failed("quv_set_section_size");
  if (!quv_set_section_contents(output_, debug, data_, 0)) {
    return failed("quv_set_section_contents");
  }
  return true;
}

}  // namespace

bool write_ieee_debugging_info(quv *output, debug_handle &model) {
  ieee_writer writer(output);
  return debug_write(model, writer) && writer.finish();
}
