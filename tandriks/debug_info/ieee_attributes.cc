// IEEE-695 attribute records: what the names of NN records are (variables, registers, lines,
// constants), and the C++ records that turn structs into classes and pointers into references.

#include <algorithm>
#include <cstring>
#include <string>

#include "pallum/intl.h"
#include "quv/core/arch.h"
#include "tandriks/debug_info/ieee_reading.h"

namespace {

// The number that marks a code 62 record as a C++ record, which parse_ieee_atn then passes to
// ieee_read_cxx_misc.
constexpr uint64_t cxx_misc_type = 80;

// Gives null for no items instead of an empty list. The difference matters to class_samep, which
// treats a class with a null list and one with an empty list as different.
template <typename T>
T *list_or_none(debug_handle &model, const std::vector<T> &items) {
  return items.empty() ? nullptr : model.make_list_of(items);
}

// The codes for which parse_ieee_atn puts a pointer type behind a slot, so that a later C++ record
// can make the variable a reference.
bool recorded_in_slot(uint64_t code) {
  return code == 1 || code == 2 || code == 3 || code == 5 || code == 8 || code == 10;
}

}  // namespace

// Reads the variable index, type index and code that begin each attribute record, then the fields
// of that code. Fields have to be consumed even when their values go unused, because run takes the
// next byte as the start of a record. The start argument serves the messages.
bool ieee_reader::parse_ieee_atn(size_t start) {
  uint64_t var_index, code;
  debug_type type;
  if (!ieee_read_number(var_index) || !ieee_read_type_index(type) || !ieee_read_number(code))
    return false;
  ieee_var *var = nullptr;
  const char *name = "";
  // Indexes 1 to 31 are refused except with code 9, whose one number is skipped. Index 0 means
  // that no variable is involved: var stays null and the name is empty.
  if (var_index >= 1 && var_index < 32) {
    uint64_t ignored;
    if (code == 9) return ieee_read_number(ignored);
    ieee_error(start, _("illegal variable index"));
    return false;
  }
  // Table entries start at index 32, so 32 is entry 0. A code 62 record may refer to a variable
  // that had no NN record, so its entry is created and given an empty name. For the other codes an
  // unnamed variable is an error.
  if (var_index >= 32) {
    var = variable(var_index - 32, start, code == 62);
    if (var == nullptr && code == 62) return false;  // An absurd index, reported.
    if (code == 62 && var != nullptr && !var->name) var->name = std::string_view();
    if (var == nullptr || !var->name) {
      ieee_error(start, _("undefined variable in ATN"));
      return false;
    }
    var->type = type;
    name = save(*var->name);
  }
  // The variable is recorded with an indirect type that leads through a slot to the pointer. If a
  // later R record says that it is a reference, ieee_read_reference overwrites the slot, and the
  // variable already recorded changes with it.
  if (var != nullptr && type != nullptr && debug_get_type_kind(model, type) == DEBUG_KIND_POINTER &&
      recorded_in_slot(code)) {
    var->slot = model.make<debug_type>(type);
    type = debug_make_indirect_type(model, var->slot, nullptr);
    var->type = type;
  }
  if (type == nullptr) type = debug_make_void_type(model);
  auto set_kind = [&](ieee_var_kind kind) {
    if (var != nullptr) var->kind = kind;
  };
  uint64_t a, b, address;
  bool present;
  std::string_view text;
  switch (code) {
  case 1:
    if (!ieee_read_number(a)) return false;
    set_kind(IEEE_LOCAL);
    return debug_record_variable(model, name, type, DEBUG_LOCAL, a);
  case 2: {
    if (!ieee_read_number(a)) return false;
    // Register numbers are adjusted for two architectures. On m68k, numbers from 16 up move by
    // two, so 17 becomes 19 while 15 stays. On i960 each number drops by one.
    if (file != nullptr && quv_get_arch(file) == quv_arch_m68k && a >= 16) a += 2;
    if (file != nullptr && quv_get_arch(file) == quv_arch_i960) --a;
    set_kind(IEEE_LOCAL);
    return debug_record_variable(model, name, type, DEBUG_REGISTER, a);
  }
  case 3: {
    if (!ieee_require_asn(address)) return false;
    // The innermost block decides the scope: inside a block of kind 4 or 6 the variable is static
    // to the function, elsewhere to the file.
    const bool in_function =
        !blocks_.empty() && (blocks_.back().kind == 4 || blocks_.back().kind == 6);
    set_kind(in_function ? IEEE_LOCAL : IEEE_STATIC);
    return debug_record_variable(model, name, type, in_function ? DEBUG_LOCAL_STATIC : DEBUG_STATIC,
                                 address);
  }
  // Nothing goes to the model for these codes. The kind is kept so that ieee_read_reference can
  // match the variable by it.
  case 4:
  case 5: set_kind(IEEE_EXTERNAL); return true;
  case 7:
    if (!ieee_read_number(a) || !ieee_read_number(b) || !ieee_read_optional_number(b, present))
      return false;
    // The optional numbers are positional, so a second one is looked for just when the first was
    // there.
    if (present && !ieee_read_optional_number(b, present)) return false;
    if (!ieee_require_asn(address)) return false;
    return debug_record_line(model, a, address);
  case 8:
    if (!ieee_require_asn(address)) return false;
    set_kind(IEEE_GLOBAL);
    return debug_record_variable(model, name, type, DEBUG_GLOBAL, address);
  case 9: return ieee_read_number(a);
  case 10:
    if (!ieee_read_number(a) || !ieee_read_optional_number(b, present)) return false;
    set_kind(IEEE_LOCAL);
    return debug_record_variable(model, name, type, DEBUG_REGISTER, a);
  case 11: ieee_error(start, _("unsupported ATN11")); return true;
  case 12:
    if (!ieee_read_number(a) || !ieee_read_number(b)) return false;
    present = true;
    for (int i = 0; i < 3 && present; ++i) {
      if (!ieee_read_optional_number(b, present)) return false;
    }
    // The fields have been consumed by now, so after the message run can go on with the next
    // record.
    ieee_error(start, _("unsupported ATN12"));
    return true;
  case 16:
    if (!ieee_read_number(a) || !ieee_read_optional_number(b, present)) return false;
    if (present && !ieee_read_optional_number(b, present)) return false;
    if (present && !ieee_read_optional_id(text, present)) return false;
    // The value is optional in this record; 0xe2 is the byte that opens an ASN record, so it is
    // read when that byte comes next.
    if (!at_end() && peek() == 0xe2 && !ieee_require_asn(address)) return false;
    return true;
  case 19: {
    uint64_t flag = 0;
    if (!ieee_read_number(a) || !ieee_read_optional_number(flag, present) ||
        !ieee_require_asn(address)) {
      return false;
    }
    if (!present) flag = 0;
    return debug_record_variable(model, name, debug_make_void_type(model),
                                 flag != 0 ? DEBUG_GLOBAL : DEBUG_STATIC, address);
  }
  case 62:
  case 63:
  case 64: {
    uint64_t count;
    if (!ieee_read_number(a) || !ieee_read_number(count) || !ieee_read_optional_id(text, present))
      return false;
    if (code == 62 && a == cxx_misc_type) {
      if (present) {
        ieee_error(start, _("unexpected string in C++ misc"));
        return false;
      }
      return ieee_read_cxx_misc(count);
    }
    // Other misc records are skipped here one at a time, 0xf1 opening an ATN65 and 0xe2 an ASN.
    // They can't be left for run: it has no case for an ASN, and parse_ieee_atn has none for code
    // 65.
    for (uint64_t i = 0; i < count; ++i) {
      if (!at_end() && peek() == 0xf1) {
        if (!ieee_require_atn65(text)) return false;
      } else if (!at_end() && peek() == 0xe2) {
        if (!ieee_require_asn(address)) return false;
      } else {
        ieee_error(pos_, _("bad misc record"));
        return false;
      }
    }
    return true;
  }
  default: ieee_error(start, _("unknown ATN type")); return false;
  }
}

