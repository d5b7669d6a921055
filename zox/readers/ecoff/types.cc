// ECOFF types from auxiliary entries: a type information record with its basic type and up to
// six qualifiers, and the entries those need (bit widths, relative indexes, bounds).

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/readers/complaints.h"
#include "zox/readers/ecoff/mdebug_file.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

/// Each chain of a file is followed at most this deep: a cycle of type references ends there.
constexpr int max_type_depth = 64;

// Returns the one type this file uses for a basic type code, made at first use and kept in
// t.basic_types. Null means the code has no basic type of its own, as with structs, ranges,
// typedefs and indirects; parse relies on that to choose a type code for them.
type *basic_type(mdebug_file &t, int bt, objfile *file) {
  if (bt >= static_cast<int>(t.basic_types.size())) return nullptr;
  // Bound by reference, so each assignment in the switch below also fills the cache. The default
  // case leaves the slot null.
  type *&slot = t.basic_types[bt];
  if (slot) return slot;
  zoxarch *arch = get_objfile_arch(file);
  const unsigned float_size = zoxarch_float_bit(arch) / 8;
  const unsigned double_size = zoxarch_double_bit(arch) / 8;
  auto integer = [&](unsigned length, bool is_unsigned, const char *name) {
    return init_type(TYPE_CODE_INT, length, is_unsigned ? unsigned{TYPE_FLAG_UNSIGNED} : 0u, name,
                     file);
  };
  auto address = [&](unsigned length, const char *name) {
    type *made = init_type(TYPE_CODE_PTR, length, TYPE_FLAG_UNSIGNED, name, file);
    made->main->target_type = objfile_type(file)->ot_void;
    return made;
  };
  switch (bt) {
  case btNil:
  case btVoid: slot = objfile_type(file)->ot_void; break;
  case btAdr: slot = address(4, "adr_32"); break;
  case btChar: slot = integer(1, false, "char"); break;
  case btUChar: slot = integer(1, true, "unsigned char"); break;
  case btShort: slot = integer(2, false, "short"); break;
  case btUShort: slot = integer(2, true, "unsigned short"); break;
  case btInt: slot = integer(4, false, "int"); break;
  case btUInt: slot = integer(4, true, "unsigned int"); break;
  // The lengths of the integer codes are fixed by the code, not by the architecture's idea of a
  // long: btLong is 4 bytes and btLong64 is 8, though both carry the name "long".
  case btLong: slot = integer(4, false, "long"); break;
  case btULong: slot = integer(4, true, "unsigned long"); break;
  case btFloat: slot = init_type(TYPE_CODE_FLT, float_size, 0, "float", file); break;
  case btDouble: slot = init_type(TYPE_CODE_FLT, double_size, 0, "double", file); break;
  case btComplex:
    // Two parts of the float size, so a 32-bit float gives 2 * 4 = 8 bytes. The nested call fills
    // another slot of the same table, which is not resized here, so the reference to this slot
    // stays valid.
    slot = init_type(TYPE_CODE_COMPLEX, 2 * float_size, 0, "complex", file);
    slot->main->target_type = basic_type(t, btFloat, file);
    break;
  case btDComplex:
    slot = init_type(TYPE_CODE_COMPLEX, 2 * double_size, 0, "double complex", file);
    slot->main->target_type = basic_type(t, btDouble, file);
    break;
  case btFixedDec: slot = integer(zoxarch_int_bit(arch) / 8, false, "fixed decimal"); break;
  case btFloatDec:
    // The type code is the error one, but the length is still that of a double.
    slot = init_type(TYPE_CODE_ERROR, double_size, 0, "floating decimal", file);
    break;
  case btString: slot = init_type(TYPE_CODE_STRING, 1, 0, "string", file); break;
  case btLong64: slot = integer(8, false, "long"); break;
  case btULong64: slot = integer(8, true, "unsigned long"); break;
  case btLongLong64: slot = integer(8, false, "long long"); break;
  case btULongLong64: slot = integer(8, true, "unsigned long long"); break;
  case btAdr64: slot = address(8, "adr_64"); break;
  case btInt64: slot = integer(8, false, "int"); break;
  case btUInt64: slot = integer(8, true, "unsigned int"); break;
  default: return nullptr;
  }
  return slot;
}

