// IEEE-695 debugging records: the elements, the record loop, blocks, names and types.

#include "tandriks/debug_info/ieee_reader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "pallum/intl.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "tandriks/debug_info/ieee_reading.h"

namespace {

constexpr uint8_t ieee_comma = 0x90;
constexpr uint8_t ieee_section_address = 0xd2;
constexpr uint8_t ieee_plus = 0xa5;
constexpr uint8_t ieee_minus = 0xa6;
// Bytes from here up begin a record, so they end an expression and are left for the next reader.
constexpr uint8_t ieee_first_record = 0xe0;
constexpr size_t ieee_expression_depth = 10;
// As a parameter count this means that nothing is known about the parameters, which ty_procedure
// passes on as a null list.
constexpr uint64_t all_ones = ~uint64_t{0};

struct builtin_row {
  const char *name;
  debug_type_kind kind;
  unsigned size;
  bool is_unsigned;
};

// The position is the built-in type number, so rows can't be moved: the code asks for 1 as void,
// 16 as int and 19 as char by number. Row 0 has no name and yields a plain void without a typedef.
constexpr builtin_row builtin_rows[] = {
    {nullptr, DEBUG_KIND_VOID, 0, false},
    {"void", DEBUG_KIND_VOID, 0, false},
    {"signed char", DEBUG_KIND_INT, 1, false},
    {"unsigned char", DEBUG_KIND_INT, 1, true},
    {"signed short int", DEBUG_KIND_INT, 2, false},
    {"unsigned short int", DEBUG_KIND_INT, 2, true},
    {"signed long", DEBUG_KIND_INT, 4, false},
    {"unsigned long", DEBUG_KIND_INT, 4, true},
    {"signed long long", DEBUG_KIND_INT, 8, false},
    {"unsigned long long", DEBUG_KIND_INT, 8, true},
    {"float", DEBUG_KIND_FLOAT, 4, false},
    {"double", DEBUG_KIND_FLOAT, 8, false},
    {"long double", DEBUG_KIND_FLOAT, 12, false},
    {"long long double", DEBUG_KIND_FLOAT, 16, false},
    {"QUOTED STRING", DEBUG_KIND_ARRAY, 0, false},
    {"instruction address", DEBUG_KIND_INT, 4, true},
    {"int", DEBUG_KIND_INT, 4, false},
    {"unsigned", DEBUG_KIND_INT, 4, true},
    {"unsigned int", DEBUG_KIND_INT, 4, true},
    {"char", DEBUG_KIND_INT, 1, false},
    {"long", DEBUG_KIND_INT, 4, false},
    {"short", DEBUG_KIND_INT, 2, false},
    {"unsigned short", DEBUG_KIND_INT, 2, true},
    {"short int", DEBUG_KIND_INT, 2, false},
    {"signed short", DEBUG_KIND_INT, 2, false},
};
// The first number after the table, singled out to give it a message of its own.
constexpr unsigned builtin_bcd_float = 25;
// Numbers 32 to 63 are pointers to the type 32 lower: 51 is a pointer to 19, which is char.
constexpr unsigned builtin_pointers = 32;

}  // namespace

ieee_reader::ieee_reader(debug_handle &model, quv *file, byte_span bytes)
    : model(model), file(file), bytes_(bytes) {}

// Flushes stdout first so that the message comes after output already written. With a position it
// also prints the byte found there, or 0 when the position is at or past the end.
void ieee_reader::ieee_error(std::optional<size_t> at, const char *message) {
  const char *name = file != nullptr ? file->filename : "";
  std::fflush(stdout);
  if (at) {
    const unsigned byte = *at < bytes_.size() ? bytes_[*at] : 0;
    std::fprintf(stderr, "%s: 0x%lx: %s (0x%x)\n", name, static_cast<unsigned long>(*at), message,
                 byte);
  } else {
    std::fprintf(stderr, "%s: %s\n", name, message);
  }
}

void ieee_reader::ieee_eof() {
  ieee_error(std::nullopt, _("unexpected end of debugging information"));
}

// Copies the text into a string made by the model and returns it with a terminator. Names in the
// reader are views into the record bytes, where no terminator follows, so they go through here
// before they are used as C strings.
const char *ieee_reader::save(std::string_view text) {
  return model.make<std::string>(text)->c_str();
}