// The first ASN holds a letter that selects the reader for the rest. The readers for T and B get
// the number of records that remain, and use it to know where to stop.
bool ieee_reader::ieee_read_cxx_misc(uint64_t count) {
  const size_t start = pos_;
  uint64_t category;
  if (!ieee_require_asn(category)) return false;
  // The letter has used up one of the records. Limiting count to the number of bytes before the
  // cast keeps a huge value from turning negative. A count of 0 gives -1, and the loops that test
  // for more than zero then do not run.
  const int64_t left = static_cast<int64_t>(std::min<uint64_t>(count, bytes_.size())) - 1;
  std::string_view text;
  uint64_t value;
  switch (category) {
  case 'T': return ieee_read_cxx_class(start, left);
  case 'M':
    // The name after the number is optional, so it is read just when 0xf1 shows that one follows.
    if (!ieee_require_asn(value)) return false;
    return at_end() || peek() != 0xf1 || ieee_require_atn65(text);
  case 'B': return ieee_read_cxx_defaults(start, left);
  case 'z':
    return ieee_require_atn65(text) && ieee_require_atn65(text) && ieee_require_atn65(text) &&
           ieee_require_asn(value);
  case 'R': return ieee_read_reference(start);
  default: ieee_error(start, _("unrecognized C++ misc record")); return false;
  }
}

