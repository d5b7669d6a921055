// The ECOFF debugging directives, and the hooks through which the rest of the assembler feeds
// the ECOFF tables.
//
// COFF symbol descriptions (.def ... .endef) are translated on the fly: COFF storage classes and
// type words become ECOFF symbol types, storage classes and auxiliary entries.

#include <algorithm>
#include <cctype>
#include <ranges>

#include "dorp/debug/ecoff.h"
#include "dorp/debug/ecoff_records.h"
#include "dorp/diagnostics.h"
#include "dorp/directives/symbols.h"
#include "dorp/directives/table.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/listing.h"
#include "dorp/emit/section.h"
#include "dorp/expr/expression.h"
#include "dorp/expr/operators.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/source.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "formats/stab.h"
#include "quv/core/queries.h"

namespace {

/// COFF basic types, by their number, as ECOFF ones.
constexpr std::array<uint8_t, 16> map_coff_types = {0,  0,  2,  4,  6, 8, 10, 11,
                                                    12, 13, 14, 14, 3, 5, 7,  9};

struct coff_storage_row {
  uint8_t type;
  uint8_t storage_class;
};

/// COFF storage classes as ECOFF symbol types and storage classes; the rest are (0, 0).
constexpr int coff_storage_classes = 112;
// Indexed by the number that .scl gives, once that has been checked against the bound that sizes
// the array. Class 18, for example, becomes a member in scBits, and class 102 the end of a block.
constexpr std::array<coff_storage_row, coff_storage_classes> map_coff_storage = [] {
  std::array<coff_storage_row, coff_storage_classes> rows{};
  rows[1] = {stLocal, scAbs};
  rows[2] = {stGlobal, scUndefined};
  rows[3] = {stStatic, scData};
  rows[4] = {stLocal, scRegister};
  rows[5] = {stGlobal, scUndefined};
  rows[6] = rows[7] = {stLabel, scText};
  rows[8] = {stMember, scInfo};
  rows[9] = {stParam, scAbs};
  rows[10] = {stBlock, scInfo};
  rows[11] = {stMember, scInfo};
  rows[12] = {stBlock, scInfo};
  rows[13] = {stTypedef, scInfo};
  rows[14] = {stStatic, scData};
  rows[15] = {stBlock, scInfo};
  rows[16] = {stMember, scInfo};
  rows[17] = {stParam, scRegister};
  rows[18] = {stMember, scBits};
  rows[100] = {stBlock, scText};
  rows[101] = {stProc, scText};
  rows[102] = {stEnd, scInfo};
  rows[103] = {stFile, scNil};
  return rows;
}();

// Compared with the COFF number, not the translated one: map_coff_types turns both 10 and 11 into
// 14, after which an enumeration could not be told from the other type.
constexpr int coff_enum_type = 10;

/// The description that .def opened, while .endef has not closed it.
struct coff_description {
  std::string name;
  ecoff_type_info type;
  uint8_t symbol_type = stNil;
  uint8_t storage_class = scNil;
  // Set by .type when the outermost qualifier is tqProc. The qualifier is then taken out, so
  // `type` describes what the function returns.
  bool is_function = false;
  std::optional<std::string> tag_name;
  int64_t value = 0;
  // When set, the value is this symbol plus `addend`, and .endef disregards the classes that .scl
  // gave.
  as_symbol *value_symbol = nullptr;
  int64_t addend = 0;
};

std::optional<coff_description> description;
// Kept outside the description because it spans several: the .endef of an enumeration's block sets
// it, the members that follow consult it, and the .endef of an end, or of a block of another type,
// clears it.
bool describing_enumeration = false;

// Reading operands.

/// The messages of a block directive outside a file or a procedure.
struct block_messages {
  const char *without_file;
  const char *without_procedure;
};

// On false the warning has been given and the rest of the line skipped, so the caller has to
// return without reading further operands. The messages arrive marked with N_ and are translated
// here.
bool needs_file_and_procedure(const block_messages &messages) {
  if (!ecoff_state.current_file) {
    as_warn("%s", _(messages.without_file));
    ignore_rest_of_line();
    return false;
  }
  if (!ecoff_state.current_procedure) {
    as_warn("%s", _(messages.without_procedure));
    ignore_rest_of_line();
    return false;
  }
  return true;
}

// True means that the directive has been dealt with, warning and line included, and the caller
// must return; after false, `description` may be dereferenced.
bool outside_description(const char *message) {
  if (description) return false;
  as_warn("%s", _(message));
  ignore_rest_of_line();
  return true;
}

/// The messages of .dim or .esize about their values.
struct value_messages {
  const char *badly_formed;
  const char *too_many;
};

/// Reads up to six comma-separated values of .dim or .esize into `values`, last first.
void read_description_values(const value_messages &messages,
                             std::array<int64_t, ecoff_max_dimensions> &values, int &count) {
  // The values are collected first because they are stored in reverse: `.dim 3,4` gives values[0]
  // = 4 and values[1] = 3, so the innermost dimension comes first. A badly formed line therefore
  // stores nothing.
  std::vector<int64_t> read;
  for (;;) {
    skip_blank();
    read.push_back(get_absolute_expression());
    if (*input_line_pointer == ',') {
      ++input_line_pointer;
      continue;
    }
    if (!is_end_of_line(*input_line_pointer) && *input_line_pointer != ';') {
      as_warn("%s", _(messages.badly_formed));
      ignore_rest_of_line();
      return;
    }
    break;
  }
  for (const int64_t value : std::views::reverse(read)) {
    // `count` carries over from an earlier directive of the same description, so a second one
    // appends. As storing runs backwards, the values dropped on overflow are those written first
    // on the line.
    if (count == ecoff_max_dimensions) {
      as_warn("%s", _(messages.too_many));
      break;
    }
    values[count++] = value;
  }
  demand_empty_rest_of_line();
}

void ecoff_directive_def(int) {
  ecoff_debugging_seen = true;
  skip_blank();
  const std::string_view name = read_name();
  // A nested .def leaves the open description as it was, so the directives after it go on filling
  // the first one.
  if (description) {
    as_warn(_(".def pseudo-op used inside of .def/.endef; ignored"));
  } else if (name.empty()) {
    as_warn(_("empty symbol name in .def; ignored"));
  } else {
    description = coff_description{.name = std::string(name)};
  }
  demand_empty_rest_of_line();
}

void ecoff_directive_dim(int) {
  if (outside_description(N_(".dim pseudo-op used outside of .def/.endef; ignored"))) return;
  auto &type = description->type;
  read_description_values({N_("badly formed .dim directive"), N_("too many .dim entries")},
                          type.dimensions, type.num_dimensions);
}

void ecoff_directive_size(int) {
  if (outside_description(N_(".size pseudo-op used outside of .def/.endef; ignored"))) return;
  auto &type = description->type;
  read_description_values({N_("badly formed .size directive"), N_("too many .size entries")},
                          type.sizes, type.num_sizes);
}

// Numbers from 0 to 111 are accepted. Any other leaves the description's classes unchanged, and
// the check has to precede the table lookup, which does none itself.
void ecoff_directive_scl(int) {
  if (outside_description(N_(".scl pseudo-op used outside of .def/.endef; ignored"))) return;
  const int64_t value = get_absolute_expression();
  if (value < 0 || value >= coff_storage_classes) {
    as_warn(_("bad COFF debugging information"));
  } else {
    description->symbol_type = map_coff_storage[value].type;
    description->storage_class = map_coff_storage[value].storage_class;
  }
  demand_empty_rest_of_line();
}

void ecoff_directive_tag(int) {
  if (outside_description(N_(".tag pseudo-op used outside of .def/.endef; ignored"))) return;
  skip_blank();
  description->tag_name = std::string(read_name());
  demand_empty_rest_of_line();
}

// Takes a constant or a symbol with an offset: `.val 16` sets `value`, while `.val sym+8` sets
// `value_symbol` and an addend of 8. Anything else is an error and changes neither.
void ecoff_directive_val(int) {
  if (outside_description(N_(".val pseudo-op used outside of .def/.endef; ignored"))) return;
  as_expression value;
  expression(value);
  if (value.X_op == as_operator::constant) {
    description->value = value.X_add_number;
  } else if (value.X_op == as_operator::symbol) {
    description->value_symbol = value.X_add_symbol;
    description->addend = value.X_add_number;
  } else {
    as_bad(_(".val expression is too complex"));
  }
  demand_empty_rest_of_line();
}

// Splits a COFF type word into a basic type, in the low four bits, and two-bit qualifiers above
// it, of which the lowest is the outermost. The array keeps them innermost first. For 0x64 the
// basic type is 4, which maps to 6, and the pairs read 2, then 1; they are stored as {1, 2}, a
// function returning a pointer. The 2 is then removed and `is_function` set, which leaves the
// returned pointer type.
void ecoff_directive_type(int) {
  if (outside_description(N_(".type pseudo-op used outside of .def/.endef; ignored"))) return;
  const int64_t word = get_absolute_expression();
  ecoff_type_info &type = description->type;
  type.coff_type = static_cast<int>(word & 15);
  type.basic_type = map_coff_types[word & 15];

  std::vector<uint8_t> derived;  // lowest bits first
  // Shifting an unsigned copy brings in zeros from the top, so the loop also ends for a word with
  // its sign bit set.
  for (uint64_t rest = static_cast<uint64_t>(word) >> 4; rest != 0; rest >>= 2) {
    if (derived.size() == ecoff_max_dimensions) {
      // Stopping here keeps the qualifiers read so far, which are the outermost ones, and loses
      // the inner ones.
      as_warn(_("the type of %s is too complex; it will be simplified"), description->name.c_str());
      break;
    }
    const uint8_t qualifier = rest & 3;
    // As `rest` is not zero, an empty pair is a gap below another qualifier, as in 0x44, and
    // assembly stops.
    if (qualifier == tqNil) as_fatal(_("Unrecognized .type argument"));
    derived.push_back(qualifier);
  }
  type.qualifiers.fill(tqNil);
  std::ranges::reverse_copy(derived, type.qualifiers.begin());
  description->is_function = false;
  // After the reversal the outermost qualifier is the last one stored. A tqProc further in, as in
  // a pointer to a function, stays part of the type.
  if (!derived.empty() && type.qualifiers[derived.size() - 1] == tqProc) {
    type.qualifiers[derived.size() - 1] = tqNil;
    description->is_function = true;
  }
  demand_empty_rest_of_line();
}

/// Fills in the sizes of inner dimensions from the outer size. False for an impossible one.
bool settle_sizes(ecoff_type_info &type, bool has_tag) {
  // Without dimensions nothing has to be derived. A size given for a tagged type is marked as
  // extra, so that .endef does not mistake it for the width of a bit-field.
  if (type.num_dimensions == 0) {
    type.extra_sizes = has_tag && ecoff_type_needs_tag(type.basic_type) && type.num_sizes > 0;
    return true;
  }
  // An array comes with exactly one size, that of the whole. Each inner size is the next outer one
  // divided by the outer dimension: for `.dim 3,4` and a size of 48, sizes[1] = 48 and sizes[0] =
  // 48 / 3 = 16, the size of one row. A zero dimension that would be a divisor is refused.
  if (type.num_sizes != 1 || type.num_sizes > type.num_dimensions) return false;
  const int outer = type.num_dimensions - 1;
  type.sizes[outer] = type.sizes[0];
  for (int i = outer - 1; i >= 0; --i) {
    if (type.dimensions[i + 1] == 0) return false;
    type.sizes[i] =
        apply_binary_operator(as_operator::divide, type.sizes[i + 1], type.dimensions[i + 1]);
  }
  type.num_sizes = type.num_dimensions;
  type.extra_sizes = false;
  return true;
}

// Turns the finished description into ECOFF entries: it settles the sizes, chooses the index that
// refers to the type, adjusts the value to the kind of symbol, and adds the symbol. A function's
// description yields no symbol, only a remembered type.
void ecoff_directive_endef(int) {
  demand_empty_rest_of_line();
  if (!description) {
    as_warn(_(".endef pseudo-op used before .def; ignored"));
    return;
  }
  // Emptying `description` before any check means that each early return below still closes it,
  // and the next .def is not taken for a nested one.
  coff_description info = *std::exchange(description, std::nullopt);
  ecoff_file_record &file = current_ecoff_file();
  // With the classes cleared, none of the block, end and member cases below applies to a value
  // that is a symbol.
  if (info.value_symbol) info.symbol_type = info.storage_class = 0;

  ecoff_type_info &type = info.type;
  if (!settle_sizes(type, info.tag_name.has_value())) {
    as_warn(_("bad COFF debugging information"));
    return;
  }
  // A member without dimensions but with one plain size is a bit-field: its size is the width in
  // bits. A member of a tagged type has its size marked as extra, which leaves no plain size, so
  // it is not taken for one.
  const int plain_sizes = type.num_sizes - (type.extra_sizes ? 1 : 0);
  if (type.num_dimensions == 0 && info.symbol_type == stMember && plain_sizes == 1) {
    type.bitfield = true;
  }

  // The index leads to the type's auxiliary entry. Blocks and ends have none and use 0; members of
  // an enumeration share the file's void type.
  uint32_t index = 0;
  if (info.symbol_type == stBlock || info.symbol_type == stEnd) {
    index = 0;
  } else if (describing_enumeration) {
    index = static_cast<uint32_t>(file.void_type->position);
  } else {
    if (ecoff_type_needs_tag(type.basic_type)) {
      if (!info.tag_name) {
        as_warn(_("no tag specified for %s"), info.name.c_str());
        return;
      }
      // The tag has to be resolved before add_aux_sym_tir() below, which gets the type with the
      // tag in it.
      type.tag = get_ecoff_tag(*info.tag_name, nullptr, type.basic_type);
    }
    if (info.is_function) {
      // The type is put by in the state, since the procedure's own symbol comes from .ent and not
      // from here.
      ecoff_state.last_function_type = type;
      return;
    }
    index = static_cast<uint32_t>(add_aux_sym_tir(type, type_reuse::reuse, file)->position);
  }

  std::optional<std::string> name = info.name;
  if (info.symbol_type == stBlock) {
    // A block needs one plain size, which becomes its value. An array fails this test:
    // settle_sizes() has made its sizes as many as its dimensions, so the difference is 0.
    if (type.num_sizes - type.num_dimensions - (type.extra_sizes ? 1 : 0) != 1) {
      as_warn(_("bad COFF debugging information"));
      return;
    }
    info.value = type.sizes[0];
    describing_enumeration = type.coff_type == coff_enum_type;
  } else if (info.symbol_type == stEnd) {
    name.reset();
    info.value = 0;
    describing_enumeration = false;
  } else if (info.symbol_type == stMember && !type.bitfield && !describing_enumeration) {
    // Offsets of ordinary members arrive in bytes and are recorded in bits, so 4 becomes 32. A
    // bit-field's offset is in bits already, and an enumeration member's value is a plain number.
    info.value *= 8;
  }

  ecoff_local_symbol *symbol = add_ecoff_symbol(name, info.symbol_type, info.storage_class,
                                                info.value_symbol, info.addend, info.value, index);
  if (info.symbol_type == stBlock) {
    // The block defines its tag. References gathered on the tag move to the block's symbol, and
    // the list is cleared because moving the elements out does not shorten it.
    ecoff_tag *tag = get_ecoff_tag(info.name, symbol, type.basic_type);
    std::ranges::move(tag->forward_refs, std::back_inserter(symbol->forward_refs));
    tag->forward_refs.clear();
  }
}

// The file number is read but not used; the name alone identifies the file. Inside a procedure the
// directive is refused, since a procedure belongs to a single file record.
void ecoff_directive_file(int) {
  if (ecoff_state.current_procedure) {
    as_warn(_("no way to handle .file within .ent/.end section"));
    ignore_rest_of_line();
    return;
  }
  get_absolute_expression();
  skip_blank();
  if (std::optional<std::string> name = demand_copy_string()) {
    add_ecoff_file(std::move(name), false);
  }
  demand_empty_rest_of_line();
}

// Opens a procedure, which .mask, .frame and the line entries then refer to until .end. Without a
// file, one is made up first, as the procedure has to be stored in a file record.
void ecoff_directive_ent(int) {
  if (!ecoff_state.current_file) make_fake_ecoff_file();
  if (ecoff_state.current_procedure) {
    as_warn(_("second .ent directive found before .end directive"));
    ignore_rest_of_line();
    return;
  }
  skip_blank();
  const std::string_view name = read_name();
  if (name.empty()) {
    as_warn(_(".ent directive has no name"));
    ignore_rest_of_line();
    return;
  }
  ecoff_file_record &file = current_ecoff_file();
  // The element's address is kept in the state and in line entries, so `procedures` must not move
  // its elements when it grows.
  ecoff_procedure &procedure = file.procedures.emplace_back();
  procedure.file = &file;
  if (!ecoff_state.first_procedure) ecoff_state.first_procedure = &procedure;
  ecoff_state.current_procedure = &procedure;

  as_symbol *symbol = symbol_find_or_make(name);
  symbol_get_quvsym(symbol)->flags |= QSF_FUNCTION;
  procedure.symbol = add_ecoff_symbol(std::nullopt, stProc, scText, symbol, 0, 0, 0);
  // Lines recorded while no procedure was open belong to the one that starts now. They are passed
  // on in order, ahead of any line recorded inside it, and the list is cleared so that the next
  // .ent does not take them again.
  for (ecoff_line_entry &line : ecoff_state.lines_before_procedure) {
    line.procedure = &procedure;
    ecoff_state.lines.push_back(line);
  }
  ecoff_state.lines_before_procedure.clear();

  skip_blank();
  // An optional number after the name is accepted and dropped.
  if (accept_char(',')) get_absolute_expression();
  demand_empty_rest_of_line();
}

void ecoff_directive_end(int) {
  if (!ecoff_state.current_file) {
    as_warn(_(".end directive without a preceding .file directive"));
    ignore_rest_of_line();
    return;
  }
  if (!ecoff_state.current_procedure) {
    as_warn(_(".end directive without a preceding .ent directive"));
    ignore_rest_of_line();
    return;
  }
  skip_blank();
  const std::string_view name = read_name();
  if (name.empty()) {
    as_warn(_(".end directive has no name"));
    ignore_rest_of_line();
    return;
  }
  // The end symbol stands at the current location, not at the named symbol. An unknown name costs
  // only this symbol, for the procedure is closed below all the same; a missing name has already
  // returned with the procedure still open.
  if (symbol_find(name)) {
    add_ecoff_symbol(std::nullopt, stEnd, scText, symbol_temp_new_now(), 0, 0, 0);
  } else {
    as_warn(_(".end directive names unknown symbol"));
  }
  ecoff_state.current_procedure = nullptr;
  demand_empty_rest_of_line();
}

void ecoff_directive_begin(int) {
  if (!needs_file_and_procedure({N_(".begin directive without a preceding .file directive"),
                                 N_(".begin directive without a preceding .ent directive")})) {
    return;
  }
  skip_blank();
  const std::string_view name = read_name();
  // A block starts at the label named, which may be defined later and is therefore made if need
  // be. Without a name no symbol is added.
  if (!name.empty()) {
    add_ecoff_symbol(std::nullopt, stBlock, scText, symbol_find_or_make(name), 0, 0, 0);
  }
  if (!is_it_end_of_statement()) get_absolute_expression();
  demand_empty_rest_of_line();
}

void ecoff_directive_bend(int) {
  if (!needs_file_and_procedure({N_(".bend directive without a preceding .file directive"),
                                 N_(".bend directive without a preceding .ent directive")})) {
    return;
  }
  skip_blank();
  const std::string_view name = read_name();
  // Here the label is looked up without being made, so a name not met before gets a warning
  // instead of a new undefined symbol.
  if (as_symbol *symbol = name.empty() ? nullptr : symbol_find(name)) {
    add_ecoff_symbol(std::nullopt, stEnd, scText, symbol, 0, 0, 0);
  } else {
    as_warn(_(".bend directive names unknown symbol"));
  }
  if (!is_it_end_of_statement()) get_absolute_expression();
  demand_empty_rest_of_line();
}

// Serves .mask and .fmask, told apart by the argument from the directive table. The descriptor is
// written after both operands have been read, so a missing comma leaves it unchanged.
void ecoff_directive_mask(int is_float) {
  if (!ecoff_state.current_procedure) {
    as_warn("%s", is_float ? _(".fmask outside of .ent") : _(".mask outside of .ent"));
    ignore_rest_of_line();
    return;
  }
  const int64_t mask = get_absolute_expression();
  skip_blank();
  if (!accept_char(',')) {
    as_warn("%s", is_float ? _("bad .fmask directive") : _("bad .mask directive"));
    ignore_rest_of_line();
    return;
  }
  const int64_t offset = get_absolute_expression();
  ecoff_pdr &descriptor = ecoff_state.current_procedure->descriptor;
  (is_float ? descriptor.fregmask : descriptor.regmask) = mask;
  (is_float ? descriptor.fregoffset : descriptor.regoffset) = offset;
  demand_empty_rest_of_line();
}

// Reads a frame register, a frame size and the register with the return address. The size is
// stored once the second comma has been found.
void ecoff_directive_frame(int) {
  if (!ecoff_state.current_procedure) {
    as_warn(_(".frame outside of .ent"));
    ignore_rest_of_line();
    return;
  }
  ecoff_pdr &descriptor = ecoff_state.current_procedure->descriptor;
  descriptor.framereg = static_cast<int16_t>(tc_get_register(true));
  skip_blank();
  if (!accept_char(',')) {
    as_warn(_("bad .frame directive"));
    ignore_rest_of_line();
    return;
  }
  const int64_t size = get_absolute_expression();
  skip_blank();
  if (!accept_char(',')) {
    as_warn(_("bad .frame directive"));
    ignore_rest_of_line();
    return;
  }
  descriptor.frameoffset = size;
  descriptor.pcreg = static_cast<int16_t>(tc_get_register(false));
  // Further operands are skipped without a complaint, unlike in most directives here.
  ignore_rest_of_line();
}

// Ties a line number to the current location, so it has to run before the instruction's bytes are
// emitted. Without an open procedure the entry waits in `lines_before_procedure` for the next
// .ent.
void add_line_entry(int64_t line) {
  ecoff_file_record &file = current_ecoff_file();
  const ecoff_line_entry entry{&file, ecoff_state.current_procedure, frag_now, frag_now_fix(),
                               line};
  // A file with line entries of its own must not be merged with another.
  file.descriptor.fMerge = false;
  if (ecoff_state.current_procedure) {
    ecoff_state.lines.push_back(entry);
  } else {
    ecoff_state.lines_before_procedure.push_back(entry);
  }
}

// Accepted in the text section only, after a file has been named. The file number is read and
// dropped, so the line counts for the current file.
void ecoff_directive_loc(int) {
  if (!ecoff_state.current_file) {
    as_warn(_(".loc before .file"));
    ignore_rest_of_line();
    return;
  }
  if (now_seg != text_section) {
    as_warn(_(".loc outside of .text"));
    ignore_rest_of_line();
    return;
  }
  get_absolute_expression();
  skip_blank();
  const int64_t line = get_absolute_expression();
  listing_source_line(static_cast<unsigned>(line));
  // Once stabs are in use, lines are carried by the symbol table: a label at the current location
  // has the line number as its index. Otherwise an entry goes into the line table.
  if (ecoff_state.stabs_seen) {
    add_ecoff_symbol(std::nullopt, stLabel, scText, symbol_temp_new_now(), 0, 0,
                     static_cast<uint32_t>(line));
  } else {
    add_line_entry(line);
  }
  demand_empty_rest_of_line();
}

// The handlers whose messages speak of .size and .type are entered as .esize and .etype. The
// number in a row is passed to its handler, which is how .fmask and .mask share one. Directives
// with s_ignore are accepted without effect.
constexpr pseudo_op ecoff_debug_pseudo_table[] = {
    {"def", ecoff_directive_def, 0},
    {"dim", ecoff_directive_dim, 0},
    {"endef", ecoff_directive_endef, 0},
    {"file", ecoff_directive_file, 0},
    {"scl", ecoff_directive_scl, 0},
    {"tag", ecoff_directive_tag, 0},
    {"val", ecoff_directive_val, 0},
    {"esize", ecoff_directive_size, 0},
    {"etype", ecoff_directive_type, 0},
    {"begin", ecoff_directive_begin, 0},
    {"bend", ecoff_directive_bend, 0},
    {"end", ecoff_directive_end, 0},
    {"ent", ecoff_directive_ent, 0},
    {"fmask", ecoff_directive_mask, 1},
    {"frame", ecoff_directive_frame, 0},
    {"loc", ecoff_directive_loc, 0},
    {"mask", ecoff_directive_mask, 0},
    {"extern", ecoff_directive_extern, 0},
    {"alias", s_ignore, 0},
    {"bgnb", s_ignore, 0},
    {"endb", s_ignore, 0},
    {"lab", s_ignore, 0},
    {"noalias", s_ignore, 0},
    {"verstamp", s_ignore, 0},
    {"vreg", s_ignore, 0},
};

}  // namespace