// A byte up to 0x7f is the number itself. 0x80 to 0x88 gives the count of bytes that follow, high
// byte first: 82 01 00 reads as 256, and 80 alone as 0. At the end of the input it succeeds with
// present false and leaves value untouched.
bool ieee_reader::ieee_read_optional_number(uint64_t &value, bool &present) {
  present = false;
  if (at_end()) return true;
  const uint8_t b = bytes_[pos_];
  if (b <= 0x7f) {
    value = b;
    ++pos_;
    present = true;
    return true;
  }
  // Not a number, so the byte is left unread and the caller can take it as the start of something
  // else.
  if (b > 0x88) return true;
  const size_t length = b - 0x80;
  // Tested before pos_ moves, so a number that is cut short reads nothing past the end.
  if (bytes_.size() - pos_ - 1 < length) {
    ieee_eof();
    return false;
  }
  ++pos_;
  value = 0;
  for (size_t i = 0; i < length; ++i) value = value << 8 | bytes_[pos_++];
  present = true;
  return true;
}

// For places where a number is required: the end of the input and a byte of another sort, which
// the optional reader lets pass, are errors here.
bool ieee_reader::ieee_read_number(uint64_t &value) {
  if (at_end()) {
    ieee_eof();
    return false;
  }
  bool present;
  if (!ieee_read_optional_number(value, present)) return false;
  if (!present) {
    ieee_error(pos_, _("invalid number"));
    return false;
  }
  return true;
}

// A byte up to 0x7f is the length; 0xde is followed by one length byte and 0xdf by two, high byte
// first, so DF 01 02 means 258 characters. The name is a view into bytes_, not a copy. Unlike the
// optional number reader, this one fails at the end of the input.
bool ieee_reader::ieee_read_optional_id(std::string_view &name, bool &present) {
  present = false;
  if (at_end()) {
    ieee_eof();
    return false;
  }
  const uint8_t b = bytes_[pos_];
  size_t length;
  size_t header;
  if (b <= 0x7f) {
    length = b;
    header = 1;
  } else if (b == 0xde) {
    if (bytes_.size() - pos_ < 2) {
      ieee_eof();
      return false;
    }
    length = bytes_[pos_ + 1];
    header = 2;
  } else if (b == 0xdf) {
    if (bytes_.size() - pos_ < 3) {
      ieee_eof();
      return false;
    }
    length = static_cast<size_t>(bytes_[pos_ + 1]) << 8 | bytes_[pos_ + 2];
    header = 3;
  } else {
    return true;
  }
  // The header bytes are known to be there, so the subtraction can't wrap, and a length that goes
  // past the end is refused before pos_ moves.
  if (bytes_.size() - pos_ - header < length) {
    ieee_eof();
    return false;
  }
  pos_ += header;
  name = text_of(bytes_.subspan(pos_, length));
  pos_ += length;
  present = true;
  return true;
}

bool ieee_reader::ieee_read_id(std::string_view &name) {
  const size_t at = pos_;
  bool present;
  if (!ieee_read_optional_id(name, present)) return false;
  if (!present) {
    ieee_error(at, _("invalid string length"));
    return false;
  }
  return true;
}

// Evaluates a postfix expression on a small stack. With section 1 at 0x1000, the bytes D2 01 04 A5
// push 0x1000, push 4 and add them, giving 0x1004. It ends at a comma, at the first byte of a
// record, or at the end of the input.
bool ieee_reader::ieee_read_expression(uint64_t &value) {
  const size_t start = pos_;
  uint64_t stack[ieee_expression_depth];
  size_t depth = 0;
  auto push = [&](uint64_t v) {
    if (depth == ieee_expression_depth) {
      ieee_error(start, _("expression stack overflow"));
      return false;
    }
    stack[depth++] = v;
    return true;
  };
  while (!at_end()) {
    uint64_t number;
    bool present;
    if (!ieee_read_optional_number(number, present)) return false;
    if (present) {
      if (!push(number)) return false;
      continue;
    }
    const size_t at = pos_;
    const uint8_t c = bytes_[pos_];
    if (c >= ieee_first_record) break;
    ++pos_;
    // A comma ends the expression and is consumed, whereas the first byte of a record, tested just
    // above, is not.
    if (c == ieee_comma) break;
    if (c == ieee_section_address) {
      uint64_t index;
      if (!ieee_read_number(index)) return false;
      quv_section *found = nullptr;
      if (file != nullptr) {
        // The index is matched with target_index, and the first section that has it supplies its
        // vma. Without a file there are no sections to search, so such a reference fails.
        for (quv_section *section : quv_sections(file)) {
          if (static_cast<uint64_t>(section->target_index) == index) {
            found = section;
            break;
          }
        }
      }
      if (found == nullptr) {
        ieee_error(at, _("unknown section"));
        return false;
      }
      if (!push(found->vma)) return false;
    } else if (c == ieee_plus || c == ieee_minus) {
      if (depth < 2) {
        ieee_error(at, _("expression stack underflow"));
        return false;
      }
      // The right operand was pushed last and comes off first; the order matters for minus. Both
      // operations are unsigned and wrap on overflow.
      const uint64_t right = stack[--depth];
      const uint64_t left = stack[--depth];
      stack[depth++] = c == ieee_plus ? left + right : left - right;
    } else {
      ieee_error(at, _("unsupported IEEE expression operator"));
    }
  }
  // Exactly one value must remain. This refuses an empty expression as well as one with operands
  // left over.
  if (depth != 1) {
    ieee_error(start, _("expression stack mismatch"));
    return false;
  }
  value = stack[0];
  return true;
}

