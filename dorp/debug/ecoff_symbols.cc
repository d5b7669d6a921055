// The files, local symbols, strings, types and tags of the ECOFF tables, as the directives build
// them up.

#include <algorithm>
#include <ranges>

#include "dorp/debug/ecoff.h"
#include "dorp/debug/ecoff_records.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/listing.h"
#include "dorp/expr/operators.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/source.h"
#include "dorp/settings.h"
#include "formats/stab.h"

namespace {

// Builds up the records of each file in ecoff_state while the input is read. add_ecoff_file
// selects or creates the current file and add_ecoff_symbol appends to it, so a file must exist
// before a symbol is added. Records that open a scope go on the file's scope stack; an stEnd pops
// it, is tied to its beginning and closes the tag block opened with it. Types become runs of
// auxiliary entries, and a type that names a tag leaves a forward reference on the tag or its
// definition. Closing a tag block gives tags that still hold references an empty definition.
constexpr size_t string_page_size = 8192;
constexpr size_t longest_string = string_page_size - 1;
// The name is placed at offset 1 of the first page and ends with a zero byte: 1 + 8190 + 1 is
// 8192. A longer one would move to the next page, where rss, fixed at 1, would miss it.
constexpr size_t longest_file_name = string_page_size - 2;

}  // namespace

ecoff_file_record &current_ecoff_file() {
  if (!ecoff_state.current_file) as_fatal(_("no current file pointer"));
  return *ecoff_state.current_file;
}

void make_fake_ecoff_file() { add_ecoff_file(std::nullopt, true); }

namespace {

ecoff_aux_entry *add_aux(ecoff_file_record &file, ecoff_aux_entry entry) {
  entry.position = static_cast<int64_t>(file.aux.size());
  return &file.aux.emplace_back(entry);
}

ecoff_aux_entry *add_aux_integer(ecoff_file_record &file, int64_t value) {
  return add_aux(file, {.what = ecoff_aux_entry::kind::integer, .integer = value});
}

ecoff_aux_entry *add_aux_relative_index(ecoff_file_record &file, uint32_t index) {
  // The escape in rfd says that the file index stands in the entry that follows, so callers add
  // that integer right after this one.
  return add_aux(file, {.what = ecoff_aux_entry::kind::relative_index,
                        .relative_index = {.rfd = escape_rfd, .index = index}});
}

ecoff_tir type_word_of(const ecoff_type_info &type) {
  const auto &q = type.qualifiers;
  return {.fBitfield = type.bitfield,
          .bt = type.basic_type,
          .tq4 = q[4],
          .tq5 = q[5],
          .tq0 = q[0],
          .tq1 = q[1],
          .tq2 = q[2],
          .tq3 = q[3]};
}

/// The type word as one number, with each field where the format puts it.
uint32_t packed_type_word(const ecoff_tir &word) {
  return (word.fBitfield ? 1u << 31 : 0) | (word.continued ? 1u << 30 : 0) |
         uint32_t{word.bt} << 24 | uint32_t{word.tq4} << 20 | uint32_t{word.tq5} << 16 |
         uint32_t{word.tq0} << 12 | uint32_t{word.tq1} << 8 | uint32_t{word.tq2} << 4 | word.tq3;
}

}  // namespace

bool ecoff_type_needs_tag(uint8_t basic_type) {
  return basic_type == btStruct || basic_type == btUnion || basic_type == btEnum;
}

namespace {

bool is_simple(const ecoff_type_info &type) {
  // Only a type whose word stands alone may be shared. A bit-field width, a tag reference or array
  // bounds have to follow the word directly.
  return !ecoff_type_needs_tag(type.basic_type) && !type.bitfield && type.num_dimensions == 0 &&
         std::ranges::find(type.qualifiers, tqArray) == type.qualifiers.end();
}

void add_forward_ref(ecoff_tag &tag, ecoff_forward_ref ref) {
  if (tag.definition) {
    tag.definition->forward_refs.push_back(ref);
  } else {
    tag.forward_refs.push_back(ref);
  }
}

}  // namespace