void ecoff_pop_insert() { pop_insert(ecoff_debug_pseudo_table); }

void ecoff_read_begin_hook() {
  ecoff_state = {};
  push_ecoff_tag_block();
}

// Ties the symbol to the file that is open as it is made. A file is made up if none is open, but
// not before seen_at_least_1_file() holds; symbols made earlier than that have a null file.
void ecoff_symbol_new_hook(as_symbol *symbol) {
  if (!ecoff_state.current_file && seen_at_least_1_file()) make_fake_ecoff_file();
  elf_symbol_data &data = symbol_get_obj(symbol);
  data.ecoff_file = ecoff_state.current_file;
  data.ecoff_symbol = nullptr;
  data.ecoff_extern_size = 0;
}

// Naming the current file again changes nothing, so its record is not split. A new name also
// selects ECOFF line information, unless a format has been chosen already. The second argument is
// ignored: .appfile is treated as .file is.
void ecoff_new_file(std::string_view name, bool) {
  if (ecoff_state.current_file && ecoff_state.current_file->name == name) return;
  add_ecoff_file(std::string(name), false);
  if (debug_type == debug_format::unspecified) debug_type = debug_format::ecoff;
}

void ecoff_generate_asm_lineno() {
  const source_position where = as_where();
  // The file that .file named, not the one being read: else each instruction would switch back to
  // a record of its own, and the procedures begun under the named file would end in another.
  const std::string_view file = as_where_file() ? as_where_file() : "";
  // Consecutive instructions from one file share a record; a new one is made when the name differs
  // from the last.
  if (!ecoff_state.last_file_name || *ecoff_state.last_file_name != file) {
    add_ecoff_file(std::string(file), true);
  }
  add_line_entry(where.line);
}