// parse_ty puts new tags at the front, so when a name was defined more than once the latest
// definition is found.
ieee_tag *ieee_reader::find_tag(std::string_view name) {
  for (ieee_tag &tag : tags_) {
    if (name == tag.name) return &tag;
  }
  return nullptr;
}

namespace {

/// The visibility in the low bits of a member's flags; none for the value no visibility has.
std::optional<debug_visibility> member_visibility(uint64_t flags) {
  switch (flags & 3) {
  case 0: return DEBUG_VISIBILITY_PUBLIC;
  case 1: return DEBUG_VISIBILITY_PRIVATE;
  case 2: return DEBUG_VISIBILITY_PROTECTED;
  default: return std::nullopt;
  }
}

// Flag bits above the two that hold the visibility. The friend bit is tested on base class entries
// as well as on methods.
constexpr uint64_t member_static = 0x4, member_friend = 0x10, member_const = 0x20,
                   member_volatile = 0x40;

}  // namespace

// Turns a struct that a TY record defined into a C++ class. It collects bases, members and methods
// from the records that follow, then replaces the struct in the tag's slot. Here count is the
// number of ASN and ATN65 records left, and each case must subtract exactly as many as it reads,
// or the loop would stop in the wrong place.
bool ieee_reader::ieee_read_cxx_class(size_t start, int64_t count) {
  uint64_t class_kind;
  std::string_view tag_name;
  if (!ieee_require_asn(class_kind) || !ieee_require_atn65(tag_name)) return false;
  count -= 2;
  ieee_tag *tag = find_tag(tag_name);
  if (tag == nullptr) {
    ieee_error(start, _("undefined C++ object"));
    return false;
  }
  // The struct's own fields supply the types and positions, since the C++ entries refer to them by
  // name. The pointer may be null, so the cases that need a field test it first.
  const debug_field *struct_fields = debug_get_fields(model, tag->type);
  auto field_named = [&](std::string_view wanted) -> std::optional<size_t> {
    if (struct_fields == nullptr) return std::nullopt;
    for (size_t i = 0; struct_fields[i] != nullptr; ++i) {
      const char *field_name = debug_get_field_name(model, struct_fields[i]);
      if (field_name != nullptr && wanted == field_name) return i;
    }
    return std::nullopt;
  };
  auto variable_named = [&](std::string_view wanted) -> ieee_var * {
    for (ieee_var &var : vars_) {
      if (var.name && *var.name == wanted) return &var;
    }
    return nullptr;
  };

  std::vector<debug_field> members;
  std::vector<debug_baseclass> bases;
  // Overloads share one group under their plain name, with a variant for each entry. Groups stay
  // in order of first appearance, which matters because class_samep compares methods in order.
  struct method_group {
    std::string_view name;
    std::vector<debug_method_variant> variants;
  };
  std::vector<method_group> methods;
  debug_type vptrbase = nullptr;
  bool ownvptr = false;

  while (count > 0) {
    const size_t spec = pos_;
    uint64_t letter, flags, value;
    std::string_view name, mangled, text;
    if (!ieee_require_asn(letter)) return false;
    --count;
    switch (letter) {
    case 'b': {
      uint64_t inline_flag;
      if (!ieee_require_asn(flags) || !ieee_require_atn65(name) || !ieee_require_asn(inline_flag) ||
          !ieee_require_atn65(text)) {
        return false;
      }
      count -= 4;
      // A friend is dropped after its four records have been read and counted; leaving sooner
      // would make the loop take the rest of them for a new entry.
      if (flags & member_friend) break;
      // Exactly one of two forms is accepted: a field name with a zero flag, or no field name with
      // a nonzero flag. Having both or neither is refused.
      if (text.empty() == (inline_flag == 0)) {
        ieee_error(spec, _("unsupported C++ object type"));
        return false;
      }
      debug_type base = debug_find_tagged_type(model, save(name), DEBUG_KIND_ILLEGAL);
      if (base == nullptr) {
        ieee_error(spec, _("C++ base class not defined"));
        return false;
      }
      // A base without a field name is placed at bit 0; otherwise it takes the position of the
      // field that stands for it in the struct.
      uint64_t bitpos = 0;
      if (!text.empty()) {
        if (struct_fields == nullptr) {
          ieee_error(spec, _("C++ object has no fields"));
          return false;
        }
        const std::optional<size_t> field = field_named(text);
        if (!field) {
          ieee_error(spec, _("C++ base class not found in container"));
          return false;
        }
        bitpos = debug_get_field_bitpos(model, struct_fields[*field]);
      }
      // The bits mean something else here than in member flags, where 2 is protected: for a base,
      // 2 is virtual and 1 is private. Flags of 3 thus make a virtual private base.
      bases.push_back(debug_make_baseclass(model, base, bitpos, (flags & 2) != 0,
                                           (flags & 1) != 0 ? DEBUG_VISIBILITY_PRIVATE
                                                            : DEBUG_VISIBILITY_PUBLIC));
      break;
    }
    case 'd': {
      if (!ieee_require_asn(flags) || !ieee_require_atn65(name) || !ieee_require_atn65(mangled))
        return false;
      count -= 3;
      const std::optional<debug_visibility> visibility = member_visibility(flags);
      if (!visibility) {
        ieee_error(spec, _("unknown C++ visibility"));
        return false;
      }
      if (flags & member_static) {
        // A static member has no field in the struct, so its type comes from the variable with the
        // mangled name. If there is none, built-in type 1, void, takes its place and the member is
        // still listed.
        ieee_var *var = variable_named(mangled);
        debug_type type = var != nullptr ? var->type : ieee_builtin_type(spec, 1);
        members.push_back(
            debug_make_static_member(model, save(name), type, save(mangled), *visibility));
        break;
      }
      if (struct_fields == nullptr) {
        ieee_error(spec, _("C++ object has no fields"));
        return false;
      }
      const std::optional<size_t> field = field_named(mangled);
      if (!field) {
        ieee_error(spec, _("C++ data member not found in container"));
        return false;
      }
      debug_field found = struct_fields[*field];
      debug_type type = debug_get_field_type(model, found);
      if (debug_get_type_kind(model, type) == DEBUG_KIND_POINTER) {
        // The slot table is made when the first pointer member needs it, with one place per struct
        // field. A field named by two entries uses the same slot for both. The indirection lets
        // ieee_read_reference change the member's type after the class has been built.
        if (tag->field_slots.empty()) {
          size_t fields = 0;
          while (struct_fields[fields] != nullptr) ++fields;
          tag->field_slots.resize(fields, nullptr);
        }
        debug_type *&slot = tag->field_slots[*field];
        if (slot == nullptr) slot = model.make<debug_type>(type);
        type = debug_make_indirect_type(model, slot, nullptr);
      }
      const uint64_t bitpos = debug_get_field_bitpos(model, found);
      const uint64_t bitsize = debug_get_field_bitsize(model, found);
      // All ones is refused as a position or size before it can get into the new field.
      if (bitpos == ~uint64_t{0} || bitsize == ~uint64_t{0}) {
        ieee_error(spec, _("bad C++ field bit pos or size"));
        return false;
      }
      members.push_back(debug_make_field(model, save(name), type, bitpos, bitsize, *visibility));
      break;
    }
    case 'm':
    case 'v': {
      uint64_t voffset = 0, control;
      if (!ieee_require_asn(flags) || !ieee_require_atn65(name) || !ieee_require_atn65(mangled))
        return false;
      if (letter == 'v' && !ieee_require_asn(voffset)) return false;
      if (!ieee_require_asn(control)) return false;
      // The letter was counted at the top of the loop. An m entry has four more records, and a v
      // entry five because it also carries voffset.
      count -= letter == 'v' ? 5 : 4;
      if (flags & member_friend) break;
      debug_type type;
      if (ieee_var *var = variable_named(mangled)) {
        // The variable's function type supplies the return type and parameters, which are rebuilt
        // as a method type with this class as its domain. The function's TY record must come
        // first, and one with a null parameter list is refused.
        if (debug_get_type_kind(model, var->type) != DEBUG_KIND_FUNCTION) {
          ieee_error(spec, _("bad type for C++ method function"));
          return false;
        }
        bool varargs = false;
        debug_type return_type = debug_get_return_type(model, var->type);
        const debug_type *args = debug_get_parameter_types(model, var->type, &varargs);
        if (return_type == nullptr || args == nullptr) {
          ieee_error(spec, _("no type information for C++ method function"));
          return false;
        }
        type = debug_make_method_type(model, return_type, tag->type, const_cast<debug_type *>(args),
                                      varargs);
      } else {
        // With no variable of that mangled name, the method gets a function type that returns void
        // and has a null parameter list, so it still appears in the class.
        type = debug_make_function_type(model, ieee_builtin_type(spec, 1), nullptr, false);
      }
      const std::optional<debug_visibility> visibility = member_visibility(flags);
      if (!visibility) {
        ieee_error(spec, _("unknown C++ visibility"));
        return false;
      }
      const bool constp = (flags & member_const) != 0;
      const bool volatilep = (flags & member_volatile) != 0;
      debug_method_variant variant;
      if (flags & member_static) {
        if (letter == 'v') {
          ieee_error(spec, _("C++ static virtual method"));
          return false;
        }
        variant = debug_make_static_method_variant(model, save(mangled), type, *visibility, constp,
                                                   volatilep);
      } else {
        variant =
            debug_make_method_variant(model, save(mangled), type, *visibility, constp, volatilep,
                                      voffset, letter == 'v' ? tag->type : nullptr);
      }
      auto group = std::find_if(methods.begin(), methods.end(),
                                [&](const method_group &m) { return m.name == name; });
      if (group == methods.end()) group = methods.insert(methods.end(), {name, {}});
      group->variants.push_back(variant);
      break;
    }
    // These entries add nothing to the class, but their records must be consumed: a string and a
    // number when bit 4 is set, or else a string alone when bit 8 is set.
    case 'o':
      if (!ieee_require_asn(flags)) return false;
      --count;
      if (flags & 4) {
        if (!ieee_require_atn65(text) || !ieee_require_asn(value)) return false;
        count -= 2;
      } else if (flags & 8) {
        if (!ieee_require_atn65(text)) return false;
        --count;
      } else {
        ieee_error(spec, _("unrecognized C++ object overhead spec"));
        return false;
      }
      break;
    case 'z': {
      uint64_t size, control;
      if (!ieee_require_atn65(text) || !ieee_require_asn(size) || !ieee_require_atn65(name) ||
          !ieee_require_asn(control)) {
        return false;
      }
      count -= 4;
      // An empty name means that the class has a vtable pointer of its own. Otherwise the name is
      // that of the class to take it from, which must already be tagged.
      if (name.empty()) {
        ownvptr = true;
      } else {
        vptrbase = debug_find_tagged_type(model, save(name), DEBUG_KIND_ILLEGAL);
        if (vptrbase == nullptr) {
          ieee_error(spec, _("undefined C++ vtable"));
          return false;
        }
      }
      break;
    }
    default: ieee_error(spec, _("unrecognized C++ object spec")); return false;
    }
  }

  std::vector<debug_method> method_list;
  for (const method_group &group : methods) {
    method_list.push_back(
        debug_make_method(model, save(group.name), model.make_list_of(group.variants)));
  }
  // The size is taken from the old struct before the slot is overwritten. tag->type leads through
  // this slot, so pointers, methods and variables made with it earlier now reach the class. The
  // letter u makes a union, and any other letter does not.
  const uint64_t size = debug_get_type_size(model, *tag->slot);
  *tag->slot = debug_make_object_type(model, class_kind != 'u', size, list_or_none(model, members),
                                      list_or_none(model, bases), list_or_none(model, method_list),
                                      vptrbase, ownvptr);
  return *tag->slot != nullptr;
}