// Expects the bytes E2 CE, then an index that is read and dropped, then an expression for the
// value. The C++ records use it to carry their numbers, and a following ASN ends the expression
// because its first byte is 0xe2.
bool ieee_reader::ieee_require_asn(uint64_t &value) {
  const size_t start = pos_;
  if (bytes_.size() - pos_ < 2 || bytes_[pos_] != 0xe2 || bytes_[pos_ + 1] != 0xce) {
    ieee_error(start, _("missing required ASN"));
    return false;
  }
  pos_ += 2;
  uint64_t index;
  return ieee_read_number(index) && ieee_read_expression(value);
}

// Expects the bytes F1 CE, an index that is dropped, type 0 and code 65, then a string. It is how
// the C++ records carry text, and name stays a view into the record bytes.
bool ieee_reader::ieee_require_atn65(std::string_view &name) {
  const size_t start = pos_;
  if (bytes_.size() - pos_ < 2 || bytes_[pos_] != 0xf1 || bytes_[pos_ + 1] != 0xce) {
    ieee_error(start, _("missing required ATN65"));
    return false;
  }
  pos_ += 2;
  uint64_t index, type, code;
  if (!ieee_read_number(index) || !ieee_read_number(type) || !ieee_read_number(code)) return false;
  if (type != 0 || code != 65) {
    ieee_error(start, _("bad ATN65 record"));
    return false;
  }
  return ieee_read_id(name);
}

// Makes sure that types_ has an entry at index, which already has 256 taken off. Growth can move
// the entries, so a reference into types_ must not be held across a call.
bool ieee_reader::ieee_alloc_type(uint64_t index, size_t at) {
  // Every entry is defined by a record of several bytes.
  if (index >= bytes_.size()) {
    ieee_error(at, _("illegal type index"));
    return false;
  }
  if (types_.size() <= index) {
    // Doubles from 4 until the index fits: index 9 in an empty table makes 16 entries. The limit
    // above keeps a huge index from requesting as much memory.
    size_t size = types_.empty() ? 4 : types_.size();
    while (size <= index) size *= 2;
    types_.resize(size);
  }
  return true;
}

// Finds a variable by its index less 32. Without grow, an index past the table gives null and no
// message, so the caller reports it; with grow, the error is reported here. The pointer holds
// until the table next grows.
ieee_var *ieee_reader::variable(uint64_t index, size_t at, bool grow) {
  if (vars_.size() <= index) {
    if (!grow) return nullptr;
    if (index >= bytes_.size()) {
      ieee_error(at, _("illegal variable index"));
      return nullptr;
    }
    size_t size = vars_.empty() ? 4 : vars_.size();
    while (size <= index) size *= 2;
    vars_.resize(size);
  }
  return &vars_[index];
}

// Numbers below 256 are built-in types, and the rest are entries of types_ with 256 taken off, so
// 300 is entry 44.
bool ieee_reader::type_of_index(uint64_t index, debug_type &type, size_t at) {
  if (index < 256) {
    type = ieee_builtin_type(at, static_cast<unsigned>(index));
    return type != nullptr;
  }
  if (!ieee_alloc_type(index - 256, at)) return false;
  ieee_type &entry = types_[index - 256];
  // A type may be used before its TY record. It then gets an empty slot and an indirect type that
  // leads to it, and parse_ty fills the slot when the definition arrives.
  if (entry.type == nullptr) {
    entry.slot = model.make<debug_type>();
    entry.type = debug_make_indirect_type(model, entry.slot, nullptr);
  }
  type = entry.type;
  return true;
}

bool ieee_reader::ieee_read_type_index(debug_type &type) {
  const size_t at = pos_;
  uint64_t index;
  return ieee_read_number(index) && type_of_index(index, type, at);
}

