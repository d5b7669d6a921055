// Stabs: units, files, functions, blocks, lines, and the names declared in symbol strings.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/stab.h"
#include "pallum/intl.h"
#include "quv/core/section.h"
#include "quv/core/symbol.h"
#include "quv/core/target.h"
#include "tandriks/debug_info/stabs_reader.h"

namespace {

// Covers the three ways a type reference can open: a plain index such as "12", a pair such as
// "(0,12)", and a negative index such as "-1". parse_symbol uses it to spot a symbol whose type
// follows the colon with no descriptor letter.
bool is_number_start(char c) { return (c >= '0' && c <= '9') || c == '(' || c == '-'; }

// One predefined type. The switch in xcoff_type decides which fields count: size is ignored for
// void, and is_unsigned matters only for DEBUG_KIND_INT.
struct xcoff_row {
  const char *name;
  debug_type_kind kind;
  unsigned size;
  bool is_unsigned;
};

// Position is meaning here: row n describes type number -(n+1), so -1 is "int" in row 0 and -34 is
// "integer*8" in row 33. Inserting or reordering rows would silently renumber the types, and a new
// row also needs the lower limit in xcoff_type changed.
constexpr xcoff_row xcoff_rows[34] = {
    {"int", DEBUG_KIND_INT, 4, false},           {"char", DEBUG_KIND_INT, 1, false},
    {"short", DEBUG_KIND_INT, 2, false},         {"long", DEBUG_KIND_INT, 4, false},
    {"unsigned char", DEBUG_KIND_INT, 1, true},  {"signed char", DEBUG_KIND_INT, 1, false},
    {"unsigned short", DEBUG_KIND_INT, 2, true}, {"unsigned int", DEBUG_KIND_INT, 4, true},
    {"unsigned", DEBUG_KIND_INT, 4, true},       {"unsigned long", DEBUG_KIND_INT, 4, true},
    {"void", DEBUG_KIND_VOID, 0, false},         {"float", DEBUG_KIND_FLOAT, 4, false},
    {"double", DEBUG_KIND_FLOAT, 8, false},      {"long double", DEBUG_KIND_FLOAT, 8, false},
    {"integer", DEBUG_KIND_INT, 4, false},       {"boolean", DEBUG_KIND_BOOL, 4, false},
    {"short real", DEBUG_KIND_FLOAT, 4, false},  {"real", DEBUG_KIND_FLOAT, 8, false},
    {"stringptr", DEBUG_KIND_ILLEGAL, 0, false}, {"character", DEBUG_KIND_INT, 1, true},
    {"logical*1", DEBUG_KIND_BOOL, 1, false},    {"logical*2", DEBUG_KIND_BOOL, 2, false},
    {"logical*4", DEBUG_KIND_BOOL, 4, false},    {"logical", DEBUG_KIND_BOOL, 4, false},
    {"complex", DEBUG_KIND_COMPLEX, 8, false},   {"double complex", DEBUG_KIND_COMPLEX, 16, false},
    {"integer*1", DEBUG_KIND_INT, 1, false},     {"integer*2", DEBUG_KIND_INT, 2, false},
    {"integer*4", DEBUG_KIND_INT, 4, false},     {"wchar", DEBUG_KIND_INT, 2, false},
    {"long long", DEBUG_KIND_INT, 8, false},     {"unsigned long long", DEBUG_KIND_INT, 8, true},
    {"logical*8", DEBUG_KIND_BOOL, 8, false},    {"integer*8", DEBUG_KIND_INT, 8, false},
};

}  // namespace

void bad_stab(const char *string) { std::fprintf(stderr, _("Bad stab: %s\n"), string); }

void warn_stab(const char *string, const char *warning) {
  std::fprintf(stderr, _("Warning: %s: %s\n"), string, warning);
}

