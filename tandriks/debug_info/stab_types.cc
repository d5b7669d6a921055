// Stabs type strings: references, definitions and every type descriptor.

#include <cstring>

#include "pallum/intl.h"
#include "pallum/scope.h"
#include "tandriks/debug_info/stabs_reader.h"

namespace {

/// Type strings nest no deeper than this in real programs; damaged ones may nest endlessly.
constexpr int type_depth_limit = 500;

// Tells a type number from a descriptor letter. The attribute loop in parse_stab_type relies on it
// too: "@" before a number start is an offset type, not an attribute.
bool is_number_start(char c) { return (c >= '0' && c <= '9') || c == '(' || c == '-'; }

// Steps over one required character. On a mismatch p stays put and the report quotes orig, the
// start of the construct, so callers only have to return their failure value.
bool expect(const char *&p, char c, const char *orig) {
  if (*p != c) {
    bad_stab(orig);
    return false;
  }
  ++p;
  return true;
}

// Reads "number;lower;upper;" after the "r". Ranges also encode base types, so the bounds are
// first matched against known patterns for void, float, complex and integer types; whatever
// matches none becomes a true range over the base. The order of the tests matters, since several
// patterns overlap.
debug_type parse_range(stabs_state &state, const char *type_name, const char *&p,
                       const stab_type_number *defined) {
  const char *orig = p;
  stab_type_number base;
  if (!parse_stab_type_number(p, base)) return nullptr;
  // True when the range is over the very type being defined, as in "1=r1;0;127;". Such a type has
  // no separate base, so only the bounds can say what it is.
  const bool self =
      defined != nullptr && base.file == defined->file && base.index == defined->index;
  debug_handle &model = state.model;
  debug_type index_type = nullptr;
  // "=" after the number means the index type is defined in place. Rewinding lets parse_stab_type
  // see the number again and record the definition. With index_type set, the bound patterns below
  // are skipped and the result is a range.
  if (*p == '=') {
    p = orig;
    index_type = parse_stab_type(state, nullptr, p, nullptr);
    if (index_type == nullptr) return nullptr;
  }
  if (*p == ';') ++p;
  const char *lower_text = p;
  bool lower_overflow = false;
  const int64_t lower = static_cast<int64_t>(parse_number(p, &lower_overflow));
  if (!expect(p, ';', orig)) return nullptr;
  const char *upper_text = p;
  bool upper_overflow = false;
  const int64_t upper = static_cast<int64_t>(parse_number(p, &upper_overflow));
  if (!expect(p, ';', orig)) return nullptr;
  // The 64-bit limits are written in octal and can overflow, so they are recognised by their text:
  // 01 and 21 zeros is 2^63, 0 and 21 sevens is 2^63-1, 01 and 21 sevens is 2^64-1. The ";" is
  // part of the comparison, so a longer number with the same beginning does not match. Other
  // overflows draw a warning and carry on with the values parse_number gave.
  if (lower_overflow || upper_overflow) {
    if (index_type == nullptr) {
      if (std::strncmp(lower_text, "01000000000000000000000;", 24) == 0 &&
          std::strncmp(upper_text, "0777777777777777777777;", 23) == 0) {
        return debug_make_int_type(model, 8, false);
      }
      if (!lower_overflow && lower == 0 &&
          std::strncmp(upper_text, "01777777777777777777777;", 24) == 0) {
        return debug_make_int_type(model, 8, true);
      }
    }
    warn_stab(orig, _("numeric overflow"));
  }
  if (index_type == nullptr) {
    if (self && lower == 0 && upper == 0) return debug_make_void_type(model);
    // Must precede the float test, whose condition also covers this case. With bounds 8 and 0, a
    // self range is an 8-byte complex type, while a range over another type is an 8-byte float.
    if (self && upper == 0 && lower > 0) {
      return debug_make_complex_type(model, static_cast<unsigned>(lower));
    }
    if (upper == 0 && lower > 0) return debug_make_float_type(model, static_cast<unsigned>(lower));
    // Bounds 0 and -1 do not give the size, so the type name decides: the two "long long"
    // spellings give 8 bytes and anything else a 4-byte unsigned type. This has to come before the
    // negative-upper test below, which would read -1 as one byte.
    if (lower == 0 && upper == -1) {
      if (type_name != nullptr && std::strcmp(type_name, "long long int") == 0) {
        return debug_make_int_type(model, 8, false);
      }
      if (type_name != nullptr && std::strcmp(type_name, "long long unsigned int") == 0) {
        return debug_make_int_type(model, 8, true);
      }
      return debug_make_int_type(model, 4, true);
    }
    // Only a self range counts as the signed one-byte type; 0 to 127 over another type is an
    // ordinary subrange.
    if (self && lower == 0 && upper == 127) return debug_make_int_type(model, 1, false);
    if (lower == 0) {
      // A small negative upper bound is a byte count for an unsigned type: 0 and -4 give 4 bytes.
      if (upper < 0 && upper >= -8)
        return debug_make_int_type(model, static_cast<unsigned>(-upper), true);
      if (upper == 0xff) return debug_make_int_type(model, 1, true);
      if (upper == 0xffff) return debug_make_int_type(model, 2, true);
      if (upper == 0xffffffff) return debug_make_int_type(model, 4, true);
    }
    // Here the byte count sits in the lower bound: -4 and 0 give 4 unsigned bytes. Except for -8,
    // this needs a self range, because -4 to 0 over another type can be a real subrange.
    if (upper == 0 && lower < 0 && lower >= -8 && (self || lower == -8)) {
      return debug_make_int_type(model, static_cast<unsigned>(-lower), true);
    }
    // Signed types match in two spellings of the lower bound: for upper 127, either -128 (-127 -
    // 1) or 128 (127 + 1) gives one signed byte.
    if (lower == -upper - 1 || lower == upper + 1) {
      if (upper == 0x7f) return debug_make_int_type(model, 1, false);
      if (upper == 0x7fff) return debug_make_int_type(model, 2, false);
      if (upper == 0x7fffffff) return debug_make_int_type(model, 4, false);
      if (upper == 0x7fffffffffffffff) return debug_make_int_type(model, 8, false);
    }
  }
  // A self range that matched no pattern cannot fall back on its base, because the base is the
  // type still being built; parse_stab_type records the number only after the descriptor returns.
  if (self) {
    bad_stab(orig);
    return nullptr;
  }
  // An index type defined in place is already at hand; otherwise the base number is looked up. A
  // base that is not found costs only a warning, and a 4-byte signed integer stands in for it.
  if (index_type == nullptr) index_type = state.stab_find_type(base);
  if (index_type == nullptr) {
    warn_stab(orig, _("missing index type"));
    index_type = debug_make_int_type(model, 4, false);
  }
  return debug_make_range_type(model, index_type, lower, upper);
}

// Reads "r", an index type, ";", two bounds each closed by ";", and then the element type. The "a"
// has already been consumed by parse_descriptor.
debug_type parse_array(stabs_state &state, const char *&p, bool is_string) {
  const char *orig = p;
  debug_handle &model = state.model;
  if (!expect(p, 'r', orig)) return nullptr;
  // The number is read through a separate pointer because p may have to stay at its start. Number
  // 0,0 without "=" names no index type, so it is skipped and "int" is used, created at 4 bytes if
  // the model has none. Any other number is read again in full by parse_stab_type.
  const char *ahead = p;
  stab_type_number number;
  if (!parse_stab_type_number(ahead, number)) return nullptr;
  debug_type index_type;
  if (number.file != 0 || number.index != 0 || *ahead == '=') {
    index_type = parse_stab_type(state, nullptr, p, nullptr);
    if (index_type == nullptr) return nullptr;
  } else {
    p = ahead;
    index_type = debug_find_named_type(model, "int");
    if (index_type == nullptr) index_type = debug_make_int_type(model, 4, false);
  }
  if (!expect(p, ';', orig)) return nullptr;
  bool adjustable = false;
  int64_t bounds[2];
  for (int64_t &bound : bounds) {
    // A bound that starts with neither a digit nor "-" carries a one-character prefix, which marks
    // the array as adjustable. The prefix is skipped and the number after it is still read, to
    // bring p to the ";".
    if (*p != '-' && !(*p >= '0' && *p <= '9')) {
      if (*p == '\0') {
        bad_stab(orig);
        return nullptr;
      }
      ++p;
      adjustable = true;
    }
    bound = static_cast<int64_t>(parse_number(p, nullptr));
    if (!expect(p, ';', orig)) return nullptr;
  }
  debug_type element = parse_stab_type(state, nullptr, p, nullptr);
  if (element == nullptr) return nullptr;
  // One adjustable bound discards both: the array gets 0 to -1, whatever numbers were read.
  if (adjustable) {
    bounds[0] = 0;
    bounds[1] = -1;
  }
  return debug_make_array_type(model, element, index_type, bounds[0], bounds[1], is_string);
}

// Reads "name:value," pairs up to ";". Each pair needs its comma, the last one included:
// "red:0,green:1,;" gives the names red and green with values 0 and 1.
debug_type parse_enum(stabs_state &state, const char *&p) {
  const char *orig = p;
  // A leading "-" introduces a prefix that is not kept; everything through its ":" is skipped
  // before the first name.
  if (*p == '-') {
    while (*p != ':') {
      if (*p == '\0') {
        bad_stab(orig);
        return nullptr;
      }
      ++p;
    }
    ++p;
  }
  std::vector<const char *> names;
  std::vector<int64_t> values;
  while (*p != '\0' && *p != ';' && *p != ',') {
    const char *name_start = p;
    while (*p != ':') {
      if (*p == '\0') {
        bad_stab(orig);
        return nullptr;
      }
      ++p;
    }
    // The name is a slice of the stab text without a terminator of its own, so state.save turns it
    // into a C string. Each turn pushes one name and one value, which keeps the two lists
    // parallel.
    names.push_back(state.save(std::string_view(name_start, p - name_start)));
    ++p;
    values.push_back(static_cast<int64_t>(parse_number(p, nullptr)));
    if (!expect(p, ',', orig)) return nullptr;
  }
  if (*p == ';') ++p;
  return debug_make_enum_type(state.model, state.model.make_list_of(names),
                              state.model.make_list_of(values));
}

// Reads an optional "/" and digit before a field's type. Without the "/" nothing is consumed and
// the field is public. An unknown digit is consumed with a warning and also gives public, but a
// terminator is never stepped over.
debug_visibility field_visibility(const char *&p, const char *orig) {
  if (*p != '/') return DEBUG_VISIBILITY_PUBLIC;
  ++p;
  const char c = *p;
  if (c != '\0') ++p;
  switch (c) {
  case '0': return DEBUG_VISIBILITY_PRIVATE;
  case '1': return DEBUG_VISIBILITY_PROTECTED;
  case '2': return DEBUG_VISIBILITY_PUBLIC;
  default:
    warn_stab(orig, _("unknown visibility character for field"));
    return DEBUG_VISIBILITY_PUBLIC;
  }
}

/// The fields up to ";" or the first method; false after a report.
bool parse_fields(stabs_state &state, const char *&p, std::vector<debug_field> &fields,
                  bool &statics) {
  const char *orig = p;
  debug_handle &model = state.model;
  while (*p != ';' && *p != '\0') {
    // Compiler-made fields are written "$v" or ".v", a letter, a context type, ":", the field
    // type, "," and a bit position. "$vb5:*6,32;" is a pointer to type 6 at bit 32, named "_vb$"
    // plus the name of type 5. A "_" after the marker means an ordinary field name, handled
    // further down.
    if ((*p == '$' || *p == '.') && p[1] != '_') {
      ++p;
      if (!expect(p, 'v', orig)) return false;
      const char letter = *p;
      if (letter != '\0') ++p;
      debug_type context = parse_stab_type(state, nullptr, p, nullptr);
      if (context == nullptr || !expect(p, ':', orig)) return false;
      debug_type type = parse_stab_type(state, nullptr, p, nullptr);
      if (type == nullptr || !expect(p, ',', orig)) return false;
      const uint64_t bitpos = parse_number(p, nullptr);
      if (!expect(p, ';', orig)) return false;
      const char *name;
      if (letter == 'f') {
        name = "_vptr$";
      } else if (letter == 'b') {
        const char *context_name = debug_get_type_name(model, context);
        // The field is kept even when its context has no name, so the layout stays complete; only
        // the field's name is a placeholder.
        if (context_name == nullptr) {
          warn_stab(orig, _("unnamed $vb type"));
          context_name = "FOO";
        }
        name = state.save(std::string("_vb$") + context_name);
      } else {
        warn_stab(orig, _("unrecognized C++ abbreviation"));
        name = "INVALID_CPLUSPLUS_ABBREV";
      }
      // This form has no bit size in its text, hence the 0.
      fields.push_back(debug_make_field(model, name, type, bitpos, 0, DEBUG_VISIBILITY_PRIVATE));
      continue;
    }
    const char *colon = std::strchr(p, ':');
    if (colon == nullptr) {
      bad_stab(orig);
      return false;
    }
    // p is left at the name, because parse_methods reads it again from there.
    if (colon[1] == ':') return true;  // The methods begin.
    const char *name = state.save(std::string_view(p, colon - p));
    p = colon + 1;
    debug_visibility visibility = field_visibility(p, orig);
    debug_type type = parse_stab_type(state, nullptr, p, nullptr);
    if (type == nullptr) return false;
    // ":" where a "," would introduce the bit position marks a static member. The text up to ";"
    // is its linkage name, and it has no offset or size.
    if (*p == ':') {
      ++p;
      const char *end = std::strchr(p, ';');
      if (end == nullptr) {
        bad_stab(orig);
        return false;
      }
      const char *physname = state.save(std::string_view(p, end - p));
      p = end + 1;
      fields.push_back(debug_make_static_member(model, name, type, physname, visibility));
      // Lets parse_struct choose an object type even if the class has no bases or methods.
      statics = true;
      continue;
    }
    if (!expect(p, ',', orig)) return false;
    const uint64_t bitpos = parse_number(p, nullptr);
    if (!expect(p, ',', orig)) return false;
    const uint64_t bitsize = parse_number(p, nullptr);
    if (!expect(p, ';', orig)) return false;
    // A field at bit 0 with no width holds no data, so it is marked as ignorable whatever
    // visibility was written.
    if (bitpos == 0 && bitsize == 0) visibility = DEBUG_VISIBILITY_IGNORE;
    fields.push_back(debug_make_field(model, name, type, bitpos, bitsize, visibility));
  }
  return true;
}

/// Whether a variant's type lacks the argument list, which its mangled text then supplies.
bool is_stub(debug_handle &model, debug_type type) {
  bool varargs = false;
  return debug_get_type_kind(model, type) == DEBUG_KIND_METHOD &&
         debug_get_parameter_types(model, type, &varargs) == nullptr;
}

/// The methods of a class whose tag is `tag_name` and whose own number is `defined`.
bool parse_methods(stabs_state &state, const char *&p, const char *tag_name,
                   const stab_type_number *defined, std::vector<debug_method> &methods) {
  // Outer loop: one turn for each method name, ended by "::". Inner loop: one turn for each
  // overload of that name, until a ";" stands where the next overload's type would begin.
  const char *orig = p;
  debug_handle &model = state.model;
  while (*p != ';' && *p != '\0') {
    const char *scope = std::strstr(p, "::");
    if (scope == nullptr) {
      bad_stab(orig);
      return false;
    }
    const char *name = state.save(std::string_view(p, scope - p));
    // What the linkage name is built from: an operator keeps the marker before its spelling.
    const char *field_name = name;
    p = scope + 2;
    // Operators carry their spelling after the "::", closed by ".". From "op$::+=." the method is
    // named "+=" and field_name becomes "op$+=".
    if (std::strncmp(name, "op$", 3) == 0) {
      const char *dot = std::strchr(p, '.');
      if (dot == nullptr) {
        bad_stab(orig);
        return false;
      }
      name = state.save(std::string_view(p, dot - p));
      field_name = state.save(std::string("op$") + name);
      p = dot + 1;
    }
    std::vector<debug_method_variant> variants;
    // A type that the virtual branch has already consumed and that belongs to the next overload.
    // It is used in place of a fresh parse, then cleared so that it serves only once.
    debug_type ahead = nullptr;
    while (*p != ';' && *p != '\0') {
      debug_type type = ahead != nullptr ? ahead : parse_stab_type(state, nullptr, p, nullptr);
      ahead = nullptr;
      if (type == nullptr || !expect(p, ':', orig)) return false;
      const char *end = std::strchr(p, ';');
      if (end == nullptr) {
        bad_stab(orig);
        return false;
      }
      // For a stub this is not yet the final linkage name but the text from which
      // parse_stab_argtypes builds both name and argument types.
      const char *physname = state.save(std::string_view(p, end - p));
      p = end + 1;
      bool stub = is_stub(model, type);
      debug_visibility visibility = DEBUG_VISIBILITY_PUBLIC;
      if (*p == '0') visibility = DEBUG_VISIBILITY_PRIVATE;
      if (*p == '1') visibility = DEBUG_VISIBILITY_PROTECTED;
      if (*p != '\0') ++p;
      bool constp = false, volatilep = false;
      switch (*p) {
      case 'A': ++p; break;
      case 'B':
        constp = true;
        ++p;
        break;
      case 'C':
        volatilep = true;
        ++p;
        break;
      case 'D':
        constp = volatilep = true;
        ++p;
        break;
      // The qualifier letter is absent and this character is already the method kind, so it is
      // left for the next switch.
      case '*':
      case '?':
      case '.': break;
      default: warn_stab(orig, _("const/volatile indicator missing")); break;
      }
      uint64_t voffset = 0;
      debug_type context = nullptr;
      bool is_static = false;
      switch (*p) {
      case '*': {
        ++p;
        // Keeps the low 31 bits of the table offset: 2147483649 (0x80000001) becomes 1.
        voffset = parse_number(p, nullptr) & 0x7fffffff;
        if (!expect(p, ';', orig)) return false;
        // A type after the offset is ambiguous until the character behind it is seen. ":" means it
        // starts the next overload, ";" means it is the context of this virtual method. If a ";"
        // follows the offset directly there is no context, and that ";" ends the overload list.
        if (*p != ';') {
          debug_type next = parse_stab_type(state, nullptr, p, nullptr);
          if (next == nullptr) return false;
          if (*p == ':') {
            ahead = next;
          } else if (*p == ';') {
            context = next;
            ++p;
          } else {
            bad_stab(orig);
            return false;
          }
        }
        break;
      }
      case '?':
        ++p;
        is_static = true;
        // A static method whose text does not begin with its own name also takes the stub path,
        // even if its type already lists arguments.
        if (std::strncmp(physname, name, std::strlen(name)) != 0) stub = true;
        break;
      case '.': ++p; break;
      default: warn_stab(orig, _("member function type missing")); break;
      }
      // Rebuilds the linkage name and the full method type from the argument text. The return type
      // is the one part of the stub type that is carried over. An unnumbered class passes a null
      // class type.
      if (stub) {
        debug_type class_type = defined != nullptr ? state.stab_find_type(*defined) : nullptr;
        debug_type return_type = debug_get_return_type(model, type);
        if (return_type == nullptr) {
          bad_stab(orig);
          return false;
        }
        const std::optional<stub_method> built = parse_stab_argtypes(
            state, class_type, field_name, tag_name, return_type, physname, constp, volatilep);
        if (!built) return false;
        physname = built->physname;
        type = built->type;
      }
      variants.push_back(is_static
                             ? debug_make_static_method_variant(model, physname, type, visibility,
                                                                constp, volatilep)
                             : debug_make_method_variant(model, physname, type, visibility, constp,
                                                         volatilep, voffset, context));
    }
    if (*p == ';') ++p;
    methods.push_back(debug_make_method(model, name, model.make_list_of(variants)));
  }
  return true;
}

// Reads, in this order, the byte size, optional bases, fields, methods and an optional virtual
// table note. "8x:1,0,32;y:1,32,32;;" is 8 bytes with two 32-bit fields of type 1 at bits 0 and
// 32; the last ";" closes the empty method part.
debug_type parse_struct(stabs_state &state, const char *tag_name, const char *&p, bool is_struct,
                        const stab_type_number *defined) {
  const char *orig = p;
  debug_handle &model = state.model;
  const uint64_t size = parse_number(p, nullptr);
  std::vector<debug_baseclass> bases;
  // "!" gives a base count and then the bases. "!1,020,5;" is one base: "0" not virtual, "2"
  // public, bit position 0, type 5. Unknown flag characters warn and leave the defaults, not
  // virtual and public.
  if (*p == '!') {
    ++p;
    const uint64_t count = parse_number(p, nullptr);
    if (!expect(p, ',', orig)) return nullptr;
    for (uint64_t i = 0; i < count; ++i) {
      if (*p == '\0') {
        bad_stab(orig);
        return nullptr;
      }
      bool is_virtual = false;
      if (*p == '1') {
        is_virtual = true;
      } else if (*p != '0') {
        warn_stab(orig, _("unknown virtual character for baseclass"));
      }
      ++p;
      debug_visibility visibility = DEBUG_VISIBILITY_PUBLIC;
      if (*p == '0') {
        visibility = DEBUG_VISIBILITY_PRIVATE;
      } else if (*p == '1') {
        visibility = DEBUG_VISIBILITY_PROTECTED;
      } else if (*p != '2') {
        warn_stab(orig, _("unknown visibility character for baseclass"));
      }
      if (*p != '\0') ++p;
      const uint64_t bitpos = parse_number(p, nullptr);
      if (!expect(p, ',', orig)) return nullptr;
      debug_type base = parse_stab_type(state, nullptr, p, nullptr);
      if (base == nullptr || *p != ';') return nullptr;
      ++p;
      bases.push_back(debug_make_baseclass(model, base, bitpos, is_virtual, visibility));
    }
  }
  std::vector<debug_field> fields;
  bool statics = false;
  if (!parse_fields(state, p, fields, statics)) return nullptr;
  std::vector<debug_method> methods;
  // parse_fields stops either at the closing ";" or at the first method name, so anything else
  // here means methods follow.
  if (*p != ';' && *p != '\0' && !parse_methods(state, p, tag_name, defined, methods))
    return nullptr;
  if (*p == ';') ++p;
  debug_type vptrbase = nullptr;
  bool ownvptr = false;
  // "~" opens the note on the virtual table pointer: one optional sign, which is skipped, then "%"
  // and the type that holds the pointer.
  if (*p == '~') {
    ++p;
    if (*p == '=' || *p == '+' || *p == '-') ++p;
    if (*p == '%') {
      ++p;
      const char *number_start = p;
      stab_type_number number;
      if (!parse_stab_type_number(p, number)) return nullptr;
      // The class's own number is compared instead of looked up, since it is not recorded until
      // this function has returned. Any other number is read again from its start, so that a
      // definition attached to it is parsed too.
      if (defined != nullptr && number.file == defined->file && number.index == defined->index) {
        ownvptr = true;
      } else {
        p = number_start;
        vptrbase = parse_stab_type(state, nullptr, p, nullptr);
        if (vptrbase == nullptr) return nullptr;
        const char *end = std::strchr(p, ';');
        if (end == nullptr) {
          bad_stab(orig);
          return nullptr;
        }
        p = end + 1;
      }
    }
  }
  debug_field *field_list = model.make_list_of(fields);
  // A plain struct or union type is enough only when nothing C++-specific was found. A static
  // member, base, method or virtual table pointer each calls for the object type.
  if (!statics && bases.empty() && methods.empty() && vptrbase == nullptr && !ownvptr) {
    return debug_make_struct_type(model, is_struct, size, field_list);
  }
  return debug_make_object_type(
      model, is_struct, size, field_list, bases.empty() ? nullptr : model.make_list_of(bases),
      methods.empty() ? nullptr : model.make_list_of(methods), vptrbase, ownvptr);
}

// Reads a kind letter and a tag closed by ":", as in "sfoo:", for a type named before or without
// its definition. An unknown letter warns and is taken as a struct.
debug_type parse_cross_reference(stabs_state &state, const char *type_name, const char *&p) {
  const char *orig = p;
  debug_type_kind kind;
  switch (*p) {
  case 's': kind = DEBUG_KIND_STRUCT; break;
  case 'u': kind = DEBUG_KIND_UNION; break;
  case 'e': kind = DEBUG_KIND_ENUM; break;
  case '\0': bad_stab(orig); return nullptr;
  default:
    warn_stab(orig, _("unrecognized cross reference type"));
    kind = DEBUG_KIND_STRUCT;
    break;
  }
  ++p;
  const char *colon = std::strchr(p, ':');
  if (colon == nullptr) {
    bad_stab(orig);
    return nullptr;
  }
  const char *angle = std::strchr(p, '<');
  // A template tag can hold "::" between its angle brackets, so the first colon need not be the
  // end. In "svec<std::pair>:" the count is 1 at the inner colons, which are passed over, and 0 at
  // the last one, which ends the tag.
  if (angle != nullptr && angle < colon && colon[1] == ':') {
    int nesting = 0;
    const char *q = p;
    for (; *q != '\0'; ++q) {
      if (*q == '<') ++nesting;
      if (*q == '>') --nesting;
      if (*q == ':' && nesting == 0) break;
    }
    if (*q != ':') {
      bad_stab(orig);
      return nullptr;
    }
    colon = q;
  }
  const std::string_view name(p, colon - p);
  // Signals that a type refers to its own name. Nested types are parsed here with a null
  // type_name, so a reference deeper inside a type does not set it.
  if (type_name != nullptr && name == type_name) state.self_crossref = true;
  p = colon + 1;
  return state.stab_find_tagged_type(name, kind);
}

// Builds the type that one descriptor letter stands for, after parse_stab_type has removed the
// number and attributes. Component types go back through parse_stab_type, which makes the two
// mutually recursive.
debug_type parse_descriptor(stabs_state &state, const char *type_name, const char *&p,
                            const stab_type_number *defined, bool is_string) {
  const char *orig = p;
  debug_handle &model = state.model;
  const char descriptor = *p;
  if (is_number_start(descriptor)) {
    stab_type_number number;
    const char *number_start = p;
    if (!parse_stab_type_number(p, number)) return nullptr;
    // A type defined as itself, such as "5=5", is void. Any other number is read again from its
    // start, because it may carry a definition of its own, as in "5=3=*1".
    if (defined != nullptr && number.file == defined->file && number.index == defined->index) {
      return debug_make_void_type(model);
    }
    p = number_start;
    return parse_stab_type(state, nullptr, p, nullptr);
  }
  // Checked before the increment so that p does not move past the terminator.
  if (descriptor == '\0') {
    bad_stab(orig);
    return nullptr;
  }
  ++p;
  switch (descriptor) {
  case '*': return debug_make_pointer_type(model, parse_stab_type(state, nullptr, p, nullptr));
  case '&': return debug_make_reference_type(model, parse_stab_type(state, nullptr, p, nullptr));
  case 'k': return debug_make_const_type(model, parse_stab_type(state, nullptr, p, nullptr));
  case 'B': return debug_make_volatile_type(model, parse_stab_type(state, nullptr, p, nullptr));
  case 'f':
    return debug_make_function_type(model, parse_stab_type(state, nullptr, p, nullptr), nullptr,
                                    false);
  case 'S':
    return debug_make_set_type(model, parse_stab_type(state, nullptr, p, nullptr), is_string);
  // Only "@" followed by a number start gets here; parse_stab_type takes the rest as attributes.
  // "@5,6" is an offset into type 5 to a member of type 6.
  case '@': {
    debug_type domain = parse_stab_type(state, nullptr, p, nullptr);
    if (domain == nullptr || !expect(p, ',', orig)) return nullptr;
    debug_type member = parse_stab_type(state, nullptr, p, nullptr);
    return debug_make_offset_type(model, domain, member);
  }
  case '#': {
    // The short "##" form gives only the return type. Its null argument list is what is_stub looks
    // for, so parse_methods fills in the arguments from the mangled text.
    if (*p == '#') {
      ++p;
      debug_type return_type = parse_stab_type(state, nullptr, p, nullptr);
      if (return_type == nullptr || !expect(p, ';', orig)) return nullptr;
      return debug_make_method_type(model, return_type, nullptr, nullptr, false);
    }
    debug_type domain = parse_stab_type(state, nullptr, p, nullptr);
    if (domain == nullptr || !expect(p, ',', orig)) return nullptr;
    debug_type return_type = parse_stab_type(state, nullptr, p, nullptr);
    if (return_type == nullptr) return nullptr;
    std::vector<debug_type> arguments;
    while (*p != ';') {
      if (!expect(p, ',', orig)) return nullptr;
      debug_type argument = parse_stab_type(state, nullptr, p, nullptr);
      if (argument == nullptr) return nullptr;
      arguments.push_back(argument);
    }
    ++p;
    // A final void marks a fixed argument list and is not itself an argument. With type 3 void,
    // "#5,1,2,3;" is a method of 5 returning 1 and taking only 2; without the void the method is
    // variadic.
    bool varargs = true;
    if (!arguments.empty() && debug_get_type_kind(model, arguments.back()) == DEBUG_KIND_VOID) {
      arguments.pop_back();
      varargs = false;
    }
    return debug_make_method_type(model, return_type, domain, model.make_list_of(arguments),
                                  varargs);
  }
  case 'R': {
    const uint64_t type_class = parse_number(p, nullptr);
    if (!expect(p, ';', orig)) return nullptr;
    const uint64_t bytes = parse_number(p, nullptr);
    if (!expect(p, ';', orig)) return nullptr;
    // Classes 3 to 5 are complex types, all others plain floats; the second number is the size in
    // bytes.
    if (type_class >= 3 && type_class <= 5) {
      return debug_make_complex_type(model, static_cast<unsigned>(bytes));
    }
    return debug_make_float_type(model, static_cast<unsigned>(bytes));
  }
  // Reads a sign letter, an optional format letter, two numbers that are discarded and a width in
  // bits: "bs4;0;32;" is a signed type of 32 / 8 = 4 bytes. A width of 0 means void.
  case 'b': {
    bool is_unsigned;
    if (*p == 's') {
      is_unsigned = false;
    } else if (*p == 'u') {
      is_unsigned = true;
    } else {
      bad_stab(orig);
      return nullptr;
    }
    ++p;
    if (*p == 'c' || *p == 'b' || *p == 'v') ++p;
    parse_number(p, nullptr);
    if (!expect(p, ';', orig)) return nullptr;
    parse_number(p, nullptr);
    if (!expect(p, ';', orig)) return nullptr;
    const uint64_t bits = parse_number(p, nullptr);
    if (*p == ';') ++p;
    if (bits == 0) return debug_make_void_type(model);
    return debug_make_int_type(model, static_cast<unsigned>(bits / 8), is_unsigned);
  }
  case 'r': return parse_range(state, type_name, p, defined);
  case 'a': return parse_array(state, p, is_string);
  case 'e': return parse_enum(state, p);
  case 's':
  case 'u': return parse_struct(state, type_name, p, descriptor == 's', defined);
  case 'x': return parse_cross_reference(state, type_name, p);
  default: bad_stab(orig); return nullptr;
  }
}

}  // namespace