void ecoff_fix_loc(frag *old_frag, uint64_t old_offset) {
  // The latest entry is in the list that add_line_entry() would choose now, which depends on
  // whether a procedure is open.
  auto &lines =
      ecoff_state.current_procedure ? ecoff_state.lines : ecoff_state.lines_before_procedure;
  if (lines.empty()) return;
  ecoff_line_entry &last = lines.back();
  // An entry at any other place belongs to another instruction and stays where it is.
  if (last.fragment == old_frag && last.offset == old_offset) {
    last.fragment = frag_now;
    last.offset = frag_now_fix();
  }
}

// Turns a stab into an ECOFF symbol whose index holds the line number for N_SLINE, or else the
// marked stab type. Of the three kinds, 'd' is refused, and 'n' has no name.
void ecoff_stab(int kind, std::string_view string, int type, int other, int desc) {
  ecoff_debugging_seen = true;
  if (kind != 's' && kind != 'n') {
    as_bad(_(".stab%c is not supported"), kind);
    skip_to_end_of_statement();
    return;
  }
  if (other != 0) as_warn(_(".stab%c: ignoring non-zero other field"), kind);
  if (!ecoff_state.current_file) make_fake_ecoff_file();
  // Taken after a file is sure to be open, and made current again once the symbol has been added.
  ecoff_file_record *const saved_file = ecoff_state.current_file;
  // The first stab puts a marker symbol ahead of its own. The flag also makes later .loc
  // directives produce labels instead of line entries.
  if (!ecoff_state.stabs_seen) {
    ecoff_state.stabs_seen = true;
    add_ecoff_symbol(STABS_SYMBOL, stNil, scInfo, nullptr, 0, -1, STABS_SYMBOL_MARK);
  }
  std::optional<std::string> name;
  if (kind == 's') name = std::string(string);

  as_symbol *symbol = nullptr;
  int64_t addend = 0, value = 0;
  uint8_t symbol_type = stNil, storage_class = scNil;
  uint32_t index = 0;
  if (type == N_SLINE) {
    // The index field has 20 bits, so 1048575 is the highest line that fits.
    if (desc < 0 || desc > 0xfffff) {
      as_warn(_("line number (%d) for .stab%c directive cannot fit in index field (20 bits)"), desc,
              kind);
      skip_to_end_of_statement();
      return;
    }
    skip_blank();
    symbol = symbol_find_or_make(read_name());
    symbol_type = stLabel;
    storage_class = scText;
    index = static_cast<uint32_t>(desc);
  } else {
    skip_blank();
    const char first = *input_line_pointer;
    if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+') {
      value = get_absolute_expression();
    } else if (is_name_beginner(first)) {
      as_expression operand;
      expression(operand);
      if (operand.X_op == as_operator::constant) {
        value = operand.X_add_number;
      } else if (operand.X_op == as_operator::symbol) {
        symbol = operand.X_add_symbol;
        addend = operand.X_add_number;
      } else {
        // An operand such as a difference of two symbols is neither a number nor a symbol plus
        // offset, so a symbol is made to stand for the whole expression.
        symbol = make_expr_symbol(operand);
      }
    } else {
      as_warn(_("illegal .stab%c directive, bad character"), kind);
      skip_to_end_of_statement();
      return;
    }
    // Adding the mark keeps a stab's type apart from an ordinary index: type 0x24 is stored as
    // STABS_SYMBOL_MARK + 0x24.
    index = STABS_SYMBOL_MARK + static_cast<uint32_t>(type);
  }

  // A stab merely describes its symbol. The entry the symbol had before, even if null, is put back
  // after the call, so the stab does not become the symbol's main entry.
  ecoff_local_symbol *const primary = symbol ? symbol_get_obj(symbol).ecoff_symbol : nullptr;
  add_ecoff_symbol(std::move(name), symbol_type, storage_class, symbol, addend, value, index);
  if (symbol) symbol_get_obj(symbol).ecoff_symbol = primary;
  ecoff_state.current_file = saved_file;
}