/// Adds the auxiliary entries of a type and returns its type word entry.
ecoff_aux_entry *add_aux_sym_tir(const ecoff_type_info &type, type_reuse hashing,
                                 ecoff_file_record &file) {
  const ecoff_tir word = type_word_of(type);
  const bool hashed = hashing != type_reuse::none && is_simple(type);
  const uint32_t key = packed_type_word(word) & 0x3fffffff;
  // With lookup a new word is added even if an equal one exists, and replaces it in the table for
  // later reuse.
  if (hashed && hashing == type_reuse::reuse) {
    if (const auto found = file.types.find(key); found != file.types.end()) return found->second;
  }
  ecoff_aux_entry *entry =
      add_aux(file, {.what = ecoff_aux_entry::kind::type_word, .type_word = word});
  if (hashed) file.types[key] = entry;

  // The order of the entries is fixed from here on: width, tag reference, then five entries for
  // each dimension. A bit-field must come with at least one size, since its width is the last size
  // given.
  if (type.bitfield) add_aux_integer(file, type.sizes[type.num_sizes - 1]);
  if (ecoff_type_needs_tag(type.basic_type) && type.tag) {
    ecoff_aux_entry *index = add_aux_relative_index(file, indexNil);
    ecoff_aux_entry *file_index = add_aux_integer(file, type.tag->file_index);
    add_forward_ref(*type.tag, {index, file_index});
  }
  for (int i = 0; i < type.num_dimensions; ++i) {
    const int64_t dimension = type.dimensions[i];
    // The index type comes first, then low bound, high bound and stride in bits. A dimension of 10
    // with a size of 40 gives 0, 9 and 40 * 8 / 10 = 32. A dimension of 0 gives a high bound of -1
    // and a stride of 0, without dividing.
    add_aux_relative_index(file, static_cast<uint32_t>(file.int_type->position));
    add_aux_integer(file, file.index);
    add_aux_integer(file, 0);
    add_aux_integer(file, dimension - 1);
    const int64_t bits = apply_binary_operator(as_operator::multiply, type.sizes[i], 8);
    add_aux_integer(
        file, dimension == 0 ? 0 : apply_binary_operator(as_operator::divide, bits, dimension));
  }
  return entry;
}

ecoff_tag *get_ecoff_tag(const std::string &name, ecoff_local_symbol *definition,
                         uint8_t basic_type) {
  // A name known from an outer block yields that block's tag, so a name has at most one live tag
  // and closing a block can erase it outright. For an existing tag the basic type counts only
  // along with a definition.
  if (const auto found = ecoff_state.tags.find(name); found != ecoff_state.tags.end()) {
    ecoff_tag *tag = found->second;
    if (definition) {
      tag->definition = definition;
      tag->basic_type = basic_type;
      tag->file_index = definition->file->index;
    }
    return tag;
  }
  // A block must be open here. Each tag is allocated by itself because the name table keeps a
  // plain pointer to it while the vector grows.
  auto &tag = ecoff_state.tag_blocks.back()->tags.emplace_back(std::make_unique<ecoff_tag>());
  tag->name = name;
  tag->basic_type = basic_type;
  tag->definition = definition;
  tag->file_index = definition ? definition->file->index : -1;
  ecoff_state.tags[name] = tag.get();
  return tag.get();
}

namespace {

void add_unknown_tag(ecoff_tag &tag) {
  ecoff_procedure *const saved = std::exchange(ecoff_state.current_procedure, nullptr);
  // With scInfo this pair opens and closes no tag block of its own.
  ecoff_local_symbol *block = add_ecoff_symbol(tag.name, stBlock, scInfo, nullptr, 0, 0, 0);
  add_ecoff_symbol(tag.name, stEnd, scInfo, nullptr, 0, 0, 0);
  ecoff_state.current_procedure = saved;
  std::ranges::move(tag.forward_refs, std::back_inserter(block->forward_refs));
  tag.forward_refs.clear();
}

}  // namespace

void push_ecoff_tag_block() {
  ecoff_state.tag_blocks.push_back(std::make_unique<ecoff_tag_block>());
}

namespace {

void end_scope(ecoff_local_symbol &end) {
  ecoff_file_record &file = *end.file;
  if (file.scopes.empty()) as_fatal(_("too many st_End's"));
  ecoff_local_symbol *begin = file.scopes.back();
  file.scopes.pop_back();
  end.begin = begin;
  const uint8_t begin_type = begin->record().st;
  // This mirrors the test in add_ecoff_symbol that opens a tag block, so that openings and
  // closings stay paired.
  if (begin_type != stFile && begin->record().sc != scInfo) close_ecoff_tag_block();
  if (begin_type != stFile && begin_type != stBlock) {
    // A procedure's entries are its end index and then, always, its return type: readers take
    // the entry after the end index as that type, so it may not be shared with another. The
    // type is the one the last function .def saved, wherever that stood; without one, void.
    begin->end_index = add_aux_integer(file, 0);
    // The record points at the first of the two entries. The 0 stored there is replaced in
    // close_scope, when the end is written.
    begin->record().index = static_cast<uint32_t>(begin->end_index->position);
    add_aux_sym_tir(
        std::exchange(ecoff_state.last_function_type, std::nullopt).value_or(ecoff_type_info{}),
        type_reuse::none, file);
  }
}

}  // namespace

int64_t add_ecoff_string(ecoff_file_record &file, std::string_view text) {
  if (text.size() > longest_string) {
    as_fatal(_("string too big (%lu bytes)"), static_cast<unsigned long>(text.size()));
  }
  const auto [found, is_new] = file.string_offsets.try_emplace(std::string(text), 0);
  if (!is_new) return found->second;
  std::vector<uint8_t> &strings = file.strings;
  // The room left in the page is 1 to 8192 bytes. With 8190 bytes used, a string of 5 needs 6 but
  // finds 2, so two zero bytes are added and it starts at 8192.
  const size_t room = string_page_size - strings.size() % string_page_size;
  if (text.size() + 1 > room) strings.resize(strings.size() + room);
  found->second = static_cast<int64_t>(strings.size());
  strings.insert(strings.end(), text.begin(), text.end());
  strings.push_back(0);
  return found->second;
}