// Entry point for every type, nested or not. It accepts a bare number as a reference, "number="
// with a definition, or a definition alone, and leaves p just after what it read. Null means
// failure.
debug_type parse_stab_type(stabs_state &state, const char *type_name, const char *&p,
                           debug_type **slot) {
  // The depth lives in the shared state, and all recursion between the parsers passes through this
  // function, so this one guard bounds every kind of nesting.
  const depth_guard guard(state.depth, type_depth_limit);
  if (guard.exceeded()) {
    bad_stab(p);
    return nullptr;
  }
  const char *orig = p;
  // Cleared on entry so that a result from an earlier type is not taken for this one.
  state.self_crossref = false;
  stab_type_number number{-1, -1};
  bool numbered = false;
  if (is_number_start(*p)) {
    if (!parse_stab_type_number(p, number)) return nullptr;
    // A plain reference returns here, so slot is filled only for definitions.
    if (*p != '=') return state.stab_find_type(number);
    numbered = true;
    if (slot != nullptr && number.file >= 0 && number.index >= 0) {
      *slot = state.stab_find_slot(number);
    }
    ++p;
  }
  unsigned size = 0;
  bool is_string = false;
  // Attributes come before the descriptor, each closed by ";". "@s64;" sets a size of 8 bytes, a
  // width under 8 bits sets none, "@S;" marks a string, and others are skipped. The size is read
  // through q because p moves on from the ";" regardless.
  while (*p == '@' && !is_number_start(p[1])) {
    ++p;
    const char *end = std::strchr(p, ';');
    if (end == nullptr) {
      bad_stab(orig);
      return nullptr;
    }
    if (*p == 's') {
      const char *q = p + 1;
      const uint64_t bits = parse_number(q, nullptr);
      size = bits / 8 >= 1 ? static_cast<unsigned>(bits / 8) : 0;
    } else if (*p == 'S') {
      is_string = true;
    }
    p = end + 1;
  }
  debug_type type = parse_descriptor(state, type_name, p, numbered ? &number : nullptr, is_string);
  if (type == nullptr) return nullptr;
  // Recording comes after the descriptor is built, which is why the parsers above compare against
  // their own number to notice self-references. The explicit size is applied last, once there is a
  // type to attach it to.
  if (numbered && !state.stab_record_type(number, type)) return nullptr;
  if (size != 0 && !debug_record_type_size(state.model, type, size)) return nullptr;
  return type;
}
