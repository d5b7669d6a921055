// COFF symbols into the debugging-information model.

#include "tandriks/debug_info/coff_reader.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "pallum/intl.h"
#include "quv/core/error.h"
#include "quv/core/section.h"
#include "quv/core/symbol.h"
#include "quv/images/coff_symbols.h"
#include "tandriks/common/tool.h"

namespace {

class library_symbols final : public coff_symbol_source {
public:
  explicit library_symbols(quv *file) : file_(file) {}

  bool syment(const quv_symbol *symbol, coff_syment &entry) override {
    return quv_coff_get_syment(file_, symbol, entry);
  }
  bool auxent(const quv_symbol *symbol, int index, coff_auxent &entry) override {
    return quv_coff_get_auxent(file_, symbol, index, entry);
  }
  // The library keeps no line numbers for any handle it can open.
  std::span<const coff_line_number> line_numbers(const quv_symbol *) override { return {}; }
  coff_type_fields type_fields() const override { return coff_standard_type_fields; }

private:
  quv *file_;
};

const char *library_message() { return quv_errmsg(quv_get_error()); }

/// Types by the COFF number of the tag symbol that defines them. Blocks of slots never move, for
/// INDIRECT types keep the address of theirs.
class type_slots {
public:
  /// No symbol number can exceed `limit`: a larger one comes from a damaged entry.
  type_slots(debug_handle &model, int64_t limit) : model_(model), limit_(limit) {}

  debug_type *coff_get_slot(int64_t index) {
    if (index < 0 || index >= limit_) return nullptr;
    const size_t block = static_cast<size_t>(index) / block_size;
    while (blocks_.size() <= block) blocks_.push_back(model_.make<std::array<debug_type, 16>>());
    return &(*blocks_[block])[static_cast<size_t>(index) % block_size];
  }

private:
  static constexpr size_t block_size = 16;
  debug_handle &model_;
  int64_t limit_;
  std::vector<std::array<debug_type, 16> *> blocks_;
};

struct symbol_cursor {
  std::span<quv_symbol *const> symbols;
  size_t index = 0;
  int64_t coff_number = 0;  ///< Every auxiliary entry counts as a symbol.
};

/// One symbol as the cursor meets it.
struct coff_symbol {
  quv_symbol *symbol;
  int64_t number;
  coff_syment entry;
  std::optional<coff_auxent> aux;
};

class coff_reader {
public:
  coff_reader(std::span<quv_symbol *const> symbols, debug_handle &model, coff_symbol_source &source)
      : model_(model), source_(source), fields_(source.type_fields()),
        slots_(model, static_cast<int64_t>(symbols.size()) * 256) {
    cursor_.symbols = symbols;
  }

  bool run();

private:
  std::optional<coff_symbol> next_symbol();
  bool is_derived(unsigned type) const { return (type & ~fields_.base_mask) != 0; }
  unsigned derivation(unsigned type) const { return type & fields_.derived_mask; }
  bool is_function(unsigned type) const { return derivation(type) == DT_FCN << fields_.base_shift; }
  /// The type word with its innermost derivation removed.
  unsigned inner(unsigned type) const {
    return ((type >> fields_.derived_shift) & ~fields_.base_mask) | (type & fields_.base_mask);
  }

  debug_type parse_coff_type(int64_t number, unsigned type, coff_auxent *aux, bool use_aux);
  debug_type parse_coff_base_type(int64_t number, unsigned base, coff_auxent *aux);
  debug_type parse_coff_struct_type(unsigned base, const coff_auxent &aux);
  debug_type parse_coff_enum_type(const coff_auxent &aux);
  bool parse_coff_symbol(const coff_symbol &symbol, debug_type type);
  bool begin_function_body(const coff_symbol &bf);
  void store(int64_t number, debug_type type) {
    if (debug_type *slot = slots_.coff_get_slot(number)) *slot = type;
  }

  debug_handle &model_;
  coff_symbol_source &source_;
  coff_type_fields fields_;
  type_slots slots_;
  symbol_cursor cursor_;
  std::array<debug_type, coff_base_type_count> basic_{};