/// A relative index and the file index it escapes to, with the entries they took.
struct relative_index {
  int64_t file_index;
  // A symbol number for cross_ref, but an auxiliary entry for array index types and btIndirect.
  uint32_t index;
  // Either 1 or 2; callers add it to their position to reach what follows the reference.
  int entries;
};

// Decodes the reference at an entry. A file index of 3 with index 7 gives {3, 7, 1}; if the file
// field holds the escape value and the next word is 5000, the result is {5000, 7, 2}. Nothing is
// returned when an entry it needs can't be read.
std::optional<relative_index> read_relative_index(const mdebug_file &t, int fd, int64_t at) {
  std::optional<byte_span> bytes = t.aux(fd, at);
  if (!bytes) return std::nullopt;
  const ecoff_rndx rndx = t.swap->rndx_in(t.big_endian(fd), *bytes);
  if (rndx.rfd != escape_rfd) return relative_index{rndx.rfd, rndx.index, 1};
  std::optional<int32_t> escaped = t.aux_word(fd, at + 1);
  if (!escaped) return std::nullopt;
  return relative_index{*escaped, rndx.index, 2};
}

// State of one mdebug_parse_type call. parse and cross_ref call each other across files, so they
// share one depth count.
struct type_reader {
  mdebug_file &t;
  objfile *file;
  int depth = 0;

  type *int_type() { return basic_type(t, btInt, file); }
  type *parse(int fd, int64_t index, int *bitsize, std::string_view name);
  // Wraps the type in one qualifier, replacing it in place, and returns how many auxiliary entries
  // the qualifier took.
  int upgrade(int fd, type *&of, int qualifier, int64_t at, std::string_view name);
  int cross_ref(int fd, int64_t at, type *&found, type_code code, std::string_view &found_name,
                std::string_view name);
};

int type_reader::upgrade(int fd, type *&of, int qualifier, int64_t at, std::string_view name) {
  switch (qualifier) {
  case tqPtr: of = lookup_pointer_type(of); return 0;
  case tqProc: of = lookup_function_type(of); return 0;
  case tqArray: {
    std::optional<relative_index> rndx = read_relative_index(t, fd, at);
    // Without an index reference the bounds can't be located, so the type stays unwrapped and no
    // entries are counted.
    if (!rndx) return 0;
    const int other = t.relative_file(fd, rndx->file_index);
    type *index_type = other >= 0 ? parse(other, rndx->index, nullptr, name) : int_type();
    if (index_type->code() != TYPE_CODE_INT) {
      complaint(&symfile_complaints, _("illegal array index type for %s, assuming int"),
                c_str(name));
      index_type = objfile_type(file)->ot_int;
    }
    const int used = rndx->entries;
    // Missing bounds become 0 and -1, which is a range with no elements.
    const LONGEST low = t.aux_word(fd, at + used).value_or(0);
    const LONGEST high = t.aux_word(fd, at + used + 1).value_or(-1);
    type *range = create_range_type(nullptr, index_type, low, high);
    // Kept aside because the next line overwrites the variable, and the length test still needs
    // the element.
    type *element = of;
    of = create_array_type(nullptr, element, range);
    // A length of 0 can come from a stub made by cross_ref whose definition arrives later, so the
    // array is marked as resting on an incomplete element.
    if (element->length == 0) of->set(TYPE_FLAG_TARGET_STUB);
    // After the reference come three words: low, high and one that is stepped over unread. With a
    // one-entry reference at 10, low is at 11, high at 12, and the 4 returned leads to 14.
    return used + 3;
  }
  // These take no entries and leave the type as it is.
  case tqFar:
  case tqVol:
  case tqConst: return 0;
  default: complaint(&symfile_complaints, _("unknown type qualifier 0x%x"), qualifier); return 0;
  }
}