// Base 0 lets the text pick its radix: "0x10" gives 16 and "010" gives 8. A minus sign is accepted
// too and wraps, so "-5" becomes -5 again once a caller casts to int. Without digits the result is
// 0 and p does not move.
uint64_t parse_number(const char *&p, bool *overflow) {
  if (overflow != nullptr) *overflow = false;
  const char *start = p;
  // strtoull sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // otherwise be taken for an overflow here.
  errno = 0;
  char *end = nullptr;
  const unsigned long long value = std::strtoull(p, &end, 0);
  p = end;
  if (errno == ERANGE) {
    // A caller that passes a flag handles overflow itself and nothing is printed; with null the
    // warning is printed instead. Both get 0 as the value.
    if (overflow != nullptr) {
      *overflow = true;
    } else {
      warn_stab(start, _("numeric overflow"));
    }
    return 0;
  }
  return value;
}

// Reads either "12", giving file 0 and index 12, or "(1,3)", giving file 1 and index 3, and leaves
// p just past it. The range is not checked here; stab_find_slot does that. After a false return p
// stays where the syntax broke.
bool parse_stab_type_number(const char *&p, stab_type_number &number) {
  const char *orig = p;
  if (*p != '(') {
    number.file = 0;
    number.index = static_cast<int>(parse_number(p, nullptr));
    return true;
  }
  ++p;
  number.file = static_cast<int>(parse_number(p, nullptr));
  if (*p != ',') {
    bad_stab(orig);
    return false;
  }
  ++p;
  number.index = static_cast<int>(parse_number(p, nullptr));
  if (*p != ')') {
    bad_stab(orig);
    return false;
  }
  ++p;
  return true;
}

stabs_state::stabs_state(debug_handle &model, quv *file, bool sections, quv_symbol_table symbols)
    : model(model), file_(file), sections_(sections), symbols_(symbols) {
  // Table 0 exists from the start, so a type number without a file part has a place to go even
  // before the first unit.
  add_type_file(nullptr);
}

// Makes a terminated copy through the model, so the pointer no longer depends on the stab string
// or on a buffer such as pending_unit_, which is cleared later.
const char *stabs_state::save(std::string_view text) {
  return model.make<std::string>(text)->c_str();
}

// Gives the table the next file number, which is simply its position in files_. Null asks for a
// fresh table kept in tables_; a non-null table is shared, as when N_EXCL refers back to an
// earlier include. files_ holds pointers, so elements of tables_ must not move as it grows.
void stabs_state::add_type_file(slot_table *table) {
  if (table == nullptr) table = &tables_.emplace_back();
  files_.push_back(table);
}

// Maps a type number to its storage, creating empty blocks as needed. Index 35 lands in block 2,
// entry 3, and blocks 0 to 2 are made if absent. Blocks are allocated separately, so a returned
// slot address stays good when the block list grows; indirect types rely on that.
debug_type *stabs_state::stab_find_slot(stab_type_number number) {
  if (number.file < 0 || static_cast<size_t>(number.file) >= files_.size()) {
    std::fprintf(stderr, _("Type file number %d out of range\n"), number.file);
    return nullptr;
  }
  if (number.index < 0) {
    std::fprintf(stderr, _("Type index number %d out of range\n"), number.index);
    return nullptr;
  }
  slot_table &table = *files_[number.file];
  const size_t block = static_cast<size_t>(number.index) / 16;
  // Blocks are made one by one up to the index, so a damaged number costs memory in proportion
  // to itself only; bound it.
  if (block > (size_t{1} << 16)) {
    std::fprintf(stderr, _("Type index number %d out of range\n"), number.index);
    return nullptr;
  }
  while (table.blocks.size() <= block) {
    table.blocks.push_back(model.make<std::array<debug_type, 16>>());
    table.blocks.back()->fill(nullptr);
  }
  return &(*table.blocks[block])[number.index % 16];
}

// Overwrites whatever the slot held. Indirect types made earlier for this number refer to the same
// slot.
bool stabs_state::stab_record_type(stab_type_number number, debug_type type) {
  debug_type *slot = stab_find_slot(number);
  if (slot == nullptr) return false;
  *slot = type;
  return true;
}