// Handles the function whose block is innermost. A name and the default values come first; each
// record left after them gives the number of a parameter that is really a reference.
bool ieee_reader::ieee_read_cxx_defaults(size_t start, int64_t count) {
  if (blocks_.empty() || blocks_.back().function_index == ieee_no_function) {
    ieee_error(start, _("C++ default values not in a function"));
    return false;
  }
  std::string_view name, text;
  uint64_t defaults, value;
  if (!ieee_require_atn65(name) || !ieee_require_asn(defaults)) return false;
  count -= 2;
  // Bounded by the records left as well as by the stated number of defaults, so an excessive
  // number can't carry the loop past this record.
  for (uint64_t i = 0; i < defaults && count > 0; ++i) {
    uint64_t type;
    if (!ieee_require_asn(type)) return false;
    --count;
    switch (type) {
    // Types 0 and 4 have no value, 1 and 2 a number, 3 and 7 a string. The values are read to get
    // past them and are not kept.
    case 0:
    case 4: break;
    case 1:
    case 2:
      if (!ieee_require_asn(value)) return false;
      --count;
      break;
    case 3:
    case 7:
      if (!ieee_require_atn65(text)) return false;
      --count;
      break;
    default: ieee_error(start, _("unrecognized C++ default type")); return false;
    }
  }
  ieee_type &function = types_[blocks_.back().function_index];
  for (; count > 0; --count) {
    uint64_t index;
    if (!ieee_require_asn(index)) return false;
    // Parameters are numbered from 1, so 2 selects arg_slots[1], while 0 or a number past the end
    // gives null and an error. ty_procedure built the parameter list with indirect types through
    // these slots, so overwriting one changes the function's recorded type.
    debug_type *slot =
        index >= 1 && index <= function.arg_slots.size() ? function.arg_slots[index - 1] : nullptr;
    if (slot == nullptr || debug_get_type_kind(model, *slot) != DEBUG_KIND_POINTER) {
      ieee_error(start, _("reference parameter is not a pointer"));
      return false;
    }
    *slot = debug_make_reference_type(model, debug_get_target_type(model, *slot));
  }
  return true;
}