namespace {

/// Small common symbols, which like the common section belongs to no handle.
struct small_common_section : quv_section {
  small_common_section() {
    // Copies the common section's properties. It must come first, as the assignments after it
    // replace the name and the pointers that would otherwise still be those of the common section.
    static_cast<quv_section &>(*this) = quv_com_section;
    name = ".scommon";
    output_section = this;
    own_symbol = {.name = name, .flags = QSF_SECTION_SYM, .section = this};
    this->symbol = &own_symbol;
  }
  // `output_section`, `symbol` and `own_symbol.section` point into the object itself, so a copy
  // would refer back to the original.
  small_common_section(const small_common_section &) = delete;

  quv_symbol own_symbol;
};

}  // namespace

void ecoff_frob_symbol(as_symbol *symbol) {
  // One section for the whole run, static because the symbols moved into it keep referring to it.
  static small_common_section small_common;
  const uint64_t size = S_GET_VALUE(symbol);
  // For a common symbol the value is its size. With a GP size of 8, one of 8 bytes moves to small
  // common and one of 12 stays; a size of 0 stays too.
  if (S_IS_COMMON(symbol) && size > 0 && size <= quv_get_gp_size(stdoutput)) {
    S_SET_SEGMENT(symbol, &small_common);
  }
  if (S_IS_WEAK(symbol) && S_IS_COMMON(symbol)) {
    as_bad(_("symbol `%s' can not be both weak and common"), S_GET_NAME(symbol));
  }
}