// Resolves a reference to the symbol that defines a tag or typedef, and returns the entries the
// reference took in fd. The found type may stay null, in which case parse makes one itself or
// falls back to int; the name argument serves complaints only.
int type_reader::cross_ref(int fd, int64_t at, type *&found, type_code code,
                           std::string_view &found_name, std::string_view name) {
  found = nullptr;
  std::optional<relative_index> rndx = read_relative_index(t, fd, at);
  if (!rndx) {
    found_name = "<illegal>";
    return 1;
  }
  // An index of -1 names no file, so the result is a stub of the wanted kind.
  if (rndx->file_index == -1) {
    found_name = "<undefined>";
    found = init_type(code, 0, TYPE_FLAG_STUB, nullptr, file);
    return rndx->entries;
  }
  if (rndx->entries == 2 && rndx->index == 0) {
    found_name = "<undefined>";
    return rndx->entries;
  }
  const int other = t.relative_file(fd, rndx->file_index);
  std::optional<ecoff_sym> sym = other >= 0 ? t.local_symbol(other, rndx->index) : std::nullopt;
  const bool definition =
      sym &&
      ((sym->sc == scInfo && (sym->st == stBlock || sym->st == stTypedef || sym->st == stIndirect ||
                              sym->st == stStruct || sym->st == stUnion || sym->st == stEnum)) ||
       (sym->st == stBlock && is_common_class(sym->sc)));
  if (!definition) {
    found_name = "<illegal>";
    complaint(&symfile_complaints, _("bad rfd entry for %s: file %d, index %d"), c_str(name),
              static_cast<int>(rndx->file_index), static_cast<int>(rndx->index));
    return rndx->entries;
  }
  found_name = t.local_name(other, *sym);
  // A type already made for this symbol is reused, so references from different places share one
  // object and see the definition once it is filled in.
  if (type *pending = mdebug_find_pending(t, other, rndx->index)) {
    found = pending;
    return rndx->entries;
  }
  if ((sym->st == stTypedef && sym->iss == 0) || sym->st == stIndirect) {
    // A forward declaration: its own entries say what it declares.
    std::optional<byte_span> tir_bytes = t.aux(other, sym->index);
    const ecoff_tir tir = tir_bytes ? t.swap->tir_in(t.big_endian(other), *tir_bytes) : ecoff_tir{};
    if (tir.tq0 != tqNil)
      complaint(&symfile_complaints, _("illegal tq0 in forward typedef for %s"), c_str(name));
    switch (tir.bt) {
    case btVoid:
      found = init_type(code, 0, 0, nullptr, file);
      found_name = "<undefined>";
      break;
    case btStruct:
    case btUnion:
    case btEnum:
      // The real reference sits in the entry after the type record, hence index + 1. This hop
      // doesn't pass through parse, so it counts its own depth; at the limit the found type stays
      // null.
      if (++depth < max_type_depth) cross_ref(other, sym->index + 1, found, code, found_name, name);
      --depth;
      break;
    case btTypedef: found = parse(other, sym->index, nullptr, found_name); break;
    default:
      complaint(&symfile_complaints, _("illegal bt %d in forward typedef for %s"), tir.bt,
                c_str(name));
      found = init_type(code, 0, 0, nullptr, file);
      break;
    }
    // Entries read in the other file don't count, since the caller steps over its own reference
    // only.
    return rndx->entries;
  }
  // A definition not read yet is filled in when it is; until then its name finds it.
  found = sym->st == stTypedef ? parse(other, sym->index, nullptr, found_name)
                               : init_type(code, 0, TYPE_FLAG_STUB, nullptr, file);
  // Registered under the defining file and symbol, the same key that the lookup above uses.
  mdebug_pending_type(t, other, rndx->index, file, found);
  return rndx->entries;
}