// Turns one recorded pointer into a reference. Kind 3 looks for a field of the named class, and
// the other kinds look for a variable. Both searches end with a slot, and overwriting that slot is
// what changes the type wherever it is used.
bool ieee_reader::ieee_read_reference(size_t start) {
  uint64_t kind;
  std::string_view class_name, name;
  if (!ieee_require_asn(kind)) return false;
  if (kind == 3 && !ieee_require_atn65(class_name)) return false;
  if (!ieee_require_atn65(name)) return false;
  debug_type *slot = nullptr;
  if (kind == 3) {
    // field_slots stays empty until a class entry with a pointer member fills it, so this record
    // has to follow the class record.
    if (ieee_tag *tag = find_tag(class_name); tag != nullptr && !tag->field_slots.empty()) {
      const debug_field *fields = debug_get_fields(model, tag->type);
      if (fields == nullptr) {
        ieee_error(start, _("C++ reference in class with no fields"));
        return false;
      }
      for (size_t i = 0; fields[i] != nullptr && i < tag->field_slots.size(); ++i) {
        const char *field_name = debug_get_field_name(model, fields[i]);
        if (field_name != nullptr && name == field_name) {
          slot = tag->field_slots[i];
          break;
        }
      }
    }
  } else {
    // IEEE_FUNCTION fits kinds 0 and 1 alike, because ty_procedure sets it without knowing whether
    // the function is global or static.
    auto fits = [&](ieee_var_kind var_kind) {
      switch (kind) {
      case 0:
        return var_kind == IEEE_EXTERNAL || var_kind == IEEE_GLOBAL || var_kind == IEEE_FUNCTION;
      case 1: return var_kind == IEEE_STATIC || var_kind == IEEE_FUNCTION;
      default: return var_kind == IEEE_LOCAL;
      }
    };
    // Goes from the highest index down, so the latest of several variables with one name wins if
    // its kind fits. Entries without a slot are passed over, as there is nothing in them to
    // overwrite.
    auto search = [&](std::vector<ieee_var> &table) -> bool {
      for (auto var = table.rbegin(); var != table.rend() && slot == nullptr; ++var) {
        if (var->slot == nullptr || !var->name || *var->name != name) continue;
        if (kind > 2) {
          ieee_error(start, _("unrecognized C++ reference type"));
          return false;
        }
        if (fits(var->kind)) slot = var->slot;
      }
      return true;
    };
    if (!search(vars_)) return false;
    // global_vars_ is a copy, but its entries hold the same slot pointers as the originals, so a
    // change made through it still reaches the recorded variable.
    if (slot == nullptr && global_vars_ && !search(*global_vars_)) return false;
  }
  if (slot == nullptr) {
    ieee_error(start, _("C++ reference not found"));
    return false;
  }
  if (debug_get_type_kind(model, *slot) != DEBUG_KIND_POINTER) {
    ieee_error(start, _("C++ reference is not pointer"));
    return false;
  }
  *slot = debug_make_reference_type(model, debug_get_target_type(model, *slot));
  return true;
}