// Makes a built-in type on first use and keeps it in builtins_, so later requests for the number
// return the same object. Failures return null after a message and are not kept.
debug_type ieee_reader::ieee_builtin_type(size_t at, unsigned index) {
  if (index < ieee_builtin_count && builtins_[index] != nullptr) return builtins_[index];
  debug_type type = nullptr;
  if (index >= builtin_pointers && index < builtin_pointers + 32) {
    // The target number is below 32, so the recursion goes one level deep.
    debug_type target = ieee_builtin_type(at, index - builtin_pointers);
    if (target == nullptr) return nullptr;
    type = debug_make_pointer_type(model, target);
  } else if (index == builtin_bcd_float) {
    ieee_error(at, _("BCD float type not supported"));
    return nullptr;
  } else if (index >= std::size(builtin_rows)) {
    ieee_error(at, _("unknown builtin type"));
    return nullptr;
  } else {
    const builtin_row &row = builtin_rows[index];
    switch (row.kind) {
    case DEBUG_KIND_VOID: type = debug_make_void_type(model); break;
    case DEBUG_KIND_FLOAT: type = debug_make_float_type(model, row.size); break;
    case DEBUG_KIND_ARRAY: {
      // The one array row becomes an array of char indexed by int, with bounds 0 and -1 because
      // the record gives no length.
      debug_type element = ieee_builtin_type(at, 19);
      debug_type range = ieee_builtin_type(at, 16);
      type = debug_make_array_type(model, element, range, 0, -1, true);
      break;
    }
    default: type = debug_make_int_type(model, row.size, row.is_unsigned); break;
    }
    if (row.name != nullptr) type = debug_name_type(model, row.name, type);
  }
  if (type != nullptr && index < ieee_builtin_count) builtins_[index] = type;
  return type;
}

// Reads one record after another and hands each to its parser, which must leave pos_ just past the
// record. The first failure stops the loop.
bool ieee_reader::run() {
  while (!at_end()) {
    const size_t start = pos_;
    unsigned code = bytes_[pos_++];
    if (code == 0xf1) {
      if (at_end()) {
        ieee_eof();
        return false;
      }
      // An attribute record has a code of two bytes, joined here so that F1 CE becomes 0xf1ce in
      // the switch.
      code = code << 8 | bytes_[pos_++];
    }
    bool ok;
    // Bytes up to 0x88 begin a number, so one in this place means that the previous record was
    // longer than its parser expected.
    if (code <= 0x88) {
      ieee_error(start, _("unexpected number"));
      return false;
    }
    switch (code) {
    case 0xf8: ok = parse_bb(start); break;
    case 0xf9: ok = parse_be(start); break;
    case 0xf0: ok = parse_nn(start); break;
    case 0xf2: ok = parse_ty(start); break;
    case 0xf1ce: ok = parse_ieee_atn(start); break;
    default: ieee_error(start, _("unexpected record type")); return false;
    }
    if (!ok) return false;
  }
  // Each BB record needs its BE, so input that ends inside a block is damaged.
  if (!blocks_.empty()) {
    ieee_error(std::nullopt, _("blocks left on stack at end"));
    return false;
  }
  return true;
}

// Opens a function, or for kind 6 possibly a nested block. It writes its decision into block,
// because parse_be needs it to make the matching end call.
bool ieee_reader::bb_function(size_t start, std::string_view name, bool global, ieee_block &block) {
  uint64_t stack_space, type_index, address;
  if (!ieee_read_number(stack_space) || !ieee_read_number(type_index) ||
      !ieee_read_expression(address)) {
    return false;
  }
  // An unnamed block of kind 6 is a scope inside a function. Changing its kind makes parse_be call
  // debug_end_block where it would otherwise end a function.
  if (block.kind == 6 && name.empty()) {
    block.kind = ieee_nested_block;
    return debug_start_block(model, address);
  }
  // A block of kind 6 whose name is this string or a leading part of it is not recorded as a
  // function. The skip mark stops parse_be from ending a function that was not started.
  if (block.kind == 6 && std::string_view("__XRYCPP").starts_with(name)) {
    block.skip = true;
    return true;
  }
  debug_type return_type;
  if (type_index < 256) {
    return_type = ieee_builtin_type(start, static_cast<unsigned>(type_index));
    if (return_type == nullptr) return false;
  } else {
    if (!type_of_index(type_index, return_type, start)) return false;
    // Kept so that ieee_read_cxx_defaults can find the parameter slots of this function. With a
    // built-in type the index stays unset, and that reader then reports an error.
    block.function_index = static_cast<unsigned>(type_index - 256);
    // The type number may stand for the whole function type, and then the return type is taken out
    // of it; otherwise it is used as the return type itself.
    if (debug_get_type_kind(model, return_type) == DEBUG_KIND_FUNCTION) {
      return_type = debug_get_return_type(model, return_type);
    }
  }
  return debug_record_function(model, save(name), return_type, global, address);
}

