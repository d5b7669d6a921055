// Reading stabs types.

#include <algorithm>
#include <cstring>
#include <optional>

#include "pallum/demangle/demangle.h"
#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/lang/cp_abi.h"
#include "zox/readers/complaints.h"
#include "zox/readers/stabs/stabs_state.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

// Turns the type texts of stabs into type records. read_type takes an optional type number and a
// descriptor character, then hands the cursor to the reader for that descriptor, which calls
// read_type again for nested types. Each number has a slot that may hold an empty record before
// the definition is met, so definitions are written into that record where possible and earlier
// pointers to it stay good. The readers share this global state: the slots, the lists of undefined
// types, the continuation callback and the nesting depth. Malformed text goes to error_type, which
// complains, runs to the end of the text and returns a placeholder. start_stabs resets the slots
// before an object's numbers are read, and end_stabs drops them afterwards.
stabs_state stabs;

namespace {

/// Types nest in their texts far less deeply than this.
constexpr int max_type_depth = 300;

/// The fixed types of the negative type numbers, made on first use for each object file.
struct stabs_builtin_types {
  // Indexed by the negated type number: type -1 is in slot 1 and type -34 in the last, slot 34.
  // Slot 0 stays empty, since dbx_lookup_type sends just negative indexes here.
  type *by_number[35] = {};
  // One placeholder per object file, shared by all texts that fail to parse, so a caller must not
  // write into it as if it were a record of its own.
  type *error = nullptr;
};

// Lengths are in bytes and fixed by the table, not taken from the architecture: "long" is 4 bytes
// here on a 64-bit target too.
struct builtin_row {
  type_code code;
  unsigned length;
  bool is_unsigned;
  const char *name;
};

// The position of a row is its meaning: row n describes type number -n, so -5 is "unsigned char"
// and -31 is "long long". Inserting or reordering rows changes what existing texts say, and a
// longer table needs by_number and the -34 limit in dbx_lookup_type to grow with it.
constexpr builtin_row builtin_rows[35] = {
    {TYPE_CODE_UNDEF, 0, false, nullptr},
    {TYPE_CODE_INT, 4, false, "int"},
    {TYPE_CODE_INT, 1, false, "char"},
    {TYPE_CODE_INT, 2, false, "short"},
    {TYPE_CODE_INT, 4, false, "long"},
    {TYPE_CODE_INT, 1, true, "unsigned char"},
    {TYPE_CODE_INT, 1, false, "signed char"},
    {TYPE_CODE_INT, 2, true, "unsigned short"},
    {TYPE_CODE_INT, 4, true, "unsigned int"},
    {TYPE_CODE_INT, 4, true, "unsigned"},
    {TYPE_CODE_INT, 4, true, "unsigned long"},
    {TYPE_CODE_VOID, 1, false, "void"},
    {TYPE_CODE_FLT, 4, false, "float"},
    {TYPE_CODE_FLT, 8, false, "double"},
    {TYPE_CODE_FLT, 8, false, "long double"},
    {TYPE_CODE_INT, 4, false, "integer"},
    {TYPE_CODE_BOOL, 4, true, "boolean"},
    {TYPE_CODE_FLT, 4, false, "short real"},
    {TYPE_CODE_FLT, 8, false, "real"},
    {TYPE_CODE_ERROR, 0, false, "stringptr"},
    {TYPE_CODE_CHAR, 1, true, "character"},
    {TYPE_CODE_BOOL, 1, true, "logical*1"},
    {TYPE_CODE_BOOL, 2, true, "logical*2"},
    {TYPE_CODE_BOOL, 4, true, "logical*4"},
    {TYPE_CODE_BOOL, 4, true, "logical"},
    {TYPE_CODE_COMPLEX, 8, false, "complex"},
    {TYPE_CODE_COMPLEX, 16, false, "double complex"},
    {TYPE_CODE_INT, 1, false, "integer*1"},
    {TYPE_CODE_INT, 2, false, "integer*2"},
    {TYPE_CODE_INT, 4, false, "integer*4"},
    {TYPE_CODE_CHAR, 2, false, "wchar"},
    {TYPE_CODE_INT, 8, false, "long long"},
    {TYPE_CODE_INT, 8, true, "unsigned long long"},
    {TYPE_CODE_INT, 8, true, "logical*8"},
    {TYPE_CODE_INT, 8, false, "integer*8"},
};

stabs_builtin_types &builtins(objfile *file) {
  return objfile_data(file).obtain<stabs_builtin_types>();
}

type *the_error_type(objfile *file) {
  stabs_builtin_types &table = builtins(file);
  if (!table.error) table.error = init_type(TYPE_CODE_ERROR, 0, 0, "<unknown type>", file);
  return table.error;
}

// The index must lie between -34 and -1. It is negated straight into an array position without a
// check here; dbx_lookup_type rejects the other values first.
type *builtin_type_of(int index, objfile *file) {
  stabs_builtin_types &table = builtins(file);
  int slot = -index;
  if (!table.by_number[slot]) {
    const builtin_row &row = builtin_rows[slot];
    type *made = init_type(row.code, row.length,
                           row.is_unsigned ? unsigned{TYPE_FLAG_UNSIGNED} : 0u, row.name, file);
    // A complex type also needs the type of its two halves, each half as long: the 8-byte
    // "complex" gets a 4-byte "float" and the 16-byte one an 8-byte "double".
    if (row.code == TYPE_CODE_COMPLEX) {
      made->main->target_type =
          init_type(TYPE_CODE_FLT, row.length / 2, 0, row.length == 8 ? "float" : "double", file);
    }
    table.by_number[slot] = made;
  }
  return table.by_number[slot];
}

/// A place that holds the type of a number; `scratch` when it has no lasting one.
type **dbx_lookup_type(type_number number, objfile *file, type *&scratch) {
  // read_type starts with the number (-1,-1) for a type that has none. The null result tells
  // dbx_alloc_type to make a fresh record and store to register nothing.
  if (number.file == -1) return nullptr;
  int files = static_cast<int>(stabs.this_object_header_files.size());
  if (number.file < 0 || number.file >= files) {
    complaint(&symfile_complaints,
              _("Invalid symbol data: type number (%d,%d) out of range at symtab pos %d."),
              number.file, number.index, stabs.symnum);
    // The answer goes through the caller's own variable. Callers compare the returned address with
    // that variable to learn that there is no lasting slot, which keeps store and store_qualified
    // from replacing a shared error or builtin type.
    scratch = the_error_type(file);
    return &scratch;
  }
  std::vector<type *> *vector;
  if (number.file == 0) {
    if (number.index < 0) {
      // Negative indexes name builtin types just in file 0; in a header file they are rejected
      // further down.
      if (number.index < -34) {
        complaint(&symfile_complaints, _("Unknown builtin type %d"), number.index);
        scratch = the_error_type(file);
      } else {
        scratch = builtin_type_of(number.index, file);
      }
      return &scratch;
    }
    vector = &stabs.type_vector;
  } else {
    // The file part of a number counts the headers of this object, and this table turns it into an
    // index in the shared header list. Objects that map to the same entry there share its type
    // slots. A negative entry stands for no header.
    int real = stabs.this_object_header_files[number.file];
    if (!stabs.headers || real < 0 || real >= static_cast<int>(stabs.headers->size()) ||
        number.index < 0) {
      warning(_("ZOX internal error: bad real_filenum"));
      scratch = the_error_type(file);
      return &scratch;
    }
    vector = &(*stabs.headers)[real].types;
  }
  if (static_cast<size_t>(number.index) >= vector->size()) {
    // Starting from at least 160 or 10 keeps the doubling from sticking at zero. In an empty file
    // 0 vector, index 500 leads to 160, 320, then 640 slots. The new slots are null, which means
    // that the number has not been met yet.
    size_t length = std::max<size_t>(vector->size(), number.file == 0 ? 160 : 10);
    while (length <= static_cast<size_t>(number.index)) length *= 2;
    vector->resize(length, nullptr);
  }
  // This address is good until the vector next grows, and reading a nested type can make it grow.
  // Callers therefore use it at once and look the number up again after any call of read_type.
  return &(*vector)[number.index];
}

// Gives the record of a number, putting an empty one in the slot at the first mention. A reference
// that comes before the definition and the definition itself thus share one record. Without a
// number, or with an empty scratch place, the record is not reachable by number later.
type *dbx_alloc_type(type_number number, objfile *file) {
  type *scratch = nullptr;
  type **slot = dbx_lookup_type(number, file, scratch);
  if (!slot) return alloc_type(file);
  if (!*slot) *slot = alloc_type(file);
  return *slot;
}

// Remembers a type that was mentioned before its definition. With a tag name the type alone is
// enough to look it up again; without one the number is the only handle, so it is kept beside the
// type.
void add_undefined_type(type *forward, type_number number) {
  if (forward->tagname()) {
    stabs.undef_types.push_back(forward);
  } else {
    stabs.noname_undefs.emplace_back(number, forward);
  }
}

/// Moves to the continuation when the cursor is at one.
void maybe_continue(stab_cursor &cursor) {
  // A backslash continues the text in the next symbol. A '?' does so just when it is the last
  // character, because read_member_functions also uses '?' as the mark of a static method.
  // Afterwards the cursor points into another text, so pointers saved earlier cannot be subtracted
  // from it.
  if ((*cursor == '\\' || (*cursor == '?' && cursor[1] == '\0')) && stabs.next_symbol_text) {
    cursor = stabs.next_symbol_text();
  }
}

type *integer_of(unsigned bytes, bool is_unsigned, objfile *file) {
  return init_type(TYPE_CODE_INT, bytes, is_unsigned ? unsigned{TYPE_FLAG_UNSIGNED} : 0u, nullptr,
                   file);
}

// Reads "BASE;LOW;HIGH;". Basic types are written as ranges too, with bounds that encode their
// size and sign, so the tests go from the special patterns to the general one and their order
// matters. What matches no pattern becomes a true range type.
type *read_range_type(stab_cursor &cursor, type_number number, int size_bits, objfile *file) {
  stab_cursor base_start = cursor;
  type_number base;
  if (!read_type_number(cursor, base)) return error_type(cursor, file);
  bool self = base.file == number.file && base.index == number.index;
  type *defined_base = nullptr;
  // The base number is being defined on the spot, as in "5=...". The cursor goes back to the
  // number so that read_type can register the definition. Such a base also skips the pattern tests
  // below.
  if (*cursor == '=') {
    cursor = base_start;
    defined_base = read_type(cursor, file);
  }
  if (*cursor == ';') ++cursor;
  // The tests below take bits as 0 when the value fits a long, as -1 when the text is malformed,
  // and otherwise as the width in bits of a number too large to hold.
  huge_number low = read_huge_number(cursor, ';', size_bits);
  huge_number high = read_huge_number(cursor, ';', size_bits);
  if (low.bits == -1 || high.bits == -1) return error_type(cursor, file);

  if (!defined_base) {
    if (low.bits != 0 || high.bits != 0) {
      // With an explicit size the widths just decide the sign. For size 64, a low bound of 64 bits
      // and a high one of 63 give a signed type; a low bound of 0 gives an unsigned one.
      if (size_bits > 0 && low.bits <= size_bits && high.bits <= size_bits) {
        return integer_of(size_bits / 8, !(low.bits == size_bits && low.bits > high.bits), file);
      }
      // Zero up to a number too large for a long is unsigned: a high bound 64 bits wide gives 8
      // bytes.
      if (low.value == 0 && low.bits == 0 && high.bits != 0) {
        return integer_of(high.bits / 8, true, file);
      }
      // The lowest signed value needs one bit more than the highest, so widths 64 and 63 mean a
      // signed type of 8 bytes. The second test covers a host whose long can hold the high bound
      // exactly while the low one was still reported as 64 bits wide.
      if ((low.bits != 0 && high.bits != 0 && low.bits == high.bits + 1) ||
          (low.bits == 64 && high.bits == 0 && high.value == LONG_MAX)) {
        return integer_of(low.bits / 8, false, file);
      }
      return error_type(cursor, file);
    }
    long lo = low.value, hi = high.value;
    // A type that is a range of itself from 0 to 0 is void. This must come before the zero tests
    // below, which would make an integer of it.
    if (self && lo == 0 && hi == 0) return init_type(TYPE_CODE_VOID, 1, 0, nullptr, file);
    // A zero high bound under a positive low one marks a floating type, with the low bound as its
    // size in bytes. Bounds 8 and 0 give an 8-byte float; when the type is a range of itself, they
    // give a 16-byte complex with two 8-byte halves.
    if (hi == 0 && lo > 0) {
      type *real = init_type(TYPE_CODE_FLT, static_cast<unsigned>(lo), 0, nullptr, file);
      if (!self) return real;
      type *complex = init_type(TYPE_CODE_COMPLEX, static_cast<unsigned>(2 * lo), 0, nullptr, file);
      complex->main->target_type = real;
      return complex;
    }
    // Bounds 0 and -1 mean unsigned with no size of its own: the size attribute decides, or else
    // the target's int. The test must precede the one for negative high bounds, which would read
    // -1 as one byte.
    if (lo == 0 && hi == -1) {
      unsigned bytes = size_bits > 0 ? size_bits / 8 : zoxarch_int_bit(get_objfile_arch(file)) / 8;
      return integer_of(bytes, true, file);
    }
    // A range of itself from 0 to 127 is plain char, marked as neither explicitly signed nor
    // unsigned.
    if (self && lo == 0 && hi == 127) {
      type *plain_char = integer_of(1, false, file);
      plain_char->set(TYPE_FLAG_NOSIGN);
      return plain_char;
    }
    // A negative high bound is a size in bytes, so 0 and -8 describe an unsigned type of 8 bytes.
    if (lo == 0 && hi < 0) return integer_of(static_cast<unsigned>(-hi), true, file);
    if (lo == 0) {
      unsigned long bits = static_cast<unsigned long>(hi);
      unsigned bytes = 0;
      // Peels off low bytes that are all ones. 65535 takes two rounds and leaves zero, so it is an
      // unsigned type of 2 bytes. 127 has bit 7 clear, so the loop does not start and the value
      // goes on to the tests below.
      while (bits & 0x80) {
        if ((bits & 0xff) != 0xff) break;
        bits >>= 8;
        ++bytes;
      }
      // Leftover bits mean that the bound is not the top of an unsigned type. The byte count must
      // be a power of two as well: 0xffffff gives 3 and stays a range.
      if (bits == 0 && (bytes == 0 || (bytes & (bytes - 1)) == 0)) {
        return integer_of(bytes, true, file);
      }
    }
    long long_long_bytes = zoxarch_long_long_bit(get_objfile_arch(file)) / 8;
    // The mirror case: -8 and 0 describe a signed type of 8 bytes. Over another base this is
    // accepted just for the size of long long, because bounds such as -5 and 0 can be an ordinary
    // subrange there.
    if (hi == 0 && lo < 0 && (self || lo == -long_long_bytes)) {
      return integer_of(static_cast<unsigned>(-lo), false, file);
    }
    // The exact limits of a signed type, such as -32768 and 32767 for 2 bytes.
    if (lo == -hi - 1 && (hi == 0x7f || hi == 0x7fff || hi == 0x7fffffff)) {
      return integer_of(hi == 0x7f ? 1 : hi == 0x7fff ? 2 : 4, false, file);
    }
  }
  type *index;
  if (self) {
    // The type being defined cannot serve as its own index type, so int takes its place.
    index = objfile_type(file)->ot_int;
  } else if (defined_base) {
    index = defined_base;
  } else {
    type *scratch = nullptr;
    type **slot = dbx_lookup_type(base, file, scratch);
    // Both a missing slot and an empty one count as undefined. Int stands in, so that the bounds
    // are not lost.
    index = slot && *slot ? *slot : nullptr;
    if (!index) {
      complaint(&symfile_complaints, _("base type %d of range type is not defined"), base.index);
      index = objfile_type(file)->ot_int;
    }
  }
  return create_range_type(nullptr, index, low.value, high.value);
}

// Reads what follows "ar": index type, lower bound, upper bound, element type. "1;0;9;2" is an
// array of type 2 with ten elements, indexed by type 1.
type *read_array_type(stab_cursor &cursor, type *result, objfile *file) {
  type *index = read_type(cursor, file);
  if (*cursor != ';') return error_type(cursor, file);
  ++cursor;
  bool adjustable = false;
  auto bound = [&]() -> long {
    // A bound that starts with neither a digit nor '-' has a letter in front, which marks it as
    // not fixed. The letter is skipped and the number after it is still read, to bring the cursor
    // to the next part.
    if (!(*cursor >= '0' && *cursor <= '9') && *cursor != '-') {
      ++cursor;
      adjustable = true;
    }
    huge_number number = read_huge_number(cursor, ';');
    // A bound too large to hold, or malformed, is treated like one that is not fixed.
    if (number.bits != 0) adjustable = true;
    return number.value;
  };
  long lower = bound();
  long upper = bound();
  type *element = read_type(cursor, file);
  // One unusable bound discards both. The range 0 to -1 has no elements, and it is set after the
  // element type is read because the text order leaves no choice about the cursor.
  if (adjustable) {
    lower = 0;
    upper = -1;
  }
  type *range = create_range_type(nullptr, index, static_cast<int>(lower), static_cast<int>(upper));
  return create_array_type(result, element, range);
}

// Reads "NAME:VALUE,NAME:VALUE,;", as in "RED:0,GREEN:1,;". Each name becomes a constant symbol in
// the file's symbol list and a field of the type.
type *read_enum_type(stab_cursor &cursor, type *result, objfile *file) {
  // A part from '-' up to and including the next ':' may stand before the names; it is passed
  // over.
  if (*cursor == '-') {
    while (*cursor && *cursor != ':') ++cursor;
    if (*cursor) ++cursor;
  }
  std::vector<symbol *> values;
  bool negative = false;
  while (*cursor && *cursor != ';' && *cursor != ',') {
    maybe_continue(cursor);
    // The name's start is saved after the continuation step. The length is found by subtracting it
    // from the cursor, so both must lie in the same text.
    stab_cursor name = cursor;
    while (*cursor && *cursor != ':') ++cursor;
    if (!*cursor) return error_type(cursor, file);
    std::string_view text(name, cursor - name);
    ++cursor;
    huge_number value = read_huge_number(cursor, ',');
    if (value.bits != 0) return error_type(cursor, file);
    symbol *sym = file->objfile_obstack.make<symbol>();
    symbol_init_language_specific(sym->ginfo,
                                  current_subfile ? current_subfile->language : language_c);
    symbol_set_names(sym->ginfo, text, true, file);
    sym->aclass = LOC_CONST;
    sym->domain = VAR_DOMAIN;
    sym->ginfo.value.ivalue = value.value;
    // One negative value keeps the whole enum signed; without any it is flagged unsigned below.
    negative |= value.value < 0;
    add_symbol_to_list(sym, &file_symbols);
    values.push_back(sym);
  }
  if (*cursor == ';') ++cursor;
  result->main->code = TYPE_CODE_ENUM;
  result->set(TYPE_FLAG_STUB, false);
  // The default size is the target's int. A size attribute replaces it at the end of read_type.
  result->length = zoxarch_int_bit(get_objfile_arch(file)) / 8;
  if (!negative) result->set(TYPE_FLAG_UNSIGNED);
  std::span<field> fields = allocate_fields(result, values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    fields[i].name = values[i]->ginfo.name;
    // For an enum this field holds the enumerator's value, not a position.
    fields[i].bitpos = values[i]->ginfo.value.ivalue;
    values[i]->type = result;
  }
  return result;
}

// Turns '0' into private and '1' into protected; anything else counts as public. Callers that want
// to report an unknown character must test for it themselves.
member_access visibility_access(char visibility) {
  return visibility == '0'   ? member_access::is_private
         : visibility == '1' ? member_access::is_protected
                             : member_access::is_public;
}

// Names made by compilers may carry either character, so "op$" and "op." are treated alike, and so
// are "$vf" and ".vf".
bool is_cplus_marker_char(char c) { return c == '$' || c == '.'; }

void bad_structure_format() {
  complaint(&symfile_complaints, _("%s"), "bad structure-type format");
}

// A field on its way into a class. Base classes and data members go into one vector with the bases
// first, and the index there becomes the field number. Besides the digits '0' to '2' of the text,
// visibility can be '9', set by settle_bit_field for a member to be ignored.
struct pending_member {
  field member;
  char visibility = '2';
};

/// The method groups of a class: NAME "::" METHOD... ";" ...  False when the text is malformed.
/// Stores a group's methods on the objfile, in the order given.
fn_fieldlist method_group(std::string_view name, std::span<const fn_field> methods, objfile *file) {
  // The methods must live as long as the object file, so they leave the caller's vector for its
  // obstack. That memory is raw, hence the uninitialized copy, and at least one element is
  // requested so that the size is not zero for an empty group.
  fn_field *storage = static_cast<fn_field *>(
      file->objfile_obstack.allocate(sizeof(fn_field) * std::max<size_t>(methods.size(), 1)));
  std::uninitialized_copy(methods.begin(), methods.end(), storage);
  return {obsavestring(name, file->objfile_obstack), {storage, methods.size()}};
}

/// Adds the methods read under one name. Destructors that share a name with other methods get a
/// group of their own, "~" and the name, before it; otherwise the name is settled from what the
/// methods are: the name the new mangling gives, a destructor's "~", or an operator's spelling.
void add_method_group(std::string name, std::vector<fn_field> methods,
                      std::vector<fn_fieldlist> &groups, objfile *file) {
  bool any_stub = false, new_mangling = false;
  std::vector<fn_field> destructors, others;
  for (const fn_field &method : methods) {
    any_stub |= method.is_stub;
    // "_Z" starts the mangled names of the Itanium C++ ABI.
    new_mangling |= std::string_view(method.physname).starts_with("_Z");
    (is_destructor_name(method.physname) ? destructors : others).push_back(method);
  }
  if (!destructors.empty() && !others.empty()) {
    // Destructors are stored in the reverse of the order read, while the other methods keep
    // theirs.
    std::reverse(destructors.begin(), destructors.end());
    groups.push_back(method_group("~" + name, destructors, file));
    groups.push_back(method_group(name, others, file));
    return;
  }
  if (new_mangling && !methods.empty()) {
    // Under the new mangling the last method speaks for the whole group: its physical name
    // supplies the group's name. If none can be had, the name from the text stays.
    const char *physname = methods.back().physname;
    if (std::optional<std::string> found = method_name_from_physname(physname)) {
      name = std::move(*found);
    } else {
      complaint(&symfile_complaints, _("Method has bad physname %s\n"), physname);
    }
  } else if (!destructors.empty() && !name.starts_with('~')) {
    // The mixed case has returned above, so all the methods here are destructors.
    name = "~" + name;
  } else if (!any_stub) {
    // The ANSI spelling of operators is tried before the older one. A name that neither knows is
    // no operator and stays as it is.
    std::optional<std::string> spelled = cplus_demangle_opname(name, DMO_ANSI);
    if (!spelled) spelled = cplus_demangle_opname(name, 0);
    if (spelled) name = std::move(*spelled);
  }
  groups.push_back(method_group(name, methods, file));
}

// The outer loop reads a group, "NAME::" and its methods up to ';'. The inner loop reads a method:
// type, ':', physical name, ';', a visibility digit, a qualifier letter and a kind, with more
// after the kind for a virtual one. The owner is needed for stub methods, whose type does not name
// their class.
bool read_member_functions(stab_cursor &cursor, type *owner, std::vector<fn_fieldlist> &groups,
                           objfile *file) {
  while (*cursor && *cursor != ';') {
    const char *colon = std::strchr(cursor, ':');
    // No "::" means that the methods are over, not that the text is bad. The cursor stays put for
    // read_vtable_holder.
    if (!colon || colon[1] != ':') return true;
    std::string name(cursor, colon - cursor);
    cursor = colon + 2;
    if (name.size() == 3 && name.starts_with("op") && is_cplus_marker_char(name[2])) {
      // An operator of the old compilers: "op$::" and its code up to a '.'.
      maybe_continue(cursor);
      const char *dot = std::strchr(cursor, '.');
      if (!dot) return false;
      name = "op$" + std::string(cursor, dot - cursor);
      cursor = dot + 1;
    }
    std::vector<fn_field> methods;
    // After a virtual method comes either the class that first declared it or the type of the next
    // method, and the two look alike until the character after the type is seen. A type read too
    // early is kept here for the next round.
    type *look_ahead = nullptr;
    while (*cursor && *cursor != ';') {
      fn_field method;
      type *method_type = look_ahead;
      look_ahead = nullptr;
      if (!method_type) {
        maybe_continue(cursor);
        method_type = read_type(cursor, file);
        if (*cursor != ':') return false;
      }
      ++cursor;
      const char *end = std::strchr(cursor, ';');
      if (!end) return false;
      method.physname = obsavestring(std::string_view(cursor, end - cursor), file->objfile_obstack);
      cursor = end + 1;
      method.type = method_type;
      if (method_type->has(TYPE_FLAG_STUB)) {
        // A stub type has no class yet. For a method type this field holds the class, so the owner
        // is entered unless another one is there already.
        if (!method_type->domain()) method_type->main->vptr_basetype = owner;
        method.is_stub = true;
      }
      method.access = visibility_access(*cursor);
      if (*cursor) ++cursor;
      maybe_continue(cursor);
      switch (*cursor) {
      case 'A': ++cursor; break;
      case 'B':
        method.is_const = true;
        ++cursor;
        break;
      case 'C':
        method.is_volatile = true;
        ++cursor;
        break;
      case 'D':
        method.is_const = method.is_volatile = true;
        ++cursor;
        break;
      // The qualifier letter was left out and this is already the kind. The cursor must not move,
      // as the kind is read next.
      case '*':
      case '?':
      case '.': break;
      default:
        complaint(&symfile_complaints, _("const/volatile indicator missing, got '%c'"), *cursor);
        break;
      }
      // At the end of the text the method counts as an ordinary one, and the cursor stays on the
      // terminating zero.
      char kind = *cursor ? *cursor++ : '.';
      if (kind == '*') {
        huge_number slot = read_huge_number(cursor, ';');
        if (slot.bits != 0) return false;
        // The table slot is shifted by first_virtual_voffset because the same field also holds the
        // static mark used below.
        method.voffset = static_cast<unsigned>(slot.value) + fn_field::first_virtual_voffset;
        maybe_continue(cursor);
        if (*cursor && *cursor != ';') {
          type *context = read_type(cursor, file);
          // A ':' shows that the type belongs to the next method, which then starts without
          // reading one. Otherwise it is the declaring class and must be closed by ';'.
          if (*cursor == ':') {
            look_ahead = context;
          } else {
            method.fcontext = context;
            if (*cursor != ';') return false;
            ++cursor;
          }
        }
      } else if (kind == '?') {
        method.voffset = fn_field::static_voffset;
        // A static method f is expected to have a physical name that starts with "f__". With any
        // other name it is marked as a stub.
        std::string prefix = name + "__";
        if (std::strncmp(method.physname, prefix.c_str(), prefix.size()) != 0)
          method.is_stub = true;
      } else if (kind != '.') {
        complaint(&symfile_complaints, _("member function type missing, got '%c'"), kind);
      }
      methods.push_back(method);
      maybe_continue(cursor);
    }
    if (*cursor == ';') ++cursor;
    maybe_continue(cursor);
    // These groups are dropped just here, after their methods were read, because reading them is
    // what moves the cursor to the next group.
    if (strcmp_iw(name, "__base_ctor ") == 0 || strcmp_iw(name, "__base_dtor ") == 0 ||
        name == "__deleting_dtor") {
      continue;  // copies of the constructors and destructors that can be called
    }
    add_method_group(std::move(name), std::move(methods), groups, file);
  }
  return true;
}

// A tagged type is reported with its kind, as in "struct S"; without a tag the plain name is used,
// or "<unknown>".
void complain_multiply_defined(type *result) {
  const char *kind = "";
  const char *name = result->tagname();
  if (name) {
    kind = result->code() == TYPE_CODE_STRUCT  ? "struct "
           : result->code() == TYPE_CODE_UNION ? "union "
           : result->code() == TYPE_CODE_ENUM  ? "enum "
                                               : "";
  } else {
    name = result->name() ? result->name() : "<unknown>";
  }
  complaint(&symfile_complaints, _("struct/union type gets multiply defined: %s%s"), kind, name);
}

/// The base classes after '!': a count, then for each whether it is virtual, its visibility,
/// its offset and its type. False when the text is malformed.
bool read_base_classes(stab_cursor &cursor, std::vector<pending_member> &members, objfile *file) {
  // As an example, "1,0264,7;" is one base: '0' for not virtual, '2' for public, bit offset 64,
  // type 7.
  huge_number count = read_huge_number(cursor, ',');
  if (count.bits != 0) return false;
  // A count larger than the text provides does not run on: at the end of the text the test for ';'
  // fails.
  for (long i = 0; i < count.value; ++i) {
    maybe_continue(cursor);
    pending_member base;
    if (*cursor == '1')
      base.member.virtual_base = true;
    else if (*cursor != '0') {
      complaint(&symfile_complaints, _("Unknown virtual character `%c' for baseclass"), *cursor);
    }
    if (*cursor) ++cursor;
    base.visibility = *cursor;
    if (base.visibility != '0' && base.visibility != '1' && base.visibility != '2') {
      complaint(&symfile_complaints, _("Unknown visibility `%c' for baseclass"), base.visibility);
      // The complaint has been made, so the value becomes public and install_fields does not
      // complain a second time.
      base.visibility = '2';
    }
    if (*cursor) ++cursor;
    huge_number offset = read_huge_number(cursor, ',');
    if (offset.bits != 0) return false;
    base.member.bitpos = static_cast<int>(offset.value);
    base.member.type = read_type(cursor, file);
    // A base class has no member name in the text, so its field is named after the class.
    base.member.name = type_name_no_tag(base.member.type);
    if (*cursor != ';') return false;
    ++cursor;
    members.push_back(base);
  }
  return true;
}

/// An abbreviated member, the virtual-table pointer ("$vf") or a virtual-base pointer ("$vb"),
/// from its marker on. False when the text is malformed.
bool read_abbreviated_member(stab_cursor &cursor, pending_member &entry, objfile *file) {
  if (cursor[1] != 'v') {
    complaint(&symfile_complaints, _("invalid C++ abbreviation `%s'"), cursor);
    return false;
  }
  char letter = cursor[2];
  cursor += 3;
  // After the letter come the class, ':', the field's own type and its bit position. "$vf7:12,0;"
  // is the table pointer for class 7, of type 12, at bit 0.
  type *context = read_type(cursor, file);
  const char *context_name = type_name_no_tag(context);
  std::string name;
  if (letter == 'f') {
    // read_vtable_holder later finds the table pointer by this prefix, so the two must change
    // together.
    name = std::string("_vptr$") + (context_name ? context_name : "");
  } else if (letter == 'b') {
    if (!context_name) {
      complaint(&symfile_complaints, _("C++ abbreviated type name unknown at symtab pos %d"),
                stabs.symnum);
      // The field is still needed to keep the layout, so a made-up name replaces the missing one.
      context_name = "FOO";
    }
    name = std::string("_vb$") + context_name;
  } else {
    complaint(&symfile_complaints, _("invalid C++ abbreviation `%s'"), cursor);
    name = "INVALID_CPLUSPLUS_ABBREV";
  }
  if (*cursor != ':') {
    complaint(&symfile_complaints, _("invalid C++ abbreviation `%s'"), cursor);
    return false;
  }
  ++cursor;
  entry.member.name = obsavestring(name, file->objfile_obstack);
  entry.member.type = read_type(cursor, file);
  if (*cursor != ',') return false;
  ++cursor;
  huge_number bitpos = read_huge_number(cursor, ';');
  if (bitpos.bits != 0) return false;
  entry.member.bitpos = static_cast<int>(bitpos.value);
  // Marking the pointer private also makes install_fields report a member that is not public,
  // which gives the class its C++ part.
  entry.visibility = '0';
  return true;
}

/// A bit field as wide as its integer type, on a byte boundary, is a whole member; a member of
/// no size at position 0 was optimised out (or is an array of no elements).
void settle_bit_field(pending_member &entry, objfile *file) {
  // '9' is not a visibility of the text; install_fields turns it into the ignored flag.
  if (entry.member.bitpos == 0 && entry.member.bitsize == 0) {
    entry.visibility = '9';
    return;
  }
  // Typedefs are looked through, since the kind and length of the underlying type decide what
  // follows.
  type *real = check_typedef(entry.member.type);
  type_code real_code = real->code();
  // These kinds can be true bit fields. For others the width in the text is just the member's full
  // size and is dropped, as a nonzero bitsize would mark a bit field.
  if (real_code != TYPE_CODE_INT && real_code != TYPE_CODE_RANGE && real_code != TYPE_CODE_BOOL &&
      real_code != TYPE_CODE_ENUM) {
    entry.member.bitsize = 0;
  } else if ((entry.member.bitsize == 8 * real->length ||
              (real_code == TYPE_CODE_ENUM &&
               entry.member.bitsize ==
                   static_cast<unsigned>(zoxarch_int_bit(get_objfile_arch(file))))) &&
             entry.member.bitpos % 8 == 0) {
    // A 4-byte int with width 32 at bit 64 ends here as an ordinary member; with width 5 it stays
    // a bit field. An enum also counts as whole at the width of the target's int, whatever its own
    // length is.
    entry.member.bitsize = 0;
  }
}

// Tells read_struct_type how to go on. With methods_follow the cursor is still on the first method
// name, where read_member_functions expects it.
enum class member_reading { more, methods_follow, malformed };

/// One data member, "NAME:[/VISIBILITY]TYPE,BITPOS,BITSIZE;" or a static one with its physical
/// name after a second ':'; a name followed by "::" starts the methods instead.
member_reading read_data_member(stab_cursor &cursor, std::vector<pending_member> &members,
                                objfile *file) {
  maybe_continue(cursor);
  pending_member entry;
  // A marker followed by '_' begins an ordinary name, not an abbreviation.
  if (is_cplus_marker_char(cursor[0]) && cursor[1] != '_') {
    if (!read_abbreviated_member(cursor, entry, file)) return member_reading::malformed;
    members.push_back(entry);
    return member_reading::more;
  }
  const char *colon = std::strchr(cursor, ':');
  if (!colon) return member_reading::malformed;
  // This test comes before the cursor moves, so the method reader still sees the group's name.
  if (colon[1] == ':') return member_reading::methods_follow;
  entry.member.name = obsavestring(std::string_view(cursor, colon - cursor), file->objfile_obstack);
  cursor = colon + 1;
  if (*cursor == '/') {
    entry.visibility = cursor[1];
    cursor += cursor[1] ? 2 : 1;
  }
  entry.member.type = read_type(cursor, file);
  if (*cursor == ':') {
    ++cursor;
    const char *end = std::strchr(cursor, ';');
    if (!end) return member_reading::malformed;
    // A static member has no place in the object. Its location is the physical name, by which the
    // variable can be found.
    entry.member.loc_kind = FIELD_LOC_KIND_PHYSNAME;
    entry.member.physname =
        obsavestring(std::string_view(cursor, end - cursor), file->objfile_obstack);
    cursor = end + 1;
    members.push_back(entry);
    return member_reading::more;
  }
  if (*cursor != ',') {
    bad_structure_format();
    members.push_back(entry);
    return member_reading::more;
  }
  ++cursor;
  // In "count:1,32,32;" the member has type 1, starts at bit 32 and is 32 bits wide.
  huge_number bitpos = read_huge_number(cursor, ',');
  huge_number bitsize = read_huge_number(cursor, ';');
  if (bitpos.bits != 0 || bitsize.bits != 0) {
    bad_structure_format();
    return member_reading::malformed;
  }
  entry.member.bitpos = static_cast<int>(bitpos.value);
  entry.member.bitsize = static_cast<unsigned>(bitsize.value);
  settle_bit_field(entry, file);
  members.push_back(entry);
  return member_reading::more;
}

/// Gives the type its fields; true when any of them is not public.
bool install_fields(type *result, const std::vector<pending_member> &members) {
  // The order of the vector is kept, so the base classes become the first fields, as n_baseclasses
  // and read_vtable_holder expect.
  std::span<field> fields = allocate_fields(result, members.size());
  bool non_public = false;
  for (size_t i = 0; i < members.size(); ++i) {
    fields[i] = members[i].member;
    switch (members[i].visibility) {
    case '0':
    case '1':
      fields[i].access = visibility_access(members[i].visibility);
      non_public = true;
      break;
    case '9':
      fields[i].ignored = true;
      // An ignored member counts as not public here, so even a plain struct with one gets a C++
      // part.
      non_public = true;
      break;
    case '2': break;
    default:
      complaint(&symfile_complaints, _("Unknown visibility `%c' for field"), members[i].visibility);
      break;
    }
  }
  return non_public;
}

/// What a C++ class has besides its fields: the count of base classes and the methods.
void install_cplus_part(type *result, int n_bases, std::span<const fn_fieldlist> groups,
                        objfile *file) {
  // The count says how many of the leading fields are base classes. The groups move from the
  // caller's vector to the obstack, because the type outlives the call.
  cplus_struct_type &cplus = allocate_cplus_struct_type(result);
  cplus.n_baseclasses = n_bases;
  if (groups.empty()) return;
  auto *storage = static_cast<fn_fieldlist *>(
      file->objfile_obstack.allocate(sizeof(fn_fieldlist) * groups.size()));
  std::uninitialized_copy(groups.begin(), groups.end(), storage);
  cplus.fn_fieldlists = {storage, groups.size()};
}

/// The tail "~%TYPE;" names the class that holds the virtual-table pointer; when that is the
/// class itself, the pointer is its last field named "_vptr". False when the text is malformed.
bool read_vtable_holder(stab_cursor &cursor, type *result, int n_bases, objfile *file) {
  maybe_continue(cursor);
  // This ';' ends the list of methods or members. A class without the '~' tail is complete at this
  // point, which is not an error.
  if (*cursor == ';') ++cursor;
  if (*cursor != '~') return true;
  ++cursor;
  if (*cursor == '=' || *cursor == '+' || *cursor == '-') ++cursor;
  if (*cursor != '%') return true;
  ++cursor;
  type *holder = read_type(cursor, file);
  const char *end = std::strchr(cursor, ';');
  if (!end) return false;
  result->main->vptr_basetype = holder;
  // Comparing addresses works because the class is filled in the record of its own number, and a
  // mention of that number in the tail yields the same record.
  if (holder == result) {
    int found = -1;
    // The search runs from the last field down and stops before the base classes, whose fields are
    // not the class's own table pointer.
    for (int i = result->nfields() - 1; i >= n_bases; --i) {
      const char *name = result->fields()[i].name;
      if (name && std::strncmp(name, "_vptr", 5) == 0 && is_cplus_marker_char(name[5])) {
        found = i;
        break;
      }
    }
    if (found < 0) {
      complaint(&symfile_complaints,
                _("virtual function table pointer not found when defining class `%s'"),
                result->name() ? result->name() : "");
      return false;
    }
    result->main->vptr_fieldno = found;
  } else {
    // The field number is copied as the holder has it at this moment; it counts among the holder's
    // fields, not those of this class.
    result->main->vptr_fieldno = holder->main->vptr_fieldno;
  }
  cursor = end + 1;
  return true;
}

// Reads the size, the bases after '!', the data members, the methods and the '~' tail, in that
// order. "8a:1,0,32;b:1,32,32;;" is an 8-byte struct with two members of type 1. The fields are
// installed before the tail is read, since the tail searches them.
type *read_struct_type(stab_cursor &cursor, type *result, type_code code, objfile *file) {
  // An empty record or a stub left by a cross reference may be filled in. For a type that is
  // already complete the first definition stands.
  if (result->code() != TYPE_CODE_UNDEF && !result->has(TYPE_FLAG_STUB)) {
    complain_multiply_defined(result);
    return result;
  }
  // The kind is set before the members are read. A member that points back to this class would
  // otherwise find it undefined, and read_type would list it as such.
  result->main->code = code;
  result->set(TYPE_FLAG_STUB, false);
  // The size has no separator after it: it ends where the next character is not part of a number,
  // at '!' or at the first member's name.
  huge_number size = read_huge_number(cursor, 0);
  if (size.bits != 0) return error_type(cursor, file);
  result->length = static_cast<unsigned>(size.value);

  std::vector<pending_member> members;
  if (*cursor == '!') {
    ++cursor;
    if (!read_base_classes(cursor, members, file)) return error_type(cursor, file);
  }
  const int n_bases = static_cast<int>(members.size());
  member_reading state = member_reading::more;
  while (*cursor && *cursor != ';' && state == member_reading::more) {
    state = read_data_member(cursor, members, file);
  }
  if (state == member_reading::malformed) return error_type(cursor, file);

  const bool non_public = install_fields(result, members);
  std::vector<fn_fieldlist> groups;
  if (state == member_reading::methods_follow &&
      !read_member_functions(cursor, result, groups, file)) {
    return error_type(cursor, file);
  }
  // A plain C struct, with all members public and neither bases nor methods, gets no C++ part.
  if (n_bases > 0 || non_public || !groups.empty()) {
    install_cplus_part(result, n_bases, groups, file);
  }
  if (!read_vtable_holder(cursor, result, n_bases, file)) return error_type(cursor, file);
  return result;
}

// Reads what follows 'x': a letter for the kind, then a tag name up to ':'. A matching tag of this
// file gives its type directly; otherwise the number gets a stub.
type *read_cross_reference(stab_cursor &cursor, type_number number, objfile *file) {
  type_code code = TYPE_CODE_STRUCT;
  switch (*cursor) {
  case 's': break;
  case 'u': code = TYPE_CODE_UNION; break;
  case 'e': code = TYPE_CODE_ENUM; break;
  default:
    complaint(&symfile_complaints, _("Unrecognized cross-reference type `%c'"), *cursor);
    break;
  }
  ++cursor;
  const char *colon = std::strchr(cursor, ':');
  if (!colon) return error_type(cursor, file);
  const char *less = std::strchr(cursor, '<');
  // The first ':' may be inside template arguments. For "Map<std::K>:" it is the one after "std",
  // so the scan counts angle brackets and takes the first ':' outside them.
  if (less && less < colon && colon[1] == ':') {
    int depth = 0;
    const char *p = less;
    for (; *p; ++p) {
      if (*p == '<')
        ++depth;
      else if (*p == '>')
        --depth;
      else if (*p == ':' && depth == 0)
        break;
    }
    if (!*p) return error_type(cursor, file);
    colon = p;
  }
  std::string_view name(cursor, colon - cursor);
  cursor = colon + 1;
  type *defined = nullptr;
  for_each_file_tag(name, [&](symbol *sym) {
    // The kind must match too: a struct reference does not settle for an enum of the same name.
    if (sym->aclass == LOC_TYPEDEF && sym->domain == STRUCT_DOMAIN && sym->type &&
        sym->type->code() == code) {
      defined = sym->type;
      return false;
    }
    return true;
  });
  if (defined) return defined;
  // The stub goes into the number's slot with its kind and tag. A definition under the same number
  // later fills this very record, as read_struct_type accepts stubs.
  type *forward = dbx_alloc_type(number, file);
  forward->main->code = code;
  forward->main->tagname = obsavestring(name, file->objfile_obstack);
  forward->set(TYPE_FLAG_STUB);
  add_undefined_type(forward, number);
  return forward;
}

// Reads what follows 'b', for example "s4;0;32;": signed, then three numbers. The last one, in
// bits, sets the length, here 32 / 8 = 4 bytes; the first two must merely be readable.
type *read_sun_builtin_type(stab_cursor &cursor, objfile *file) {
  bool is_unsigned;
  if (*cursor == 's')
    is_unsigned = false;
  else if (*cursor == 'u')
    is_unsigned = true;
  else
    return error_type(cursor, file);
  ++cursor;
  type_code code = TYPE_CODE_INT;
  if (*cursor == 'c')
    ++cursor;
  else if (*cursor == 'b') {
    code = TYPE_CODE_BOOL;
    ++cursor;
  }
  huge_number size = read_huge_number(cursor, ';');
  huge_number zero = read_huge_number(cursor, ';');
  huge_number bits = read_huge_number(cursor, ';');
  if (size.bits != 0 || zero.bits != 0 || bits.bits != 0) return error_type(cursor, file);
  // A type of no bits is void, whatever its sign letter says.
  if (bits.value == 0) return init_type(TYPE_CODE_VOID, 1, 0, nullptr, file);
  return init_type(code, static_cast<unsigned>(bits.value / 8),
                   is_unsigned ? unsigned{TYPE_FLAG_UNSIGNED} : 0u, nullptr, file);
}

type *read_sun_floating_type(stab_cursor &cursor, objfile *file) {
  huge_number detail = read_huge_number(cursor, ';');
  huge_number size = read_huge_number(cursor, ';');
  if (detail.bits != 0 || size.bits != 0) return error_type(cursor, file);
  unsigned bytes = static_cast<unsigned>(size.value);
  // Details 3 to 5 are complex types, whose size covers both halves: "3;8;" has two 4-byte parts,
  // while "1;8;" is a single 8-byte float.
  if (detail.value >= 3 && detail.value <= 5) {
    type *complex = init_type(TYPE_CODE_COMPLEX, bytes, 0, nullptr, file);
    complex->main->target_type = init_type(TYPE_CODE_FLT, bytes / 2, 0, nullptr, file);
    return complex;
  }
  return init_type(TYPE_CODE_FLT, bytes, 0, nullptr, file);
}

/// Puts a finished type into its number's slot.  A record already there (a forward reference)
/// is overwritten in place, so that whatever points at it sees the type; one of other
/// qualifiers cannot be, as it belongs to another type's variants, and the slot is rebound.
type *store(type_number number, type *made, objfile *file) {
  type *scratch = nullptr;
  type **slot = dbx_lookup_type(number, file, scratch);
  if (slot && slot != &scratch) {
    // The slot's record is returned rather than `made`, since it is the one that earlier pointers
    // lead to. Callers must go on with the result and not with what they passed in.
    if (*slot && *slot != made && (*slot)->instance_flags == made->instance_flags) {
      replace_type(*slot, made);
      return *slot;
    }
    *slot = made;
  }
  return made;
}

/// The const or volatile variant of `inner`, made in the record that the number's slot holds
/// so that earlier forward references become the variant too.  A record in a ring of variants
/// already would leave that ring broken if it joined another, so such a slot is rebound.
type *store_qualified(type_number number, bool is_const, bool is_volatile, type *inner,
                      objfile *file) {
  type *scratch = nullptr;
  type **slot = dbx_lookup_type(number, file, scratch);
  bool own_slot = slot && slot != &scratch;
  type *storage = own_slot ? *slot : nullptr;
  // A record that is its own type_chain has no other variants, so it may join the inner type's
  // ring. It must also belong to the same object file as the inner type.
  if (storage && (storage->type_chain != storage ||
                  storage->main->owner_objfile() != inner->main->owner_objfile())) {
    storage = nullptr;
  }
  type *made = make_cv_type(is_const, is_volatile, inner, storage);
  // The slot is set even when the old record could not be used, so that later mentions of the
  // number get the qualified type.
  if (own_slot) *slot = made;
  return made;
}

}  // namespace