// Expects a negative index. Each type is built on first use and kept in xcoff_types_, so later
// references share one object.
debug_type stabs_state::xcoff_type(int index) {
  if (index < -34) {
    std::fprintf(stderr, _("Unrecognized XCOFF type %d\n"), index);
    return nullptr;
  }
  // Turns -1 into 0 and -34 into 33, the same mapping for the cache and the table.
  debug_type &cached = xcoff_types_[-index - 1];
  if (cached != nullptr) return cached;
  const xcoff_row &row = xcoff_rows[-index - 1];
  debug_type type = nullptr;
  switch (row.kind) {
  case DEBUG_KIND_INT: type = debug_make_int_type(model, row.size, row.is_unsigned); break;
  case DEBUG_KIND_VOID: type = debug_make_void_type(model); break;
  case DEBUG_KIND_FLOAT: type = debug_make_float_type(model, row.size); break;
  case DEBUG_KIND_BOOL: type = debug_make_bool_type(model, row.size); break;
  case DEBUG_KIND_COMPLEX: type = debug_make_complex_type(model, row.size); break;
  default: break;
  }
  cached = debug_name_type(model, row.name, type);
  return cached;
}

// Negative indexes in file 0 are predefined types and must be caught before stab_find_slot, which
// rejects them. A number with no definition yet yields an indirect type bound to its slot, so
// forward and recursive references work once the slot is filled.
debug_type stabs_state::stab_find_type(stab_type_number number) {
  if (number.file == 0 && number.index < 0) return xcoff_type(number.index);
  debug_type *slot = stab_find_slot(number);
  if (slot == nullptr) return nullptr;
  if (*slot != nullptr) return *slot;
  return debug_make_indirect_type(model, slot, nullptr);
}

// Finds a tag by name, or hands out a placeholder for one not defined yet. Repeated references get
// the same indirect type, so filling its single slot resolves them all. That happens at a matching
// 'T' symbol, or in finish_stab if none arrives.
debug_type stabs_state::stab_find_tagged_type(std::string_view name, debug_type_kind kind) {
  const char *saved = save(name);
  if (debug_type found = debug_find_tagged_type(model, saved, DEBUG_KIND_ILLEGAL)) return found;
  for (auto tag = undefined_tags_.rbegin(); tag != undefined_tags_.rend(); ++tag) {
    if (name == tag->name) {
      // An earlier reference may not have known the kind; the first one that does supplies it, and
      // a known kind is not replaced.
      if (tag->kind == DEBUG_KIND_ILLEGAL) tag->kind = kind;
      return tag->indirect;
    }
  }
  debug_type *slot = model.make<debug_type>(nullptr);
  debug_type indirect = debug_make_indirect_type(model, slot, saved);
  undefined_tags_.push_back({saved, kind, slot, indirect});
  return indirect;
}

// Runs once the full name has been gathered from the N_SO stabs, triggered by the next stab that
// does not extend it. Compiler flags and type file numbers begin anew for each unit, while
// includes_ is kept so that N_EXCL can refer to headers read in earlier units.
bool stabs_state::start_unit() {
  if (!debug_set_filename(model, save(pending_unit_))) return false;
  main_filename_ = save(pending_unit_);
  have_pending_unit_ = false;
  pending_unit_.clear();
  compiler_marker_ = 0;
  n_opt_ = false;
  // Without sections, block addresses are counted from the start of the unit, so its N_SO value
  // becomes their base.
  if (!sections_) file_start_offset_ = pending_unit_value_;
  files_.clear();
  add_type_file(nullptr);
  return true;
}

// Hands the held variables to whichever block or function is open in the model, last one first: a,
// b, c are recorded as c, b, a. The call must therefore sit on the correct side of each block
// start or end.
bool stabs_state::stab_emit_pending_vars() {
  std::vector<pending_variable> pending = std::move(pending_);
  pending_.clear();
  for (auto variable = pending.rbegin(); variable != pending.rend(); ++variable) {
    if (!debug_record_variable(model, variable->name, variable->type, variable->kind,
                               variable->value)) {
      return false;
    }
  }
  return true;
}

// Does nothing outside a function, so callers need not check first. Held variables go out before
// the function closes, or they would lose their scope. The all-ones function_end_ means that no
// end address is known yet.
bool stabs_state::end_function(uint64_t address) {
  if (!within_function_) return true;
  if (!stab_emit_pending_vars()) return false;
  if (!debug_end_function(model, address)) return false;
  within_function_ = false;
  function_end_ = ~uint64_t{0};
  block_depth_ = 0;
  return true;
}

