// The IEEE-695 writer's types: builtin indexes, defined types and their reuse, structs,
// classes with their C++ records, typedefs and tags.

#include <algorithm>
#include <cstdio>
#include <string>

#include "pallum/intl.h"
#include "quv/core/arch.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "tandriks/debug_info/ieee_writing.h"

namespace ieee_writing {

namespace {

/// A builtin's shape, to tell which standard names it may take.
struct builtin_shape {
  debug_type_kind kind;
  // Bytes, and zero for void.
  unsigned size;
  bool is_unsigned;
};

// Several indexes can share one shape: 6, 16 and 20 are all signed four-byte integers that differ
// in name alone. Index 0, the gap at 14 and 15, and anything past 24 have no shape.
std::optional<builtin_shape> shape_of_builtin(unsigned index) {
  switch (index) {
  case 1: return builtin_shape{DEBUG_KIND_VOID, 0, false};
  case 2:
  case 19: return builtin_shape{DEBUG_KIND_INT, 1, false};
  case 3: return builtin_shape{DEBUG_KIND_INT, 1, true};
  case 4:
  case 21:
  case 23:
  case 24: return builtin_shape{DEBUG_KIND_INT, 2, false};
  case 5:
  case 22: return builtin_shape{DEBUG_KIND_INT, 2, true};
  case 6:
  case 16:
  case 20: return builtin_shape{DEBUG_KIND_INT, 4, false};
  case 7:
  case 17:
  case 18: return builtin_shape{DEBUG_KIND_INT, 4, true};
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

// Spellings may share an index, as `long` and `long int` share 20. A row takes effect only if
// shape_of_builtin knows its index, so a new row may need a new case there too.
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
    // The name alone is not enough, because the shapes must agree too. A four-byte signed integer
    // is pushed as 6; a typedef of it called `int` finds row 16 with the same shape and yields 16.
    // Called `short` it finds 21, which is two bytes, and yields nothing, so it is written as an
    // ordinary typedef. An eight-byte `long` fails in the same way against 20.
    const std::optional<builtin_shape> named = shape_of_builtin(row.builtin);
    if (named && named->kind == shape->kind && named->size == shape->size &&
        named->is_unsigned == shape->is_unsigned) {
      return row.builtin;
    }
  }
  return std::nullopt;
}

}  // namespace

// Callers combine the result with 4, 0x20 and 0x40, so these values have to stay within the two
// lowest bits. Public, like any other value, gives 0.
uint64_t visibility_flags(debug_visibility visibility) {
  switch (visibility) {
  case DEBUG_VISIBILITY_PRIVATE: return 1;
  case DEBUG_VISIBILITY_PROTECTED: return 2;
  default: return 0;
  }
}

// Writes no record, since builtin indexes need no definition. The unsigned type directly follows
// the signed one of the same size: size 4 gives 6, or 7 when unsigned. Other sizes print a message
// and fail, which also applies to bool_type, as it comes through here.
bool ieee_writer::int_type(unsigned size, bool is_unsigned) {
  unsigned index;
  switch (size) {
  case 1: index = 2; break;
  case 2: index = 4; break;
  case 4: index = 6; break;
  case 8: index = 8; break;
  default: std::fprintf(stderr, _("IEEE unsupported integer type size %u\n"), size); return false;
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
  default: std::fprintf(stderr, _("IEEE unsupported complex type size %u\n"), size); return false;
  }
  // Zero means not yet written. The first request defines the type and stores its index, and later
  // ones just push that index. The size covers both parts, so a `size` of 4 is pushed as 8.
  if (*known != 0) return push(*known, size * 2);
  if (!ieee_define_named_type(nullptr, std::nullopt, size * 2, false, false, nullptr)) return false;
  number(static_cast<uint8_t>(code));
  id("");
  *known = stack_.back().index;
  return true;
}

// Looks through the enumerations seen so far, newest first, for one to complete or reuse, and
// writes a new definition otherwise. The table keeps the caller's pointers to tag, names and
// values rather than copies, so those arrays must outlive the lookups made by later calls.
bool ieee_writer::enum_type(const char *tag, const char **names, const int64_t *values) {
  auto same_tag = [&](const enum_definition &e) {
    // Two untagged enumerations count as having the same tag, so their members decide whether they
    // are one type.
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
    // Both lists must end together; otherwise one that is a prefix of the other would pass as
    // equal.
    return names[i] == nullptr && e.names[i] == nullptr;
  };
  bool local = false;
  std::optional<unsigned> index;
  enum_definition *referred = nullptr;
  for (auto e = enums_.rbegin(); e != enums_.rend(); ++e) {
    if (!same_tag(*e)) continue;
    // tag_type has handed out this index before the members were known. The definition must take
    // the same index, or the types already referring to it would point at nothing.
    if (!e->defined) {
      referred = &*e;
      index = e->index;
      break;
    }
    if (same_members(*e)) return push(e->index, 4, true);
    local = true;  // Another enumeration of the same tag.
  }
  // Values that count up from zero need no writing: 0, 1, 2 goes out as 'E' with names alone,
  // while 0, 2 goes out as 'N' with a value after each name. With no names at all the flag stays
  // true and an empty 'E' results.
  bool simple = true;
  for (size_t i = 0; names != nullptr && names[i] != nullptr; ++i) {
    if (values[i] != static_cast<int64_t>(i)) simple = false;
  }
  if (!ieee_define_named_type(tag, index, 4, true, local, nullptr)) return false;
  number(static_cast<uint8_t>(simple ? 'E' : 'N'));
  if (simple) number(4);
  for (size_t i = 0; names != nullptr && names[i] != nullptr; ++i) {
    if (!id(names[i])) return false;
    if (!simple) number(static_cast<uint64_t>(values[i]));
  }
  // A forward reference is completed in place, so its index stays as it was. A local definition is
  // not entered in the table, so a later unit cannot pick up an index that belongs to this unit's
  // block.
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
  // A builtin's pointer has an implied index, the builtin's own plus a fixed offset, and needs no
  // record. The result is no longer below the offset, so a pointer to that pointer takes the path
  // below and gets a definition.
  if (target->index < builtin_pointer_offset) {
    return push(target->index + builtin_pointer_offset, 4, true);
  }
  // Only shared targets are remembered. The index of a pointer to a local type would mean nothing
  // outside the unit that defines the type.
  if (!target->local) {
    if (unsigned known = modified(target->index).pointer; known != 0) return push(known, 4, true);
  }
  // The pointer inherits the target's locality, since a record in the global block must not refer
  // to a type in a unit's block.
  if (!ieee_define_named_type(nullptr, std::nullopt, 4, true, target->local, nullptr)) return false;
  number('P');
  number(target->index);
  if (!target->local) modified(target->index).pointer = stack_.back().index;
  return true;
}

// Expects the result type pushed first and the arguments after it in order. A negative `argcount`
// means the arguments are unknown, in which case none are popped.
bool ieee_writer::function_type(int argcount, bool varargs) {
  bool local = false;
  std::vector<unsigned> args;
  if (argcount > 0) {
    args.resize(static_cast<size_t>(argcount));
    // The last argument is on top of the stack, so filling from the end restores the declared
    // order. One local argument is enough to make the whole function type local.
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
  if (!ieee_define_named_type(nullptr, std::nullopt, 0, false, local, &definition)) return false;
  number('x');
  number(0x41);
  number(0);
  number(0);
  number(result->index);
  if (argcount < 0) {
    // All bits set marks the argument list as unknown, as distinct from a count of zero.
    number(~uint64_t{0});
  } else {
    // A variable argument list is counted as one more argument, whose type is the builtin pointer
    // to void: two arguments and varargs give a count of 3 followed by three indexes.
    number(static_cast<uint64_t>(argcount) + (varargs ? 1 : 0));
  }
  for (unsigned arg : args) number(arg);
  if (varargs) number(builtin_pointer_offset + builtin_void);
  number(0);
  stack_.back().function_definition = std::move(definition);
  // The bytes after the define call went to the local list, so the output has to be pointed back
  // before anything else is written.
  current_ = saved;
  if (argcount < 0 && !local) modified(result->index).no_arguments = stack_.back().index;
  return true;
}

// The domain type lies above the arguments and must come off first, or function_type would take it
// for the last argument. It is not recorded.
bool ieee_writer::method_type(bool has_domain, int argcount, bool varargs) {
  if (has_domain && !pop_unused()) return false;
  return function_type(argcount, varargs);
}

// The record is that of a plain pointer. The flag lives on the stack entry, where struct_field
// sees it and adds a C++ record saying that the field is a reference.
bool ieee_writer::reference_type() {
  if (!pointer_type()) return false;
  stack_.back().reference = true;
  return true;
}

// The range takes its size and sign from the element type, and the sign is written inverted, 1 for
// signed.
bool ieee_writer::range_type(int64_t lower, int64_t upper) {
  std::optional<written_type> element = pop_used();
  if (!element) return false;
  if (!ieee_define_named_type(nullptr, std::nullopt, element->size, element->is_unsigned,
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
  // Bounds are inclusive: 0 to 9 over a four-byte element gives 40. With equal bounds, or an upper
  // bound below the lower one, the size stays that of one element.
  if (lower < upper) size *= static_cast<unsigned>(upper - lower + 1);
  if (!element->local) {
    // The same element and bounds give the same type, so a match is pushed without a new record.
    // The list hangs on the element type, which leaves just the bounds to compare.
    for (const modified_type::array &known : modified(element->index).arrays) {
      if (known.lower == lower && known.upper == upper) return push(known.index, size);
    }
  }
  if (!ieee_define_named_type(nullptr, std::nullopt, size, false, element->local, nullptr)) {
    return false;
  }
  // Both forms carry the inclusive upper bound, as the reader takes it.
  if (lower == 0) {
    number('Z');
    number(element->index);
    number(static_cast<uint64_t>(upper));
  } else {
    number('A');
    number(element->index);
    number(static_cast<uint64_t>(lower));
    number(static_cast<uint64_t>(upper));
  }
  if (!element->local) {
    modified(element->index).arrays.push_back({stack_.back().index, lower, upper});
  }
  return true;
}

bool ieee_writer::set_type(bool) {
  std::optional<written_type> element = pop_used();
  if (!element) return false;
  if (!ieee_define_named_type(nullptr, std::nullopt, 0, false, element->local, nullptr))
    return false;
  number('s');
  number(4);
  number(element->index);
  return true;
}

// Both operand types come off unused, and the builtin double stands in with a size of 8.
bool ieee_writer::offset_type() {
  if (!pop_unused() || !pop_unused()) return false;
  return push(builtin_double, 8);
}

bool ieee_writer::start_source(const char *) { return true; }
bool ieee_writer::empty_type() { return push(0, 0); }
bool ieee_writer::void_type() { return push(builtin_void, 0); }
bool ieee_writer::bool_type(unsigned size) { return int_type(size, true); }
// Nothing is written for the tag itself, but the type is popped as used, which lets a definition
// held aside go out.
bool ieee_writer::tag(const char *) { return pop_used().has_value(); }
bool ieee_writer::int_constant(const char *, uint64_t) { return true; }
bool ieee_writer::float_constant(const char *, double) { return true; }
// The constant is not written, but its type is on the stack and has to come off to keep later pops
// in step.
bool ieee_writer::typed_constant(const char *, uint64_t) { return pop_unused().has_value(); }
bool ieee_writer::const_type() { return qualified_type(1); }
bool ieee_writer::volatile_type() { return qualified_type(2); }

// `qualifier` is 1 for const and 2 for volatile, and each has its own remembered index per target,
// with zero for none. A type with both is built by two calls, the second qualifying the result of
// the first.
bool ieee_writer::qualified_type(unsigned qualifier) {
  std::optional<written_type> target = pop_used();
  if (!target) return false;
  if (!target->local) {
    const modified_type &m = modified(target->index);
    const unsigned known = qualifier == 1 ? m.const_qualified : m.volatile_qualified;
    if (known != 0) return push(known, target->size, target->is_unsigned);
  }
  if (!ieee_define_named_type(nullptr, std::nullopt, target->size, target->is_unsigned,
                              target->local, nullptr)) {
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

// Opens a definition that struct_field and class_baseclass extend and end_struct writes out. Types
// are matched by name and then by id, so different types of one name can coexist: the first is
// shared and a later one is made local, because a shared one of that name exists.
bool ieee_writer::start_struct_type(const char *tag, unsigned id, bool is_struct, unsigned size) {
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
    // A shared type already written is being described again. The walk still delivers its fields,
    // so the entry goes on the stack as usual, but end_struct drops what was gathered. A local
    // type is not ignored and is written again.
    if (!same->to_define && !same->type.local) ignore = true;
    // A type known so far by reference takes the locality just worked out from its namesakes; one
    // defined earlier keeps what it had.
    local = same->to_define ? local : same->type.local;
  }
  byte_list *saved = current_;
  byte_list definition;
  if (!ieee_define_named_type(tag, index, size, true, local, &definition)) return false;
  number(static_cast<uint8_t>(is_struct ? 'S' : 'U'));
  number(size);
  current_ = saved;
  written_type &top = stack_.back();
  top.name = name;
  top.ignore = ignore;
  top.struct_definition = std::move(definition);
  written_type saved_type = top;
  // The table's copy must not carry the half-built definition, because tag_type pushes copies of
  // it, and struct_field and end_struct take an entry with a definition for an open struct.
  saved_type.struct_definition.reset();
  if (same != nullptr) {
    same->type = saved_type;
    // Clearing this marks the type as defined, which is what makes the next description of it
    // ignored.
    same->to_define.reset();
  } else {
    definitions.push_back({id, saved_type, std::nullopt});
  }
  return true;
}

// Builds a complete name and attribute record in `into`, leaving the current output as it was. The
// count covers the entries that follow it: 'R', the kind, the name, and the class name if there is
// one.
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
  // The field's type is on top and the open struct just below it.
  if (stack_.size() < 2 || !stack_[stack_.size() - 2].struct_definition) return false;
  // The type is popped as unused, so that a struct being dropped does not cause its field types to
  // be written.
  if (stack_[stack_.size() - 2].ignore) return pop_unused().has_value();
  std::optional<written_type> field = pop_used();
  written_type &owner = stack_.back();
  // A struct in the global block cannot refer to a type of one unit, so a local field makes the
  // whole struct local. end_struct reads this flag when it picks the block.
  if (field->local) owner.local = true;
  if (class_definition *cls = owner.class_record.get()) {
    byte_list *saved = current_;
    current_ = &cls->misc;
    // Four entries are added here, and `misc_count` must rise by the same number, since end_struct
    // writes it ahead of them. The name appears twice because the second place, which
    // class_static_member fills with the physical name, has nothing else to hold.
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
  // An ordinary field is placed in bytes and a bitfield in bits. A four-byte integer at bit 64
  // with bitsize 0 or 32 gets offset 8; three bits of it at bit 35 get a 'g' type of width 3 and
  // offset 35.
  if (field->size == 0 || bitsize == 0 || bitsize == uint64_t{field->size} * 8) {
    offset = bitpos / 8;
  } else {
    byte_list *saved = current_;
    if (!ieee_define_named_type(nullptr, std::nullopt, 0, field->is_unsigned, field->local,
                                nullptr)) {
      return false;
    }
    number('g');
    number(field->is_unsigned ? 0 : 1);
    number(bitsize);
    number(field->index);
    // The define call pushed the bitfield type, so it is popped here to leave the struct on top
    // again.
    index = pop_used()->index;
    current_ = saved;
    offset = bitpos;
  }
  // Looked up anew, because the push and pop for a bitfield may have moved the stack's entries.
  written_type &struct_entry = stack_.back();
  byte_list *saved = current_;
  current_ = &*struct_entry.struct_definition;
  bool ok = id(name);
  number(index);
  number(offset);
  current_ = saved;
  return ok;
}

bool ieee_writer::end_class_type() { return end_struct(true); }

// Writes out what was gathered for the struct on top and leaves its entry on the stack as a
// finished type. An ignored one writes nothing but is still closed, so later field calls cannot
// extend it.
bool ieee_writer::end_struct(bool is_class) {
  if (stack_.empty() || !stack_.back().struct_definition) return false;
  written_type &top = stack_.back();
  if (!top.ignore) {
    if (is_class && top.class_record) {
      class_definition &cls = *top.class_record;
      byte_list *saved = current_;
      // The vtable entry comes last because the highest offset is not known until all the methods
      // are in. An empty name says that the class owns its vtable; otherwise the holder's name is
      // given.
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
      // The count precedes the entries, which is why they were collected apart until now. It has
      // to equal the number of entries in `misc`; the reference records after them carry their own
      // counts.
      number(cls.misc_count);
      cxx_.insert(cxx_.end(), cls.misc.begin(), cls.misc.end());
      cxx_.insert(cxx_.end(), cls.references.begin(), cls.references.end());
      current_ = saved;
    }
    byte_list *saved = current_;
    // Chosen at the end rather than at the start, since a field may have made the struct local in
    // between.
    use_types_list(top.local);
    current_->insert(current_->end(), top.struct_definition->begin(), top.struct_definition->end());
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
  // The class holding the vtable was pushed by the walk and must come off before the new struct
  // goes on. The record refers to it by name, so an unnamed entry is a failure.
  if (has_vptr && !owns_vptr) {
    std::optional<written_type> vclass = pop_unused();
    if (!vclass || vclass->name.empty()) return false;
    holder = vclass->name;
  }
  // The generated name is passed for an untagged class, because the C++ records identify classes
  // by name.
  if (!start_struct_type(name.c_str(), id, is_struct, size)) return false;
  auto cls = std::make_shared<class_definition>();
  // The name index is reserved now, as the entries gathered below refer to it, while the record
  // that introduces it is written by end_struct.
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
  // The type is dropped: the entry holds just the names and flags, and no field is added to the
  // struct.
  if (!pop_unused()) return false;
  class_definition *cls = open_class();
  if (cls == nullptr) return false;
  byte_list *saved = current_;
  current_ = &cls->misc;
  asn(cls->misc_index, 'd');
  // The 4 marks a static member, as it does in class_static_method_variant.
  asn(cls->misc_index, visibility_flags(visibility) | 4);
  const bool ok = atn65(cls->misc_index, name) && atn65(cls->misc_index, physname);
  current_ = saved;
  cls->misc_count += 4;
  return ok;
}

// The base type is on top of the open class. A non-virtual base `shape` at bit 64 becomes a field
// `_b$shape` at offset 8 and an entry in the class record. A virtual one gets the entry alone,
// under `_vb$shape`, and its `bitpos` is not used.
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
  // Only the pointer is kept, so the name must stay valid until class_end_method. The variants in
  // between read it, and a second start before the end fails.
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
  // A virtual method brings a second type, its context, under the method's own.
  if (has_context && !pop_unused()) return false;
  class_definition *cls = open_class();
  if (cls == nullptr || cls->method == nullptr) return false;
  // The first virtual method may have offset 0, so the context also counts as a sign of being
  // virtual.
  const bool is_virtual = has_context || voffset > 0;
  byte_list *saved = current_;
  current_ = &cls->misc;
  asn(cls->misc_index, is_virtual ? 'v' : 'm');
  asn(cls->misc_index, visibility_flags(visibility) | (constp ? 0x20 : 0) | (volatilep ? 0x40 : 0));
  bool ok = atn65(cls->misc_index, cls->method) && atn65(cls->misc_index, physname);
  if (is_virtual) {
    asn(cls->misc_index, voffset);
    cls->highest_voffset = std::max(cls->highest_voffset, voffset);
    // The offset is a sixth entry that a non-virtual method lacks; the five common ones are added
    // below.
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
  // typdef creates the list when it looks a name up, so a name can be present with nothing in it
  // after a failed write.
  if (found == typedefs_.end() || found->second.empty()) return false;
  // The newest definition wins when a name has been given to several types.
  stack_.push_back(found->second.back().type);
  return true;
}

// Refers to a tagged type that may not be defined yet. If it is unknown, an index is reserved and
// entered as undefined, and enum_type or start_struct_type later defines the type under that
// index.
bool ieee_writer::tag_type(const char *name, unsigned id, debug_type_kind kind) {
  if (kind == DEBUG_KIND_ENUM) {
    for (auto e = enums_.rbegin(); e != enums_.rend(); ++e) {
      if (name != nullptr && e->tag != nullptr && std::string_view(e->tag) == name) {
        return push(e->index, 4, true);
      }
    }
    // An enumeration without a name cannot be matched to an earlier one, so it gets a new index
    // here.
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
  // The stored kind marks the entry as awaiting its definition; start_struct_type clears it.
  definitions.push_back({id, type, kind});
  stack_.push_back(type);
  return true;
}

bool ieee_writer::typdef(const char *name) {
  if (stack_.empty()) return false;
  const written_type &top = stack_.back();
  std::vector<named_definition> &definitions = typedefs_[name];
  // A standard name over a matching shape needs no record. The builtin's index is stored under the
  // name, so typedef_type later pushes, say, 16 for `int` in place of 6.
  if (std::optional<unsigned> builtin = standard_builtin(top.index, name)) {
    written_type recorded = top;
    recorded.index = *builtin;
    recorded.function_definition.reset();
    definitions.push_back({top.index, recorded, std::nullopt});
    return pop_used().has_value();
  }
  for (const named_definition &d : definitions) {
    // Here `id` holds the index of the type being named, so the same name for the same type is
    // written once.
    if (!d.type.local && d.id == top.index) return pop_used().has_value();
  }
  // Worked out before the pop, which ends the life of `top`. A name already used for another type
  // makes this one local: if `word` was first given to type 7, a later `word` for type 9 goes in
  // the unit's block.
  const bool local = top.local || !definitions.empty();
  std::optional<written_type> type = pop_used();
  if (!ieee_define_named_type(name, std::nullopt, type->size, type->is_unsigned, local, nullptr)) {
    return false;
  }
  number('T');
  number(type->index);
  written_type recorded = stack_.back();
  definitions.push_back({type->index, recorded, std::nullopt});
  // The define call pushed the new typedef, while the walk expects the named type to be consumed
  // and nothing left in its place.
  return pop_unused().has_value();
}

}  // namespace ieee_writing