// Gives up on the rest of the text, continuations included. The callers' loops then see the
// terminating zero and end, instead of reading the remains as new types.
type *error_type(stab_cursor &cursor, objfile *file) {
  complaint(&symfile_complaints, _("couldn't parse type; debugger out of date?"));
  for (;;) {
    while (*cursor) ++cursor;
    // The cursor stands on the terminating zero, so the last character is the one before it. An
    // empty continuation ends the loop below, because there the look back would leave the text.
    if ((cursor[-1] == '\\' || cursor[-1] == '?') && stabs.next_symbol_text) {
      cursor = stabs.next_symbol_text();
      if (!*cursor) break;
    } else {
      break;
    }
  }
  return the_error_type(file);
}

/// A prototyped function type, the cursor after its 'g': the return type, then the argument
/// types up to '#'.
type *read_prototyped_function(stab_cursor &cursor, type_number number, objfile *file) {
  stab_cursor whole = cursor - 1;
  // The text "(0,1)(0,2)(0,3)#" is a function that returns (0,1) and takes the other two. No
  // separator is needed, as each type shows where it ends.
  type *made = make_function_type(read_type(cursor, file), dbx_alloc_type(number, file));
  std::vector<type *> arguments;
  while (*cursor != '\0' && *cursor != '#') {
    stab_cursor before = cursor;
    arguments.push_back(read_type(cursor, file));
    if (cursor == before) break;  // an error type consumed nothing
  }
  if (*cursor == '#') {
    ++cursor;
  } else {
    complaint(&symfile_complaints, _("Prototyped function type didn't end arguments with `#':\n%s"),
              whole);
  }
  // A single void argument means that there are none. The prototype flag then tells "takes
  // nothing" from "arguments unknown".
  if (arguments.size() == 1 && arguments[0]->code() == TYPE_CODE_VOID) arguments.clear();
  std::span<field> fields = allocate_fields(made, arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) fields[i].type = arguments[i];
  made->set(TYPE_FLAG_PROTOTYPED);
  return made;
}