// Locals are held back because their stabs can come before the N_LBRAC of the block they belong
// to. Globals, file statics and anything outside a function go straight to the model, as does
// everything in a unit with an unrecognised N_OPT string and no compiler marker.
bool stabs_state::stab_record_variable(const char *name, debug_type type, debug_var_kind kind,
                                       uint64_t value) {
  if (kind == DEBUG_GLOBAL || kind == DEBUG_STATIC || !within_function_ ||
      (compiler_marker_ == 0 && n_opt_)) {
    return debug_record_variable(model, name, type, kind, value);
  }
  pending_.push_back({name, type, kind, value});
  return true;
}

// Looks the address up in the symbol table, adding the section's vma to the symbol's value, and
// falls back to the stab's own value when there is no match. The search is linear and the first
// match wins.
uint64_t stabs_state::global_value(const char *name, uint64_t value) {
  if (name == nullptr) return value;
  const char leading = file_ != nullptr ? file_->xvec->symbol_leading_char : 0;
  for (quv_symbol *symbol : symbols_) {
    const char *symbol_name = symbol->name;
    if (symbol_name == nullptr) continue;
    // Strips at most one leading character, and only from the table's name: with '_' as the
    // prefix, "_main" matches the stab name "main".
    if (leading != 0 && *symbol_name == leading) ++symbol_name;
    if (std::strcmp(symbol_name, name) == 0) {
      return symbol->value + (symbol->section != nullptr ? symbol->section->vma : 0);
    }
  }
  return value;
}