// Reads the kind, size and name that begin each block, then the fields of that kind, and puts the
// block on the stack for parse_be.
bool ieee_reader::parse_bb(size_t start) {
  if (at_end()) {
    ieee_eof();
    return false;
  }
  ieee_block block{.kind = bytes_[pos_++]};
  uint64_t size;
  std::string_view name;
  if (!ieee_read_number(size) || !ieee_read_id(name)) return false;
  uint64_t ignored;
  bool present = true;
  // Reads up to count optional numbers and stops at the first that is absent. present is set again
  // first because an earlier optional field may have left it false, and then nothing would be
  // read.
  auto optional_numbers = [&](int count) {
    present = true;
    for (int i = 0; i < count && present; ++i) {
      if (!ieee_read_optional_number(ignored, present)) return false;
    }
    return true;
  };
  auto start_unit = [&](const char *unit) {
    saw_filename_ = true;
    return debug_set_filename(model, unit);
  };
  switch (block.kind) {
  // A new unit starts without variables but with the types of the global block, if one has been
  // read. The copied entries share their slots with the originals, so filling a slot is seen
  // through both.
  case 1:
    if (!start_unit(save(name))) return false;
    vars_.clear();
    types_ = global_types_.value_or(std::vector<ieee_type>{});
    break;
  case 2:
    if (!start_unit("*global*")) return false;
    break;
  case 3: break;
  case 4:
  case 6:
    if (!bb_function(start, name, block.kind == 4, block)) return false;
    break;
  // A source file block can come before any unit has been named, and its own name is then used for
  // the unit too. The name is saved in the block so that parse_be can return to it after an inner
  // file ends.
  case 5:
    if (!optional_numbers(6)) return false;
    block.filename = save(name);
    if (!saw_filename_ && !start_unit(block.filename)) return false;
    if (!debug_start_source(model, block.filename)) return false;
    break;
  case 10: {
    std::string_view tool, version;
    uint64_t tool_type;
    if (!ieee_read_id(tool) || !ieee_read_number(tool_type) ||
        !ieee_read_optional_id(version, present) || !optional_numbers(6)) {
      return false;
    }
    if (!saw_filename_ && !start_unit(save(name))) return false;
    break;
  }
  case 11: {
    uint64_t section_type, section_index, offset;
    if (!ieee_read_number(section_type) || !ieee_read_number(section_index) ||
        !ieee_read_expression(offset) || !ieee_read_optional_number(ignored, present)) {
      return false;
    }
    break;
  }
  default: ieee_error(start, _("unknown BB type")); return false;
  }
  // The depth limit is tested before the push, so blocks_ holds at most ieee_block_depth entries.
  if (blocks_.size() == ieee_block_depth) {
    ieee_error(std::nullopt, _("stack overflow"));
    return false;
  }
  blocks_.push_back(block);
  return true;
}

bool ieee_reader::parse_be(size_t start) {
  if (blocks_.empty()) {
    ieee_error(start, _("stack underflow"));
    return false;
  }
  // Copied before the pop, since the entry on the stack is gone after it and the cases below still
  // need its kind and skip mark.
  const ieee_block block = blocks_.back();
  blocks_.pop_back();
  uint64_t address;
  switch (block.kind) {
  // Keeps the tables of the global block. Later units begin with these types, and
  // ieee_read_reference falls back on these variables.
  case 2:
    global_vars_ = vars_;
    global_types_ = types_;
    return true;
  case 4:
  case 6:
    if (!ieee_read_expression(address)) return false;
    // The address is read even for a skipped block, to get past it. It names the last byte of the
    // function and the model gets the one after it, so 0x1fff becomes 0x2000.
    return block.skip || debug_end_function(model, address + 1);
  case ieee_nested_block:
    if (!ieee_read_expression(address)) return false;
    return debug_end_block(model, address + 1);
  case 5:
    // The end of an included file returns to the nearest file block that is still open. At the
    // outermost file there is none, and nothing is changed.
    for (auto outer = blocks_.rbegin(); outer != blocks_.rend(); ++outer) {
      if (outer->kind == 5) return debug_start_source(model, outer->filename);
    }
    return true;
  case 11: return ieee_read_expression(address);
  default: return true;
  }
}