ecoff_local_symbol *add_ecoff_symbol(std::optional<std::string> name, uint8_t type,
                                     uint8_t storage_class, as_symbol *symbol, int64_t addend,
                                     int64_t value, uint32_t index) {
  ecoff_file_record &file = current_ecoff_file();
  ecoff_local_symbol &local = file.symbols.emplace_back();
  local.name = name     ? std::move(name)
               : symbol ? std::optional<std::string>(S_GET_NAME(symbol))
                        : std::nullopt;
  local.symbol = symbol;
  local.addend = addend;
  local.file = &file;
  local.procedure = ecoff_state.current_procedure;
  local.record() = {.value = value,
                    .st = static_cast<uint8_t>(type & 0x3f),
                    .sc = static_cast<uint8_t>(storage_class & 0x1f),
                    .index = index & 0xfffff};
  // The latest record made for a symbol is the one that serves as its external record.
  if (symbol) symbol_get_obj(symbol).ecoff_symbol = &local;
  // For a record with a symbol the string waits until symbol_writer knows whether the record is
  // local.
  if (!symbol) local.record().iss = local.name ? add_ecoff_string(file, *local.name) : 0;
  // A stab returns before the switch, so it cannot disturb the scope stack.
  if (ecoff_is_stab(index)) return &local;

  switch (type) {
  case stFile:
  case stProc:
  case stStaticProc:
  case stBlock:
    file.scopes.push_back(&local);
    if (type != stFile && storage_class != scInfo) push_ecoff_tag_block();
    break;
  case stEnd: end_scope(local); break;
  default: break;
  }
  return &local;
}

void add_ecoff_file(std::optional<std::string> name, bool fake) {
  if (!name) {
    if (!ecoff_state.files.empty()) as_fatal(_("fake .file after real one"));
    name = as_where().file ? as_where().file : "";
    if (!symbol_table_frozen && debug_type == debug_format::unspecified) {
      debug_type = debug_format::ecoff;
    }
  } else if (debug_type == debug_format::unspecified) {
    debug_type = debug_format::none;
  }
  listing_source_file(*name);
  ecoff_state.last_file_name = *name;

  // Once stabs are in use, a change of file is recorded as a stab at the current position and the
  // current file record stays.
  if (ecoff_state.stabs_seen) {
    add_ecoff_symbol(*name, stNil, scNil, symbol_temp_new_now(), 0, 0, STABS_SYMBOL_MARK + N_SOL);
    return;
  }
  // Going back to a known name resumes its record together with its scope stack.
  for (ecoff_file_record &file : ecoff_state.files) {
    if (file.name == *name && file.descriptor.fMerge) {
      ecoff_state.current_file = &file;
      if (!fake) file.fake = false;
      return;
    }
  }
  if (name->size() > longest_file_name) as_fatal(_("filename goes over one page boundary"));
  ecoff_file_record &file = ecoff_state.files.emplace_back();
  file.name = *name;
  file.fake = fake;
  file.index = static_cast<int64_t>(ecoff_state.files.size()) - 1;
  ecoff_state.current_file = &file;
  // Exactly one byte may precede the name in the file's strings, because rss is set to 1 below.
  add_ecoff_string(file, "");
  add_ecoff_symbol(*name, stFile, scText, nullptr, 0, 0, 0);
  file.descriptor.rss = 1;
  // Both calls pass the same simple type, so the second finds the word that the first entered and
  // the two pointers share the entry at position 0. Array types refer to int_type, so it must be
  // set before they are added.
  const ecoff_type_info plain;
  file.void_type = add_aux_sym_tir(plain, type_reuse::lookup, file);
  file.int_type = add_aux_sym_tir(plain, type_reuse::reuse, file);
}

namespace {

void close_tag_block(std::unique_ptr<ecoff_tag_block> block) {
  for (auto &tag : std::views::reverse(block->tags)) {
    // References still on the tag are handed to an empty block record, as the tag is destroyed
    // along with this block.
    if (!tag->forward_refs.empty()) add_unknown_tag(*tag);
    ecoff_state.tags.erase(tag->name);
  }
}

}  // namespace

void close_ecoff_tag_block() {
  if (ecoff_state.tag_blocks.empty()) return;
  std::unique_ptr<ecoff_tag_block> block = std::move(ecoff_state.tag_blocks.back());
  ecoff_state.tag_blocks.pop_back();
  close_tag_block(std::move(block));
}

void close_outermost_tag_block() {
  if (ecoff_state.tag_blocks.empty()) return;
  // Inner blocks may still be open; close_open_scopes later closes them from the back.
  std::unique_ptr<ecoff_tag_block> block = std::move(ecoff_state.tag_blocks.front());
  ecoff_state.tag_blocks.erase(ecoff_state.tag_blocks.begin());
  close_tag_block(std::move(block));
}