// Entry point for each stab, to be called in input order, since unit, function, block and include
// state carries over between calls. Stabs that only shape scope are handled here; those that
// declare something go on to parse_symbol. False means the stab was rejected or the model refused
// it.
bool stabs_state::parse_stab(int type, int desc, uint64_t value, const char *string) {
  // A pending unit name is complete as soon as anything other than a further non-empty N_SO at the
  // same address arrives. The unit must be started first so that this stab is recorded inside it.
  if (have_pending_unit_ && !(type == N_SO && *string != '\0' && value == pending_unit_value_)) {
    if (!start_unit()) return false;
  }
  switch (type) {
  case N_SO: {
    uint64_t end = value;
    // When a new unit starts, a function still open ends at the lowest address noted by N_FUN, if
    // that lies below the unit's start.
    if (*string != '\0' && function_end_ != ~uint64_t{0} && function_end_ < value) {
      end = function_end_;
    }
    if (!end_function(end)) return false;
    within_function_ = false;
    if (*string == '\0') return true;
    // A directory and a file name may come as two stabs: "/src/" then "a.c" gives "/src/a.c". A
    // second string that begins with '/' is a full path and replaces the first.
    if (!have_pending_unit_ || *string == '/') {
      pending_unit_ = string;
    } else {
      pending_unit_ += string;
    }
    have_pending_unit_ = true;
    pending_unit_value_ = value;
    return true;
  }
  case N_SOL: return debug_start_source(model, save(string));
  case N_BINCL: {
    // The size of files_ is read before the new table is added, so it equals the file number that
    // table receives.
    include_file &include = includes_.emplace_back(
        include_file{string, value, static_cast<int>(files_.size()), nullptr});
    add_type_file(nullptr);
    include.table = files_.back();
    // Keeps a pointer into includes_, so that container must not move its elements while an
    // include is open.
    include_stack_.push_back(&include);
    return debug_start_source(model, save(string));
  }
  case N_EINCL:
    if (!include_stack_.empty()) include_stack_.pop_back();
    // Returns to the enclosing include, or to the unit's main file when the stack is empty. The
    // include's type table stays in files_, because its number remains in use for the rest of the
    // unit.
    return debug_start_source(model, include_stack_.empty() ? main_filename_
                                                            : save(include_stack_.back()->name));
  case N_EXCL: {
    for (auto include = includes_.rbegin(); include != includes_.rend(); ++include) {
      // Name and value must both agree, as one header can be read with different contents. The
      // newest match is used.
      if (include->name == string && include->value == value) {
        add_type_file(include->table);
        return true;
      }
    }
    warn_stab(string, _("Undefined N_EXCL"));
    // An empty table still takes up a file number here; otherwise every later include in the unit
    // would be numbered one too low.
    add_type_file(nullptr);
    return true;
  }
  case N_SLINE:
    // desc carries the line number. Inside a function the value is an offset from
    // function_start_offset_, which parse_symbol sets only when sections_ is true.
    return debug_record_line(model, static_cast<uint64_t>(desc),
                             value + (within_function_ ? function_start_offset_ : 0));
  case N_LBRAC:
    // N_RBRAC skips on the same condition, which keeps block_depth_ balanced.
    if (n_opt_ && desc == 1) return true;
    if (!within_function_) {
      std::fprintf(stderr, _("N_LBRAC not within function\n"));
      return false;
    }
    // With sections, a function at 0x400 and a value of 0x10 give 0x410, the file offset being 0.
    // The block is opened before the held variables are emitted, so they land inside it.
    if (!debug_start_block(model, value + file_start_offset_ + function_start_offset_)) {
      return false;
    }
    if (!stab_emit_pending_vars()) return false;
    ++block_depth_;
    return true;
  case N_RBRAC:
    if (n_opt_ && desc == 1) return true;
    // Variables still held belong to the block about to close, so they go out first.
    if (!stab_emit_pending_vars()) return false;
    if (--block_depth_ < 0) {
      std::fprintf(stderr, _("Too many N_RBRACs\n"));
      return false;
    }
    return debug_end_block(model, value + file_start_offset_ + function_start_offset_);
  case N_FUN:
    // An empty name marks the end of the current function. With sections the value is its length,
    // so the start is added to get the end address.
    if (*string == '\0') return end_function(value + (sections_ ? function_start_offset_ : 0));
    // Keeps the lowest N_FUN address seen while a function is open as its likely end. If a
    // function starts at 0x100 and N_FUN entries follow at 0x180 and 0x200, the end stays 0x180.
    if (within_function_ && (function_end_ == ~uint64_t{0} || value < function_end_)) {
      function_end_ = value;
    }
    return parse_symbol(type, desc, value, string);
  case N_BCOMM: return debug_start_common_block(model, save(string));
  case N_ECOMM: return debug_end_common_block(model, save(string));
  case N_OPT:
    if (std::strcmp(string, "yrc2_compiled.") == 0) {
      compiler_marker_ = 2;
    } else if (std::strcmp(string, "yrc_compiled.") == 0) {
      compiler_marker_ = 1;
    } else {
      n_opt_ = true;
    }
    return true;
  case N_FN:
  case N_FN_SEQ:
  case N_WARNING:
  case N_MAIN:
  case N_OBJ:
  case N_ENDM: return true;
  default: return parse_symbol(type, desc, value, string);
  }
}