/// The most argument types that one method type may list.
constexpr size_t max_method_arguments = 1024;

/// A method type, the cursor after its '#': "class,return,argument,...;", or "#return;" for a
/// stub that the method's mangled name completes later.
type *read_method_type(stab_cursor &cursor, type_number number, objfile *file) {
  if (*cursor == '#') {
    ++cursor;
    type *returned = read_type(cursor, file);
    if (*cursor == ';') {
      ++cursor;
    } else {
      complaint(&symfile_complaints,
                _("invalid (minimal) member type data format at symtab pos %d."), stabs.symnum);
    }
    return store(number, allocate_stub_method(returned), file);
  }
  type *domain = read_type(cursor, file);
  if (*cursor != ',') return error_type(cursor, file);
  ++cursor;
  type *returned = read_type(cursor, file);
  std::vector<type *> arguments;
  while (*cursor != ';') {
    // The end of the text also lands here, since it is not a ',', so the loop cannot run past it.
    if (*cursor != ',' || arguments.size() == max_method_arguments) {
      return error_type(cursor, file);
    }
    ++cursor;
    maybe_continue(cursor);
    arguments.push_back(read_type(cursor, file));
  }
  ++cursor;
  // A trailing void closes a fixed list. Arguments "int, void" mean one int and nothing more,
  // while "int" alone means an int followed by variable arguments.
  bool varargs = true;
  if (arguments.empty()) {
    complaint(&symfile_complaints, _("Invalid (empty) method arguments"));
    varargs = false;
  } else if (arguments.back()->code() == TYPE_CODE_VOID) {
    arguments.pop_back();
    varargs = false;
  }
  // The smashed type keeps this array, so it comes from the obstack. The memory is raw, and each
  // field has to be constructed in place before use.
  auto *fields = static_cast<field *>(
      file->objfile_obstack.allocate(sizeof(field) * std::max<size_t>(arguments.size(), 1)));
  for (size_t i = 0; i < arguments.size(); ++i) {
    new (&fields[i]) field{};
    fields[i].type = arguments[i];
  }
  type *made = dbx_alloc_type(number, file);
  smash_to_method_type(made, domain, returned, {fields, arguments.size()}, varargs);
  return made;
}