// Gives a variable its name, which has to happen before a TY record can refer to it. Indexes start
// at 32, and the table grows as needed.
bool ieee_reader::parse_nn(size_t start) {
  uint64_t index;
  std::string_view name;
  if (!ieee_read_number(index) || !ieee_read_id(name)) return false;
  if (index < 32) {
    ieee_error(start, _("illegal variable index"));
    return false;
  }
  ieee_var *var = variable(index - 32, start, true);
  if (var == nullptr) return false;
  // Just the name is set, so an entry that is named again keeps its type, kind and slot.
  var->name = name;
  return true;
}

// Reads the name, type and offset of each field until no string follows. A null result means that
// an error has been reported, and parse_ty passes the failure on.
debug_type ieee_reader::ty_struct(size_t start, bool is_struct) {
  uint64_t size;
  if (!ieee_read_number(size)) return nullptr;
  std::vector<debug_field> fields;
  for (;;) {
    std::string_view name;
    bool present;
    if (!ieee_read_optional_id(name, present)) return nullptr;
    if (!present) break;
    uint64_t type_index, offset;
    if (!ieee_read_number(type_index) || !ieee_read_number(offset)) return nullptr;
    debug_type type;
    uint64_t bitpos = offset * 8, bitsize = 0;
    if (type_index < 256) {
      type = ieee_builtin_type(start, static_cast<unsigned>(type_index));
      if (type == nullptr) return nullptr;
    } else {
      if (!type_of_index(type_index, type, start)) return nullptr;
      const ieee_type &entry = types_[type_index - 256];
      // For a bit field type, made by a g record, the offset is already in bits; for other types
      // it is in bytes. Offset 4 gives bit 32 for an int but bit 4 for a field three bits wide.
      if (entry.bitsize != 0) {
        bitpos = offset;
        bitsize = entry.bitsize;
      }
    }
    fields.push_back(
        debug_make_field(model, save(name), type, bitpos, bitsize, DEBUG_VISIBILITY_PUBLIC));
  }
  return debug_make_struct_type(model, is_struct, size, model.make_list_of(fields));
}

// Reads a function type. The parameter slots go into entry, which parse_ty stores at the end, and
// a pointer return type gets a slot in var.
debug_type ieee_reader::ty_procedure(size_t start, ieee_var &var, ieee_type &entry) {
  uint64_t attribute, frame_type, push_mask, count;
  debug_type return_type;
  if (!ieee_read_number(attribute) || !ieee_read_number(frame_type) ||
      !ieee_read_number(push_mask) || !ieee_read_type_index(return_type) ||
      !ieee_read_number(count)) {
    return nullptr;
  }
  debug_type *args = nullptr;
  bool varargs = false;
  if (count != all_ones) {
    // Each parameter takes at least one byte, so a count greater than the bytes left is refused
    // before the loop starts.
    if (count > bytes_.size() - pos_) {
      ieee_eof();
      return nullptr;
    }
    std::vector<debug_type> types;
    for (uint64_t i = 0; i < count; ++i) {
      debug_type arg;
      if (!ieee_read_type_index(arg)) return nullptr;
      types.push_back(arg);
    }
    // A last parameter of type pointer to void marks a variable argument list, so it is removed
    // and varargs is set. The parameters int, void pointer become int followed by an ellipsis.
    if (!types.empty() && debug_get_type_kind(model, types.back()) == DEBUG_KIND_POINTER &&
        debug_get_type_kind(model, debug_get_target_type(model, types.back())) == DEBUG_KIND_VOID) {
      types.pop_back();
      varargs = true;
    }
    entry.arg_slots.clear();
    // A slot is made for each parameter so that positions match the parameter numbers in C++
    // records. Just the pointers are reached through their slots, since ieee_read_cxx_defaults
    // turns nothing else into a reference.
    for (debug_type &arg : types) {
      debug_type *slot = model.make<debug_type>(arg);
      entry.arg_slots.push_back(slot);
      if (debug_get_type_kind(model, arg) == DEBUG_KIND_POINTER) {
        arg = debug_make_indirect_type(model, slot, nullptr);
      }
    }
    args = model.make_list_of(types);
  }
  uint64_t level, father;
  bool present;
  if (!ieee_read_number(level) || !ieee_read_optional_number(father, present)) return nullptr;
  (void)start;
  var.kind = IEEE_FUNCTION;
  // The return type of a named function gets the same treatment, so that an R record can make it a
  // reference through var.slot.
  if (var.name && !var.name->empty() &&
      debug_get_type_kind(model, return_type) == DEBUG_KIND_POINTER) {
    var.slot = model.make<debug_type>(return_type);
    return_type = debug_make_indirect_type(model, var.slot, nullptr);
  }
  return debug_make_function_type(model, return_type, args, varargs);
}