// Splits "name:descriptor type" and records the symbol. A string without a colon is accepted and
// ignored. The type itself is read by parse_stab_type, which advances the same p that the cases
// below go on reading.
bool stabs_state::parse_symbol(int type, int, uint64_t value, const char *string) {
  const char *colon = std::strchr(string, ':');
  if (colon == nullptr) return true;
  // The name ends at the first ":" that is not half of a "::".
  while (colon[1] == ':') {
    // Searching from colon + 2 steps over both halves of "::", so "A::b:F1" yields the name "A::b"
    // and the descriptor 'F'.
    const char *next = std::strchr(colon + 2, ':');
    if (next == nullptr) {
      bad_stab(string);
      return false;
    }
    colon = next;
  }
  // A new function implicitly closes the one before it. This must precede the new start offset and
  // the recording of the function, or held variables would go to the wrong function.
  if (colon[1] == 'f' || colon[1] == 'F') {
    uint64_t end = value;
    if (function_end_ != ~uint64_t{0} && function_end_ < value) end = function_end_;
    if (!end_function(end)) return false;
    if (sections_) function_start_offset_ = value;
    within_function_ = true;
  }
  // Stays null for a symbol without a name: an empty one, a single space, or the "$v", "$_" and
  // "$X" forms.
  const char *name = nullptr;
  if (*string == '$') {
    switch (string[1]) {
    case 't': name = "this"; break;
    case 'e': name = "eh_throw"; break;
    case 'v':
    case '_':
    case 'X': break;
    default:
      warn_stab(string, _("unknown C++ encoded name"));
      name = save(std::string_view(string, colon - string));
      break;
    }
  } else if (colon != string && !(colon - string == 1 && *string == ' ')) {
    name = save(std::string_view(string, colon - string));
  }
  const char *p = colon + 1;
  char descriptor = *p;
  // In "i:1" there is no descriptor, so it counts as a local and p stays on the number. In "i:r1"
  // the letter is consumed and p moves on to "1".
  if (is_number_start(descriptor)) {
    descriptor = 'l';
  } else {
    ++p;
  }
  debug_type *slot = nullptr;
  auto read_type = [&](const char *type_name, debug_type **wanted) {
    const char *type_string = p;
    debug_type result = parse_stab_type(*this, type_name, p, wanted);
    (void)type_string;
    return result;
  };
  switch (descriptor) {
  // Constants look like "c=i42", "c=r1.5" or "c=e(0,3),2", the last giving a type and then its
  // value.
  case 'c': {
    if (*p != '=') {
      bad_stab(string);
      return false;
    }
    ++p;
    if (*p == 'i') {
      ++p;
      return debug_record_int_const(model, name, std::strtoll(p, nullptr, 10));
    }
    if (*p == 'r') {
      ++p;
      return debug_record_float_const(model, name, std::strtod(p, nullptr));
    }
    if (*p == 'e') {
      ++p;
      debug_type constant_type = read_type(nullptr, nullptr);
      if (constant_type == nullptr) return false;
      if (*p != ',') {
        bad_stab(string);
        return false;
      }
      ++p;
      return debug_record_typed_const(model, name, constant_type, std::strtoll(p, nullptr, 10));
    }
    bad_stab(string);
    return false;
  }
  case 'C': {
    debug_type label = read_type(nullptr, nullptr);
    return label != nullptr && debug_record_label(model, name, label, value);
  }
  case 'f':
  case 'F': {
    debug_type return_type = read_type(nullptr, nullptr);
    if (return_type == nullptr) return false;
    if (!debug_record_function(model, name, return_type, descriptor == 'F', value)) return false;
    // Types listed after the return type are parsed and their results dropped, but each must still
    // parse for the stab to be accepted.
    while (*p == ';') {
      ++p;
      if (read_type(nullptr, nullptr) == nullptr) return false;
    }
    return true;
  }
  case 'G': {
    debug_type variable = read_type(nullptr, nullptr);
    if (variable == nullptr) return false;
    // The stab's own value serves only as a fallback here, when the symbol table has no such name.
    return stab_record_variable(name, variable, DEBUG_GLOBAL, global_value(name, value));
  }
  case 'l':
  case 's': {
    debug_type variable = read_type(nullptr, nullptr);
    return variable != nullptr && stab_record_variable(name, variable, DEBUG_LOCAL, value);
  }
  case 'p': {
    // "pF" names only the return type; the parameter is recorded as a pointer to a function
    // returning it.
    if (*p == 'F') {
      ++p;
      debug_type return_type = read_type(nullptr, nullptr);
      if (return_type == nullptr) return false;
      debug_type function = debug_make_function_type(model, return_type, nullptr, false);
      return debug_record_parameter(model, name, debug_make_pointer_type(model, function),
                                    DEBUG_PARM_STACK, value);
    }
    debug_type parameter = read_type(nullptr, nullptr);
    return parameter != nullptr &&
           debug_record_parameter(model, name, parameter, DEBUG_PARM_STACK, value);
  }
  case 'P':
    // On an N_FUN stab 'P' is a function prototype, which is parsed and otherwise ignored. On
    // other stab types it is a register parameter, handled like 'R'.
    if (type == N_FUN) {
      if (read_type(nullptr, nullptr) == nullptr) return false;
      while (*p == ';') {
        ++p;
        if (read_type(nullptr, nullptr) == nullptr) return false;
      }
      return true;
    }
    [[fallthrough]];
  case 'R': {
    debug_type parameter = read_type(nullptr, nullptr);
    return parameter != nullptr &&
           debug_record_parameter(model, name, parameter, DEBUG_PARM_REG, value);
  }
  case 'r': {
    debug_type variable = read_type(nullptr, nullptr);
    return variable != nullptr && stab_record_variable(name, variable, DEBUG_REGISTER, value);
  }
  case 'S': {
    debug_type variable = read_type(nullptr, nullptr);
    return variable != nullptr && stab_record_variable(name, variable, DEBUG_STATIC, value);
  }
  case 't': {
    debug_type defined = read_type(name, &slot);
    if (defined == nullptr) return false;
    // Without a name there is nothing to record, but the type string had to be read first because
    // it may define numbered types.
    if (name == nullptr) return true;
    debug_type named = debug_name_type(model, name, defined);
    if (named == nullptr) return false;
    // Later references by number then reach the named type instead of the bare one.
    if (slot != nullptr) *slot = named;
    return true;
  }
  case 'T': {
    // "Tt" declares a tag and a typedef of the same name in one stab.
    const bool also_typedef = *p == 't';
    if (also_typedef) ++p;
    debug_type defined = read_type(name, &slot);
    if (defined == nullptr) return false;
    if (name == nullptr) return true;
    // Copied straight after the type was read. When it is set, a placeholder waiting under this
    // name is left unresolved here.
    const bool self_reference = self_crossref;
    debug_type tagged = debug_tag_type(model, name, defined);
    if (tagged == nullptr) return false;
    if (slot != nullptr) *slot = tagged;
    if (!self_reference) {
      for (auto tag = undefined_tags_.rbegin(); tag != undefined_tags_.rend(); ++tag) {
        if (std::strcmp(tag->name, name) == 0) {
          *tag->slot = tagged;
          // A reverse iterator's base() points one element past the one it denotes, so stepping on
          // first makes the erase hit the matched tag. The erase invalidates the loop's iterators,
          // hence the break.
          undefined_tags_.erase(std::next(tag).base());
          break;
        }
      }
    }
    if (also_typedef) {
      debug_type named = debug_name_type(model, name, tagged);
      if (named == nullptr) return false;
      // Replaces the tagged type stored above, so the number ends up referring to the typedef.
      if (slot != nullptr) *slot = named;
    }
    return true;
  }
  case 'V': {
    debug_type variable = read_type(nullptr, nullptr);
    return variable != nullptr && stab_record_variable(name, variable, DEBUG_LOCAL_STATIC, value);
  }
  case 'v': {
    debug_type parameter = read_type(nullptr, nullptr);
    return parameter != nullptr &&
           debug_record_parameter(model, name, parameter, DEBUG_PARM_REFERENCE, value);
  }
  case 'a': {
    debug_type parameter = read_type(nullptr, nullptr);
    return parameter != nullptr &&
           debug_record_parameter(model, name, parameter, DEBUG_PARM_REF_REG, value);
  }
  case 'X': {
    debug_type variable = read_type(nullptr, nullptr);
    return variable != nullptr && stab_record_variable(name, variable, DEBUG_LOCAL, value);
  }
  case 'Y':
    // Skips one character of whatever kind, but not the terminator, so a string ending right after
    // 'Y' is rejected without reading past its end.
    if (*p != '\0') ++p;
    if (p[0] != 'n' || p[1] != '0') {
      bad_stab(string);
      return false;
    }
    return true;
  default: bad_stab(string); return false;
  }
}

// Call once after the last stab. It closes a function still open, then settles the tags that were
// referenced but never defined, so their indirect types no longer point at an empty slot.
bool stabs_state::finish_stab() {
  if (within_function_) {
    if (!stab_emit_pending_vars()) return false;
    if (!debug_end_function(model, function_end_)) return false;
    within_function_ = false;
  }
  for (auto tag = undefined_tags_.rbegin(); tag != undefined_tags_.rend(); ++tag) {
    // A tag whose kind was never learned is treated as a struct.
    const debug_type_kind kind = tag->kind == DEBUG_KIND_ILLEGAL ? DEBUG_KIND_STRUCT : tag->kind;
    debug_type made = debug_make_undefined_tagged_type(model, tag->name, kind);
    if (made == nullptr) return false;
    *tag->slot = made;
  }
  undefined_tags_.clear();
  return true;
}