namespace {

/// The attributes "@s<bits>;", "@S;" and "@V;" that may stand before a type's descriptor.
struct type_attributes {
  // -1 means that no usable size was given; read_type and read_range_type test for values above
  // zero.
  int size_bits = -1;
  bool is_string = false;
  bool is_vector = false;
  char descriptor = 0;  ///< The character after them.
};

/// Reads the attributes and the descriptor after them; nothing when an attribute has no end.
std::optional<type_attributes> read_type_attributes(stab_cursor &cursor) {
  type_attributes attributes;
  attributes.descriptor = *cursor++;
  // '@' is also the descriptor of a pointer to member, and then a type number follows at once.
  // "@s8;r" gives a size of 8 bits and the descriptor 'r', while in "@7,1" the '@' is itself the
  // descriptor.
  while (attributes.descriptor == '@' &&
         !((*cursor >= '0' && *cursor <= '9') || *cursor == '(' || *cursor == '-')) {
    const char *end = std::strchr(cursor, ';');
    if (!end) return std::nullopt;
    if (*cursor == 's') {
      stab_cursor size = cursor + 1;
      huge_number bits = read_huge_number(size, ';');
      // A malformed, zero or negative size is treated as if it had not been given.
      attributes.size_bits = bits.bits == 0 && bits.value > 0 ? static_cast<int>(bits.value) : -1;
    } else if (*cursor == 'S') {
      attributes.is_string = true;
    } else if (*cursor == 'V') {
      attributes.is_vector = true;
    }
    // The jump goes to the ';' found earlier, so an attribute with an unknown letter is passed
    // over without harm to what follows.
    cursor = end + 1;
    attributes.descriptor = *cursor++;
  }
  return attributes;
}

/// "N=M": the number names the type that follows. A type defined as itself is void; one that an
/// attribute resizes becomes a copy of its target.
type *read_type_alias(stab_cursor &cursor, type_number number, bool resized, objfile *file) {
  // The record is put in the slot before the target is read. In "11=11" the inner read then
  // returns this same record, which is how a type defined as itself is recognised.
  type *outer = dbx_alloc_type(number, file);
  outer->main->code = TYPE_CODE_TYPEDEF;
  type *inner = read_type(cursor, file);
  if (inner == outer) {
    outer->main->code = TYPE_CODE_VOID;
    outer->length = 1;
  } else if (resized && outer->instance_flags == inner->instance_flags) {
    // A size attribute changes the length at the end of read_type. The copy keeps that change away
    // from the target, and the target's names are cleared because the copy is a different type.
    replace_type(outer, inner);
    outer->main->name = nullptr;
    outer->main->tagname = nullptr;
  } else {
    outer->set(TYPE_FLAG_TARGET_STUB);
    outer->main->target_type = inner;
  }
  return outer;
}

}  // namespace