// Reads the record at index, then its operands in their stored order: bit width, reference, range
// bounds, qualifier entries. The position moves past each of them in turn, so a step that
// miscounts makes later ones read the wrong entries. Where a record can't be read or mapped, the
// result is int rather than null.
type *type_reader::parse(int fd, int64_t index, int *bitsize, std::string_view name) {
  if (index == indexNil) return int_type();
  std::optional<byte_span> tir_bytes = t.aux(fd, index);
  if (!tir_bytes) {
    complaint(&symfile_complaints, _("bad aux index at symbol %s"), c_str(name));
    return int_type();
  }
  if (++depth > max_type_depth) {
    // The guard that lowers the count doesn't exist yet, so this early return must do it by hand.
    --depth;
    complaint(&symfile_complaints, _("bad aux index at symbol %s"), c_str(name));
    return int_type();
  }
  // Lowers the depth on each return from here on.
  struct depth_release {
    int &depth;
    ~depth_release() { --depth; }
  } release{depth};

  ecoff_tir tir = t.swap->tir_in(t.big_endian(fd), *tir_bytes);
  int64_t at = index + 1;
  int bt = tir.bt;
  type *result = basic_type(t, bt, file);
  type_code code = TYPE_CODE_UNDEF;
  if (!result) {
    switch (bt) {
    case btStruct: code = TYPE_CODE_STRUCT; break;
    case btUnion: code = TYPE_CODE_UNION; break;
    case btEnum: code = TYPE_CODE_ENUM; break;
    case btRange: code = TYPE_CODE_RANGE; break;
    case btSet: code = TYPE_CODE_SET; break;
    case btIndirect:
    // These have no kind of their own; the entry they refer to supplies it.
    case btTypedef: code = TYPE_CODE_ERROR; break;
    default:
      complaint(&symfile_complaints, _("cannot map ECOFF basic type 0x%x for %s"), bt, c_str(name));
      return int_type();
    }
  }
  if (tir.fBitfield) {
    // The width word comes before any reference, so it is stepped over even when the caller
    // doesn't want it.
    const int width = t.aux_word(fd, at++).value_or(0);
    // A caller that passes no bitsize can't be told the width, so a short of width 8 becomes a
    // one-byte char instead. Other widths draw a complaint, except for enums.
    if (bitsize) {
      *bitsize = width;
    } else if (bt == btShort && width == 8) {
      result = basic_type(t, btChar, file);
    } else if (bt == btUShort && width == 8) {
      result = basic_type(t, btUChar, file);
    } else if (bt != btEnum) {
      complaint(&symfile_complaints, _("can't handle TIR fBitfield for %s"), c_str(name));
    }
  }

  std::string_view found_name;
  if (bt == btIndirect) {
    std::optional<relative_index> rndx = read_relative_index(t, fd, at);
    const int other = rndx ? t.relative_file(fd, rndx->file_index) : -1;
    if (!rndx || rndx->file_index == -1 || other < 0) {
      complaint(&symfile_complaints, _("unable to cross ref btIndirect for %s"), c_str(name));
      return int_type();
    }
    at += rndx->entries;
    // The qualifiers of this record are still applied below, on top of the type the other entry
    // yields.
    result = parse(other, rndx->index, bitsize, name);
  } else if (bt == btStruct || bt == btUnion || bt == btEnum || bt == btSet) {
    at += cross_ref(fd, at, result, code, found_name, name);
    if (!result) result = init_type(code, 0, 0, nullptr, file);
    type *aggregate = result;
    // A forward typedef can bring back a type already wrapped by qualifiers, while the kind and
    // tag belong to the aggregate underneath.
    while (aggregate->code() == TYPE_CODE_PTR || aggregate->code() == TYPE_CODE_ARRAY)
      aggregate = aggregate->target_type();
    if (aggregate->code() != TYPE_CODE_STRUCT && aggregate->code() != TYPE_CODE_UNION &&
        aggregate->code() != TYPE_CODE_ENUM) {
      complaint(&symfile_complaints, _("unexpected type code for %s"), c_str(name));
    } else {
      // Struct against union is corrected silently; only a mismatch between enum and non-enum is
      // reported. The kind in this record wins either way.
      if ((aggregate->code() == TYPE_CODE_ENUM) != (code == TYPE_CODE_ENUM))
        complaint(&symfile_complaints, _("guessed tag type of %s incorrectly"), c_str(name));
      aggregate->main->code = code;
      // An empty name or one starting with a dot counts as no tag.
      if (found_name.empty() || found_name.starts_with('.'))
        aggregate->main->tagname = nullptr;
      else if (!aggregate->tagname() || found_name != aggregate->tagname())
        aggregate->main->tagname = obsavestring(found_name, file->objfile_obstack);
    }
  } else if (bt == btRange) {
    at += cross_ref(fd, at, result, code, found_name, name);
    if (!result) result = init_type(code, 0, 0, nullptr, file);
    if (result->code() != TYPE_CODE_RANGE) {
      complaint(&symfile_complaints, _("unexpected type code for %s"), c_str(name));
    } else {
      if (!result->name() || found_name != result->name())
        result->main->name = obsavestring(found_name, file->objfile_obstack);
      result->main->set_fields({});
      result->main->bounds = type_pool(result).make<range_bounds>();
      // The bounds follow the reference: with a one-entry reference at 6, low is at 7, high at 8,
      // and the qualifiers' entries start at 9.
      result->main->bounds->low = t.aux_word(fd, at++).value_or(0);
      result->main->bounds->high = t.aux_word(fd, at++).value_or(0);
    }
  } else if (bt == btTypedef) {
    at += cross_ref(fd, at, result, code, found_name, name);
    if (!result) {
      complaint(&symfile_complaints, _("unable to cross ref btTypedef for %s"), c_str(name));
      return int_type();
    }
  }

  // The qualifiers, tq0 first; a continued record goes on in the next entry.
  for (;;) {
    // Applied from the innermost outwards: tqPtr then tqArray on int gives an array of pointers to
    // int.
    const int qualifiers[] = {tir.tq0, tir.tq1, tir.tq2, tir.tq3, tir.tq4, tir.tq5};
    bool all = true;
    for (int q : qualifiers) {
      if (q == tqNil) {
        all = false;
        break;
      }
      at += upgrade(fd, result, q, at, name);
    }
    // A further record is read only when all six qualifiers were in use. From that record just the
    // qualifiers and the continued flag matter.
    if (!tir.continued || !all) break;
    std::optional<byte_span> next = t.aux(fd, at++);
    if (!next) break;
    tir = t.swap->tir_in(t.big_endian(fd), *next);
  }
  // The flag is still set here if an empty qualifier ended the list early or the next entry
  // couldn't be read.
  if (tir.continued) complaint(&symfile_complaints, _("illegal TIR continued for %s"), c_str(name));
  return result;
}

}  // namespace

// Entry point; a fresh reader starts the depth at zero. The bitsize pointer may be null, and the
// symbol name is used in complaints.
type *mdebug_parse_type(mdebug_file &tables, int fd, int64_t index, int *bitsize,
                        std::string_view symbol_name, objfile *file) {
  type_reader reader{tables, file};
  return reader.parse(fd, index, bitsize, symbol_name);
}

// Null both for a file number out of range and for a symbol with no type yet.
type *mdebug_find_pending(mdebug_file &tables, int fd, int64_t symbol_index) {
  if (fd < 0 || fd >= tables.file_count()) return nullptr;
  auto found = tables.pending[fd].find(symbol_index);
  return found == tables.pending[fd].end() ? nullptr : found->second;
}

// The first type registered for a symbol stays: adding A and then B under one index returns A both
// times. A file number out of range records nothing and hands back the type it was given.
type *mdebug_pending_type(mdebug_file &tables, int fd, int64_t symbol_index, objfile *,
                          type *made) {
  if (fd < 0 || fd >= tables.file_count()) return made;
  return tables.pending[fd].emplace(symbol_index, made).first->second;
}