  // The function whose ".bf" is awaited, and the one whose body is open.
  const quv_symbol *pending_ = nullptr;
  const char *function_name_ = nullptr;
  uint8_t function_class_ = 0;
  unsigned function_type_ = 0;
  uint64_t function_end_ = 0;
  bool within_function_ = false;
};

std::optional<coff_symbol> coff_reader::next_symbol() {
  quv_symbol *symbol = cursor_.symbols[cursor_.index];
  coff_symbol result{symbol, cursor_.coff_number, {}, std::nullopt};
  if (!source_.syment(symbol, result.entry)) {
    non_fatal(_("quv_coff_get_syment failed: %s"), library_message());
    return std::nullopt;
  }
  ++cursor_.index;
  cursor_.coff_number += 1 + result.entry.n_numaux;
  if (result.entry.n_numaux > 0) {
    result.aux.emplace();
    if (!source_.auxent(symbol, 0, *result.aux)) {
      non_fatal(_("quv_coff_get_auxent failed: %s"), library_message());
      return std::nullopt;
    }
  }
  return result;
}

debug_type coff_reader::parse_coff_type(int64_t number, unsigned type, coff_auxent *aux,
                                        bool use_aux) {
  if (is_derived(type)) {
    const unsigned inner_type = inner(type);
    const unsigned kind = derivation(type);
    if (kind == DT_PTR << fields_.base_shift) {
      return debug_make_pointer_type(model_, parse_coff_type(number, inner_type, aux, use_aux));
    }
    if (kind == DT_FCN << fields_.base_shift) {
      return debug_make_function_type(model_, parse_coff_type(number, inner_type, aux, use_aux),
                                      nullptr, false);
    }
    if (kind == DT_ARY << fields_.base_shift) {
      int64_t count = 0;
      if (aux != nullptr) {
        count = aux->x_dimen[0];
        // The next level of the array reads the next dimension.
        std::memmove(&aux->x_dimen[0], &aux->x_dimen[1],
                     sizeof aux->x_dimen - sizeof aux->x_dimen[0]);
        aux->x_dimen[coff_array_dimensions - 1] = 0;
      }
      debug_type element = parse_coff_type(number, inner_type, aux, false);
      return debug_make_array_type(model_, element, parse_coff_base_type(number, T_INT, nullptr), 0,
                                   count - 1, false);
    }
    non_fatal(_("parse_coff_type: Bad type code 0x%x"), type);
    return nullptr;
  }
  if (aux != nullptr && aux->x_tagndx > 0) {
    debug_type *slot = slots_.coff_get_slot(aux->x_tagndx);
    if (slot == nullptr)
      return debug_make_indirect_type(model_, model_.make<debug_type>(), nullptr);
    if (*slot != nullptr) return *slot;
    return debug_make_indirect_type(model_, slot, nullptr);
  }
  return parse_coff_base_type(number, type & fields_.base_mask, use_aux ? aux : nullptr);
}

debug_type coff_reader::parse_coff_base_type(int64_t number, unsigned base, coff_auxent *aux) {
  if (base < coff_base_type_count && basic_[base] != nullptr) return basic_[base];

  struct named_base {
    const char *name;
    debug_type_kind kind;
    unsigned size;
    bool is_unsigned;
  };
  static constexpr named_base named[coff_base_type_count] = {
      {"void", DEBUG_KIND_VOID, 0, false},
      {"void", DEBUG_KIND_VOID, 0, false},
      {"char", DEBUG_KIND_INT, 1, false},
      {"short", DEBUG_KIND_INT, 2, false},
      {"int", DEBUG_KIND_INT, 4, false},
      {"long", DEBUG_KIND_INT, 4, false},
      {"float", DEBUG_KIND_FLOAT, 4, false},
      {"double", DEBUG_KIND_FLOAT, 8, false},
      {nullptr, DEBUG_KIND_STRUCT, 0, false},
      {nullptr, DEBUG_KIND_UNION, 0, false},
      {nullptr, DEBUG_KIND_ENUM, 0, false},
      {nullptr, DEBUG_KIND_VOID, 0, false},
      {"unsigned char", DEBUG_KIND_INT, 1, true},
      {"unsigned short", DEBUG_KIND_INT, 2, true},
      {"unsigned int", DEBUG_KIND_INT, 4, true},
      {"unsigned long", DEBUG_KIND_INT, 4, true},
      {"long double", DEBUG_KIND_FLOAT, 12, false},
  };
  if (base >= coff_base_type_count) return debug_make_void_type(model_);
  if (base == T_MOE) return basic_[base] = debug_make_void_type(model_);

  debug_type type;
  switch (base) {
  case T_STRUCT:
  case T_UNION:
    type = aux != nullptr ? parse_coff_struct_type(base, *aux)
                          : debug_make_struct_type(model_, base == T_STRUCT, 0, nullptr);
    store(number, type);
    return type;
  case T_ENUM:
    type = aux != nullptr ? parse_coff_enum_type(*aux)
                          : debug_make_enum_type(model_, nullptr, nullptr);
    store(number, type);
    return type;
  default: break;
  }
  const named_base &row = named[base];
  switch (row.kind) {
  case DEBUG_KIND_VOID: type = debug_make_void_type(model_); break;
  case DEBUG_KIND_FLOAT: type = debug_make_float_type(model_, row.size); break;
  default: type = debug_make_int_type(model_, row.size, row.is_unsigned); break;
  }
  return basic_[base] = debug_name_type(model_, row.name, type);
}

debug_type coff_reader::parse_coff_struct_type(unsigned base, const coff_auxent &tag_aux) {
  std::vector<debug_field> fields;
  bool done = false;
  while (!done && cursor_.coff_number < tag_aux.x_endndx &&
         cursor_.index < cursor_.symbols.size()) {
    std::optional<coff_symbol> member = next_symbol();
    if (!member) return nullptr;
    uint64_t bitpos = 0;
    uint64_t bitsize = 0;
    switch (member->entry.n_sclass) {
    case C_MOS:
    case C_MOU: bitpos = 8 * member->entry.n_value; break;
    case C_FIELD:
      bitpos = member->entry.n_value;
      bitsize = member->aux ? member->aux->x_size : 0;
      break;
    case C_EOS: done = true; break;
    default: break;
    }
    if (done) break;
    debug_type type = parse_coff_type(member->number, member->entry.n_type,
                                      member->aux ? &*member->aux : nullptr, true);
    if (type == nullptr) return nullptr;
    fields.push_back(debug_make_field(model_, member->symbol->name, type, bitpos, bitsize,
                                      DEBUG_VISIBILITY_PUBLIC));
  }
  return debug_make_struct_type(model_, base == T_STRUCT, tag_aux.x_size,
                                model_.make_list_of(fields));
}

debug_type coff_reader::parse_coff_enum_type(const coff_auxent &tag_aux) {
  std::vector<const char *> names;
  std::vector<int64_t> values;
  bool done = false;
  while (!done && cursor_.coff_number < tag_aux.x_endndx &&
         cursor_.index < cursor_.symbols.size()) {
    std::optional<coff_symbol> member = next_symbol();
    if (!member) return nullptr;
    switch (member->entry.n_sclass) {
    case C_MOE:
      names.push_back(member->symbol->name);
      values.push_back(static_cast<int64_t>(member->entry.n_value));
      break;
    case C_EOS: done = true; break;
    default: break;
    }
  }
  return debug_make_enum_type(model_, model_.make_list_of(names), model_.make_list_of(values));
}

bool coff_reader::parse_coff_symbol(const coff_symbol &symbol, debug_type type) {
  const char *name = symbol.symbol->name;
  const uint64_t value = quv_asymbol_value(symbol.symbol);
  switch (symbol.entry.n_sclass) {
  case C_AUTO: return debug_record_variable(model_, name, type, DEBUG_LOCAL, value);
  case C_WEAKEXT:
  case C_EXT: return debug_record_variable(model_, name, type, DEBUG_GLOBAL, value);
  case C_STAT:
    return debug_record_variable(model_, name, type,
                                 within_function_ ? DEBUG_LOCAL_STATIC : DEBUG_STATIC, value);
  case C_REG: return debug_record_variable(model_, name, type, DEBUG_REGISTER, value);
  case C_ARG: return debug_record_parameter(model_, name, type, DEBUG_PARM_STACK, value);
  case C_REGPARM: return debug_record_parameter(model_, name, type, DEBUG_PARM_REG, value);
  case C_TPDEF: return debug_name_type(model_, name, type) != nullptr;
  case C_STRTAG:
  case C_UNTAG:
  case C_ENTAG: {
    debug_type tagged = debug_tag_type(model_, name, type);
    if (tagged == nullptr) return false;
    store(symbol.number, tagged);
    return true;
  }
  default: return true;
  }
}

bool coff_reader::begin_function_body(const coff_symbol &bf) {
  if (pending_ == nullptr) {
    non_fatal(_("%ld: .bf without preceding function"), static_cast<long>(bf.number));
    return false;
  }
  coff_auxent aux = bf.aux.value_or(coff_auxent{});
  debug_type type =
      parse_coff_type(bf.number, inner(function_type_), bf.aux ? &aux : nullptr, false);
  if (type == nullptr) return false;
  const bool global = function_class_ == C_EXT || function_class_ == C_WEAKEXT;
  if (!debug_record_function(model_, function_name_, type, global, quv_asymbol_value(bf.symbol))) {
    return false;
  }
  const std::span<const coff_line_number> lines = source_.line_numbers(pending_);
  const uint64_t base = bf.aux && bf.aux->x_lnno > 0 ? bf.aux->x_lnno - 1 : 0;
  const uint64_t section_address = bf.symbol->section != nullptr ? bf.symbol->section->vma : 0;
  for (size_t i = 1; i < lines.size() && lines[i].line != 0; ++i) {
    if (!debug_record_line(model_, lines[i].line + base, lines[i].offset + section_address)) {
      return false;
    }
  }
  pending_ = nullptr;
  within_function_ = true;
  return true;
}

bool coff_reader::run() {
  int64_t globals_start = -1;  // The value of the last C_FILE: where the global symbols begin.
  while (cursor_.index < cursor_.symbols.size()) {
    std::optional<coff_symbol> symbol = next_symbol();
    if (!symbol) return false;
    const coff_syment &entry = symbol->entry;
    const char *name = symbol->symbol->name;
    if (symbol->number == globals_start && entry.n_sclass != C_FILE &&
        !debug_set_filename(model_, "*globals*")) {
      return false;
    }
    switch (entry.n_sclass) {
    case C_EFCN:
    case C_EXTDEF:
    case C_ULABEL:
    case C_USTATIC:
    case C_LINE:
    case C_ALIAS:
    case C_HIDDEN: continue;
    case C_FILE:
      globals_start = static_cast<int64_t>(entry.n_value);
      if (!debug_set_filename(model_, name)) return false;
      continue;
    case C_STAT:
    case C_EXT:
    case C_WEAKEXT:
      if (entry.n_sclass == C_STAT && entry.n_type == 0) continue;  // A section's symbol.
      if (is_function(entry.n_type)) {
        pending_ = symbol->symbol;
        function_name_ = name;
        function_class_ = entry.n_sclass;
        function_type_ = entry.n_type;
        function_end_ =
            quv_asymbol_value(symbol->symbol) + (symbol->aux ? symbol->aux->x_fsize : 0);
        continue;
      }
      break;
    case C_FCN:
      if (std::strcmp(name, ".bf") == 0) {
        if (!begin_function_body(*symbol)) return false;
      } else if (std::strcmp(name, ".ef") == 0) {
        if (!within_function_) {
          non_fatal(_("%ld: unexpected .ef\n"), static_cast<long>(symbol->number));
          return false;
        }
        function_end_ = std::max(function_end_, quv_asymbol_value(symbol->symbol));
        if (!debug_end_function(model_, function_end_)) return false;
        within_function_ = false;
      }
      continue;
    case C_BLOCK:
      if (std::strcmp(name, ".bb") == 0) {
        if (!debug_start_block(model_, quv_asymbol_value(symbol->symbol))) return false;
      } else if (std::strcmp(name, ".eb") == 0) {
        if (!debug_end_block(model_, quv_asymbol_value(symbol->symbol))) return false;
      }
      continue;
    default: break;
    }
    debug_type type =
        parse_coff_type(symbol->number, entry.n_type, symbol->aux ? &*symbol->aux : nullptr, true);
    if (type == nullptr || !parse_coff_symbol(*symbol, type)) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<coff_symbol_source> library_coff_symbols(quv *file) {
  return std::make_unique<library_symbols>(file);
}

bool parse_coff(std::span<quv_symbol *const> symbols, debug_handle &model,
                coff_symbol_source &source) {
  return coff_reader(symbols, model, source).run();
}