// Reads one type and leaves the cursor after it. "5" mentions type 5, "5=*1" defines it as a
// pointer to type 1, and "*1" is a pointer without a number. Attributes may stand between '=' and
// the descriptor.
type *read_type(stab_cursor &cursor, objfile *file) {
  // Every level takes at least one character, but a long damaged text could still exhaust
  // the stack.
  depth_guard guard(stabs.type_depth, max_type_depth);
  if (guard.exceeded()) return error_type(cursor, file);
  type_number number{-1, -1};
  if ((*cursor >= '0' && *cursor <= '9') || *cursor == '(' || *cursor == '-') {
    if (!read_type_number(cursor, number)) return error_type(cursor, file);
    if (*cursor != '=') {
      type *found = dbx_alloc_type(number, file);
      // An empty record means that the definition has not come yet. Each mention before it adds
      // another entry to the lists of undefined types.
      if (found->code() == TYPE_CODE_UNDEF) add_undefined_type(found, number);
      return found;
    }
    ++cursor;
  }
  std::optional<type_attributes> attributes = read_type_attributes(cursor);
  if (!attributes) return error_type(cursor, file);
  const auto [size_bits, is_string, is_vector, descriptor] = *attributes;

  type *result = nullptr;
  switch (descriptor) {
  case '0':
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
  case '7':
  case '8':
  case '9':
  case '(':
  case '-':
    // The descriptor is the first character of the target's own number, so it is put back for the
    // nested read.
    --cursor;
    result = read_type_alias(cursor, number, size_bits > 0 || is_string, file);
    break;
  case '*':
    // C++ leaves open which argument is evaluated first. A target that refers back to this number
    // finds the same record in both orders, because both calls go through the slot.
    result = make_pointer_type(read_type(cursor, file), dbx_alloc_type(number, file));
    break;
  case '&':
    result = make_reference_type(read_type(cursor, file), dbx_alloc_type(number, file));
    break;
  case 'f':
    result = make_function_type(read_type(cursor, file), dbx_alloc_type(number, file));
    break;
  case 'k': {
    type *inner = read_type(cursor, file);
    // The qualifier already on the inner type is carried over, so const applied to a volatile type
    // yields both.
    result = store_qualified(number, true, inner->has(TYPE_FLAG_VOLATILE), inner, file);
    break;
  }
  case 'B': {
    type *inner = read_type(cursor, file);
    result = store_qualified(number, inner->has(TYPE_FLAG_CONST), true, inner, file);
    break;
  }
  case '#': result = read_method_type(cursor, number, file); break;
  case 'g': result = read_prototyped_function(cursor, number, file); break;
  case '@': {
    type *domain = read_type(cursor, file);
    if (*cursor != ',') return error_type(cursor, file);
    ++cursor;
    type *member = read_type(cursor, file);
    result = dbx_alloc_type(number, file);
    smash_to_memberptr_type(result, domain, member);
    break;
  }
  case 'r': result = store(number, read_range_type(cursor, number, size_bits, file), file); break;
  case 'b': result = store(number, read_sun_builtin_type(cursor, file), file); break;
  case 'R': result = store(number, read_sun_floating_type(cursor, file), file); break;
  case 'e': result = read_enum_type(cursor, dbx_alloc_type(number, file), file); break;
  case 's':
  case 'u':
    result = read_struct_type(cursor, dbx_alloc_type(number, file),
                              descriptor == 's' ? TYPE_CODE_STRUCT : TYPE_CODE_UNION, file);
    break;
  case 'a':
    if (*cursor != 'r') return error_type(cursor, file);
    ++cursor;
    result = read_array_type(cursor, dbx_alloc_type(number, file), file);
    if (is_string) result->main->code = TYPE_CODE_STRING;
    if (is_vector) make_vector_type(result);
    break;
  case 'S': {
    type *set = create_set_type(nullptr, read_type(cursor, file));
    if (is_string) set->main->code = TYPE_CODE_BITSTRING;
    result = store(number, set, file);
    break;
  }
  case 'x': result = read_cross_reference(cursor, number, file); break;
  // The descriptor has been consumed, and it may have been the terminating zero. Stepping back
  // keeps the cursor within the text before error_type runs to its end.
  default: --cursor; return error_type(cursor, file);
  }
  if (!result) {
    warning(_("ZOX internal error, type is NULL in the stabs reader."));
    return the_error_type(file);
  }
  // The attribute overrides the length that the reader chose, rounded up to whole bytes: 12 bits
  // become 2 bytes.
  if (size_bits > 0) result->length = (size_bits + 7) / 8;
  return result;
}

// Must run before the first type number of an object is read. Entry 0 stands for the object itself
// and must exist, or numbers in file 0 fail the range test. Its -1 is not used as an index,
// because file 0 goes straight to type_vector.
void start_stabs() {
  stabs.this_object_header_files.assign(1, -1);
  stabs.type_vector.clear();
  stabs.file_tags.clear();
  stabs.common_block_name = nullptr;
}

// Drops the slots and tags of the object, not the type records they pointed to. The slots of
// shared headers and the lists of undefined types are left as they are.
void end_stabs() {
  stabs.type_vector.clear();
  stabs.file_tags.clear();
  stabs.previous_stab_code = 0;
}