void ecoff_set_gp_prolog_size(int size) {
  if (!ecoff_state.current_procedure) return;
  ecoff_pdr &descriptor = ecoff_state.current_procedure->descriptor;
  // The field has eight bits, so 255 is the largest size. A size of 300 is recorded as 0 after a
  // warning, and GP still counts as used.
  if (size < 0 || size > UINT8_MAX) {
    as_warn(_("GP prologue size exceeds field size, using 0 instead"));
    size = 0;
  }
  descriptor.gp_prologue = static_cast<uint8_t>(size);
  descriptor.gp_used = true;
}

as_symbol *ecoff_get_cur_proc_sym() {
  const ecoff_procedure *procedure = ecoff_state.current_procedure;
  // Null both outside a procedure and for one whose entry was not made.
  return procedure && procedure->symbol ? procedure->symbol->symbol : nullptr;
}

void ecoff_symbol_clone_hook(as_symbol *clone, as_symbol *original) {
  elf_symbol_data &to = symbol_get_obj(clone);
  const elf_symbol_data &from = symbol_get_obj(original);
  to.ecoff_file = from.ecoff_file;
  // Original and clone share one entry; it is not duplicated.
  to.ecoff_symbol = from.ecoff_symbol;
  to.ecoff_extern_size = from.ecoff_extern_size;
}