// Defines a type number. The record names a variable, whose name becomes the tag or typedef, then
// gives a code that selects the fields. The type is built first, then named, and stored last.
bool ieee_reader::parse_ty(size_t start) {
  uint64_t type_index;
  if (!ieee_read_number(type_index)) return false;
  if (type_index < 256) {
    ieee_error(start, _("illegal type index"));
    return false;
  }
  if (!ieee_alloc_type(type_index - 256, start)) return false;
  if (at_end() || bytes_[pos_] != 0xce) {
    ieee_error(pos_, _("unknown TY code"));
    return false;
  }
  ++pos_;
  uint64_t var_index;
  if (!ieee_read_number(var_index)) return false;
  if (var_index < 32) {
    ieee_error(start, _("illegal variable index"));
    return false;
  }
  // The table is not grown here: the NN record that names the variable must come first, even if
  // the name is empty.
  ieee_var *found = variable(var_index - 32, start, false);
  if (found == nullptr || !found->name) {
    ieee_error(start, _("undefined variable in TY"));
    return false;
  }
  ieee_var &var = *found;
  const std::string_view var_name = *var.name;
  const size_t code_at = pos_;
  uint64_t code;
  if (!ieee_read_number(code)) return false;
  // Results are gathered in a local entry because reading the operands can grow types_, which
  // would make a reference into it invalid.
  ieee_type entry;
  debug_type type = nullptr;
  bool is_tag = false, is_typedef = false, is_struct_tag = false;
  uint64_t a, b, c, d;
  std::string_view name;
  bool present;
  debug_type element;
  switch (code) {
  case '!':
    if (!ieee_read_number(a)) return false;
    type = debug_make_int_type(model, static_cast<unsigned>(a), false);
    break;
  case 'A':
  case 'a':
    if (!ieee_read_type_index(element) || !ieee_read_number(a) || !ieee_read_number(b))
      return false;
    type = debug_make_array_type(model, element, ieee_builtin_type(code_at, 16),
                                 static_cast<int64_t>(a), static_cast<int64_t>(b), false);
    break;
  // The enumerators have no values of their own here and are numbered from 0 in order; the N
  // record below gives each one a value.
  case 'E': {
    if (!ieee_read_number(a)) return false;
    std::vector<const char *> names;
    std::vector<int64_t> values;
    for (;;) {
      if (!ieee_read_optional_id(name, present)) return false;
      if (!present) break;
      values.push_back(static_cast<int64_t>(names.size()));
      names.push_back(save(name));
    }
    type = debug_make_enum_type(model, model.make_list_of(names), model.make_list_of(values));
    is_tag = true;
    break;
  }
  // Each field gives its position and size in bits, so nothing is multiplied by eight as in
  // ty_struct.
  case 'G': {
    if (!ieee_read_number(a)) return false;
    std::vector<debug_field> fields;
    for (;;) {
      if (!ieee_read_optional_id(name, present)) return false;
      if (!present) break;
      debug_type field_type;
      if (!ieee_read_type_index(field_type) || !ieee_read_number(b) || !ieee_read_number(c))
        return false;
      fields.push_back(
          debug_make_field(model, save(name), field_type, b, c, DEBUG_VISIBILITY_PUBLIC));
    }
    type = debug_make_struct_type(model, true, a, model.make_list_of(fields));
    is_struct_tag = true;
    break;
  }
  case 'N': {
    std::vector<const char *> names;
    std::vector<int64_t> values;
    for (;;) {
      if (!ieee_read_optional_id(name, present)) return false;
      if (!present) break;
      if (!ieee_read_number(a)) return false;
      if (name.empty()) continue;  // The pair that carries the enumeration's size.
      names.push_back(save(name));
      values.push_back(static_cast<int64_t>(a));
    }
    type = debug_make_enum_type(model, model.make_list_of(names), model.make_list_of(values));
    is_tag = true;
    break;
  }
  case 'O':
  case 'P':
    if (!ieee_read_type_index(element)) return false;
    type = debug_make_pointer_type(model, element);
    break;
  // The four numbers are the lower bound, the upper bound, a flag that makes the base type
  // unsigned when it is 0, and the size of the base type in bytes.
  case 'R':
    if (!ieee_read_number(a) || !ieee_read_number(b) || !ieee_read_number(c) ||
        !ieee_read_number(d))
      return false;
    type =
        debug_make_range_type(model, debug_make_int_type(model, static_cast<unsigned>(d), c == 0),
                              static_cast<int64_t>(a), static_cast<int64_t>(b));
    break;
  case 'S':
  case 'U':
    type = ty_struct(code_at, code == 'S');
    is_struct_tag = true;
    break;
  case 'T':
    if (!ieee_read_type_index(element)) return false;
    type = element;
    is_typedef = true;
    break;
  case 'V':
  case 'v': type = debug_make_void_type(model); break;
  case 'X': {
    debug_type return_type;
    if (!ieee_read_number(a) || !ieee_read_type_index(return_type) || !ieee_read_number(b))
      return false;
    do {
      if (!ieee_read_optional_id(name, present)) return false;
    } while (present);
    var.kind = IEEE_EXTERNAL;
    // As in ty_procedure, a pointer return type goes behind a slot so that an R record can still
    // make it a reference.
    if (!var_name.empty() && debug_get_type_kind(model, return_type) == DEBUG_KIND_POINTER) {
      var.slot = model.make<debug_type>(return_type);
      return_type = debug_make_indirect_type(model, var.slot, nullptr);
    }
    type = debug_make_function_type(model, return_type, nullptr, false);
    break;
  }
  case 'Z':
    if (!ieee_read_type_index(element) || !ieee_read_number(a)) return false;
    type = debug_make_array_type(model, element, ieee_builtin_type(code_at, 16), 0,
                                 static_cast<int64_t>(a), false);
    break;
  case 'c':
  case 'd':
    if (!ieee_read_id(name)) return false;
    type = debug_make_complex_type(model, code == 'c' ? 4 : 8);
    break;
  case 'f': ieee_error(code_at, _("Pascal file name not supported")); return false;
  // Makes a type for a bit field: a sign flag, the width in bits and possibly a base type. Without
  // one, a four-byte int is used, unsigned if the flag is 0. The width is kept in the entry, where
  // ty_struct looks for it.
  case 'g': {
    if (!ieee_read_number(a) || !ieee_read_number(b) || !ieee_read_optional_number(c, present))
      return false;
    if (present) {
      if (!type_of_index(c, type, code_at)) return false;
    } else {
      type = debug_make_int_type(model, 4, a == 0);
    }
    entry.bitsize = static_cast<unsigned>(b);
    break;
  }
  case 'n':
    if (!ieee_read_number(a) || !ieee_read_type_index(element)) return false;
    if (a == 1) {
      type = debug_make_const_type(model, element);
    } else if (a == 2) {
      type = debug_make_volatile_type(model, element);
    } else {
      ieee_error(code_at, _("unsupported qualifier"));
      return false;
    }
    break;
  case 's':
    if (!ieee_read_number(a) || !ieee_read_type_index(element)) return false;
    type = debug_make_set_type(model, element, false);
    break;
  case 'x': type = ty_procedure(code_at, var, entry); break;
  default: ieee_error(code_at, _("unknown TY code")); return false;
  }
  if (type == nullptr) return false;
  // The variable gets the type before it is wrapped in a name or tag, while the type number gets
  // the wrapped one.
  var.type = type;
  if (!var_name.empty()) {
    if (is_typedef) {
      type = debug_name_type(model, save(var_name), type);
    } else if (is_tag) {
      type = debug_tag_type(model, save(var_name), type);
    } else if (is_struct_tag) {
      const char *tag = save(var_name);
      // A struct or union is tagged through a slot, not directly, so that ieee_read_cxx_class can
      // later put a class in its place. Adding the tag at the front makes find_tag meet the newest
      // definition first.
      debug_type *slot = model.make<debug_type>(type);
      type = debug_tag_type(model, tag, debug_make_indirect_type(model, slot, tag));
      tags_.push_front({tag, type, slot, {}});
    }
    if (type == nullptr) return false;
  }
  // Looked up afresh, since the table may have moved while the operands were read.
  ieee_type &stored = types_[type_index - 256];
  stored.type = type;
  stored.arg_slots = std::move(entry.arg_slots);
  stored.bitsize = entry.bitsize;
  // Fills the slot that earlier uses of this number were given, so their indirect types now lead
  // to the definition. Any such slot stays empty until this line runs.
  if (stored.slot != nullptr) *stored.slot = type;
  return true;
}

// Reads all the records into the model and stops at the first one that can't be read. What was
// recorded before a failure stays in the model, so a caller that gets false must expect partial
// contents.
bool parse_ieee(debug_handle &model, quv *file, byte_span records) {
  return ieee_reader(model, file, records).run();
}
