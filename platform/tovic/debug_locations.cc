#include "platform/tovic/debug_locations.h"

#include "formats/dwarf.h"
#include "formats/dwarf_names.h"
#include "pallum/byte_reader.h"
#include "pallum/leb128.h"
#include "pallum/text.h"
#include "platform/tovic/assembly_line.h"
#include "platform/tovic/call_clobbers.h"
#include "platform/tovic/debug_abbreviations.h"
#include "platform/tovic/debug_layout.h"
#include "platform/tovic/epilogue_locations.h"
#include "platform/tovic/function_code.h"
#include "platform/tovic/growing_frame.h"
#include "platform/tovic/intermediate_line.h"
#include "platform/tovic/location_expression.h"
#include "platform/tovic/location_pieces.h"
#include "platform/tovic/location_rebindings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <vector>

namespace {

/// A change to a run of lines, and how many bytes the entry that holds them grows by.
struct line_edit {
  size_t count;
  std::string text;
  int growth = 0;
};

class location_rewrite {
public:
  /// `code` is the text as its frames are judged (`growing_frame.h`): line for line the text,
  /// which is what is rewritten.
  location_rewrite(std::string_view text, std::string_view code, bool big_endian,
                   unsigned slot_size, const reassigned_parameters *reassigned,
                   const register_mask *clobbered, const variable_bindings *bindings)
      : big_endian_(big_endian), slot_size_(slot_size), clobbered_(clobbered),
        shared_code_(makes_shared_code(lines_of(code))), lines_(lines_of(code)),
        text_lines_(lines_of(text)), arguments_(lines_, code_, slot_size, big_endian, reassigned) {
    if (bindings) overwritten_ = bindings_overwritten(lines_, *bindings);
    if (clobbered_) {
      register_mask kept = ~*clobbered_;
      kept.reset(0);
      unset_ = registers_unset(text_lines_, kept);
    }
  }

  debugger_locations run(std::string_view text) {
    if (std::optional<unreadable_debug_line> bad = check_debug_layout(lines_))
      return failed(text, *bad);
    code_ = read_function_code(lines_, slot_size_);
    read_object_sizes();
    read_abbreviations();
    if (!failure_) find_edits();
    if (failure_) return failed(text, *failure_);
    if (edits_.empty()) return {.text = std::string(text)};
    return {.text = rewritten()};
  }

private:
  debugger_locations failed(std::string_view text, const unreadable_debug_line &bad) const {
    std::string line;
    for (char c : trim(lines_[bad.line]))
      if (c != ' ' && c != '\t')
        line += c;
      else if (!line.ends_with(' '))
        line += ' ';
    return {.text = std::string(text), .error = concat("\"", line, "\": ", bad.reason)};
  }

  void fail(size_t index, std::string reason) {
    if (!failure_) failure_ = unreadable_debug_line{index, std::move(reason)};
  }

  enum class section { other, abbreviations, information, locations };

  /// Which debugging section each line is in, and where each unit of either begins.
  void follow_sections(auto &&visit) {
    section current = section::other;
    for (size_t i = 0; i < lines_.size(); ++i) {
      assembly_line line = read_assembly_line(lines_[i]);
      if (line.kind == line_kind::directive &&
          (line.word == ".section" || line.word == ".text" || line.word == ".data")) {
        std::vector<std::string_view> operands = split_operands(line.operands);
        std::string_view name =
            line.word == ".section" && !operands.empty() ? operands[0] : line.word;
        current = name == ".debug_abbrev" ? section::abbreviations
                  : name == ".debug_info" ? section::information
                  : name == ".debug_loc"  ? section::locations
                                          : section::other;
        continue;
      }
      visit(current, i, line);
    }
  }

  /// How pieces on the stack are judged in the function that LABEL is in.
  std::optional<stack_slots> slots_in(std::optional<std::string_view> label) const {
    if (!big_endian_) return std::nullopt;
    stack_slots slots{.size = slot_size_};
    if (label)
      if (auto found = code_.label_functions.find(*label); found != code_.label_functions.end())
        slots.accesses = &code_.accesses[found->second];
    return slots;
  }

  /// `.size NAME, N`, and `.comm` or `.lcomm NAME, N[, ALIGNMENT]`.
  void read_object_sizes() {
    for (std::string_view text : lines_) {
      const assembly_line line = read_assembly_line(text);
      if (line.kind != line_kind::directive ||
          (line.word != ".size" && line.word != ".comm" && line.word != ".lcomm"))
        continue;
      const std::vector<std::string_view> operands = split_operands(line.operands);
      if (operands.size() < 2) continue;
      if (std::optional<unsigned> size = number_in(operands[1])) objects_[operands[0]] = *size;
    }
  }

  void read_abbreviations() {
    std::optional<abbreviation_reader> reader;
    section previous = section::other;
    follow_sections([&](section in, size_t index, const assembly_line &line) {
      // Each unit has its own abbreviations, in the order of the units.
      if (in == section::abbreviations && previous != section::abbreviations) {
        reader.emplace(tables_.emplace_back());
        abbreviation_lines_.emplace_back();
      }
      previous = in;
      if (in != section::abbreviations || failure_) return;
      const std::string_view comment = comment_of(line.text);
      abbreviation_text &lines = abbreviation_lines_.back();
      if (comment == "Abbreviation Code") {
        if (std::optional<unsigned> code = leb_value(line)) {
          lines.first_lines[*code] = index;
          lines.highest_code = std::max(lines.highest_code, *code);
        }
      } else if (comment == "EOM(3)") {
        lines.end = index;
      }
      if (std::optional<std::string> reason = reader->read(line)) return fail(index, *reason);
    });
  }

  /// An entry of the information: its tag and the entry of its type.
  struct entry_facts {
    std::string_view tag;
    std::optional<unsigned> type;
    std::optional<unsigned> byte_size;
    std::optional<unsigned> argument;  ///< Of a subprogram's own parameter: its number, from 1.
    std::optional<std::string_view> function;  ///< The label where that subprogram begins.
  };

  /// Where a unit's abbreviations lie: the line each begins at, by its code, and the line that
  /// ends them.
  struct abbreviation_text {
    std::map<unsigned, size_t> first_lines;
    unsigned highest_code = 0;
    std::optional<size_t> end;
  };

  /// The labels where the code of a subprogram, inlined call or block begins and ends.
  struct code_range {
    std::string_view low, high;
  };

  /// An entry that holds others, and its code where its attributes give it.
  struct open_scope {
    std::optional<std::string_view> low, high;
    std::optional<std::string_view> ranges;  ///< The label of its list of ranges.
  };

  /// A location of a variable or parameter, in the information or as a list.
  struct pending_location {
    size_t index, unit;
    unsigned entry_offset;
    std::optional<std::string_view> list;      ///< The label of the list.
    std::optional<std::string_view> function;  ///< The label where its function begins.
    std::string_view block_length;             ///< The directive of a block's length.
    std::optional<code_range> scope;           ///< Of the entry that holds it, where known.
    /// Of the nearest entry that holds it whose code is known, the subprogram at the outside.
    std::optional<code_range> outer;
    /// The label of the list of ranges of the entry that holds it, where it has one.
    std::optional<std::string_view> ranges;
    size_t header = 0;  ///< The line of its entry's abbreviation code.
  };

  void find_edits() {
    size_t unit = 0;
    const abbreviation *entry = nullptr;
    unsigned entry_offset = 0;
    size_t attribute = 0;  // of the entry, the next that its abbreviation names
    std::string_view list_label;
    std::optional<std::string_view> function;  // of the latest subprogram
    unsigned parameters = 0;                   // of the latest subprogram, so far
    std::vector<open_scope> scopes;            // the entries that hold the current one
    size_t header_line = 0;                    // the line of the current entry's code
    bool parameters_open = false;              // the entries read since it are its parameters
    std::vector<pending_location> locations;
    std::vector<std::pair<size_t, std::string_view>> list_entries;  // size lines and their lists
    follow_sections([&](section in, size_t index, const assembly_line &line) {
      if (in == section::locations) {
        if (line.kind == line_kind::label) list_label = label_name(line.text);
        if (comment_of(line.text) == "Loc expr size") list_entries.emplace_back(index, list_label);
        return;
      }
      if (in != section::information || failure_) return;
      std::string_view comment = comment_of(line.text);
      if (comment.starts_with("DW_AT_")) {
        if (!entry || attribute >= entry->attributes.size() ||
            entry->attributes[attribute].first != comment)
          return fail(index, "this attribute is not the next that its entry's abbreviation names");
        ++attribute;
      }
      const bool entry_ends = comment.starts_with("Length of Unit") || entry_header(comment) ||
                              comment == "End Of Children Mark";
      if (entry_ends && entry && attribute != entry->attributes.size())
        return fail(index, "the entry before this line lacks attributes of its abbreviation");
      if (entry_ends) entry = nullptr;
      if (comment == "End Of Children Mark") {
        parameters_open = false;
        if (!scopes.empty()) scopes.pop_back();
      }
      if (comment.starts_with("Length of Unit")) {
        ++unit;
        scopes.clear();
        growth_.emplace_back();
        list_codes_.emplace_back();
        unit_bases_.emplace_back();
        facts_.emplace_back();
        address_sizes_.emplace_back();
      } else if (comment.starts_with("Address Size") && !entry && unit > 0) {
        address_sizes_.back() = data_value(line);
      } else if (std::optional<std::pair<unsigned, unsigned>> header = entry_header(comment)) {
        if (unit == 0 || unit > tables_.size())
          return fail(index, "a unit without abbreviations of its own");
        auto found = tables_[unit - 1].find(header->first);
        if (found == tables_[unit - 1].end())
          return fail(index, "an entry whose abbreviation is not defined");
        entry = &found->second;
        attribute = 0;
        entry_offset = header->second;
        header_line = index;
        if (entry->has_children) scopes.emplace_back();
        const size_t tag = comment.find("DW_TAG_");
        entry_facts &facts = facts_.back()[entry_offset];
        facts.tag = tag == comment.npos ? "" : comment.substr(tag);
        if (facts.tag == "DW_TAG_subprogram") function.reset();
        // A subprogram's own parameters are its first children, in order.
        if (facts.tag == "DW_TAG_formal_parameter" && parameters_open) {
          facts.argument = ++parameters;
          facts.function = function;
        }
        parameters_open = facts.tag == "DW_TAG_subprogram" ||
                          (parameters_open && facts.tag == "DW_TAG_formal_parameter");
        if (facts.tag == "DW_TAG_subprogram") parameters = 0;
      } else if (comment == "DW_AT_low_pc" && entry &&
                 facts_.back()[entry_offset].tag == "DW_TAG_subprogram") {
        function = label_name(line.operands);
        if (entry->has_children && !scopes.empty()) scopes.back().low = function;
      } else if (comment == "DW_AT_low_pc" && entry &&
                 facts_.back()[entry_offset].tag == "DW_TAG_compile_unit" &&
                 entry->form_of(comment) == "DW_FORM_addr" && !unit_bases_.empty()) {
        if (std::optional<unsigned> zero = number_in(line.operands); !zero || *zero != 0)
          unit_bases_.back() = label_name(line.operands);
        else
          unit_bases_.back() = std::string_view("0");
      } else if ((comment == "DW_AT_low_pc" || comment == "DW_AT_high_pc") && entry &&
                 entry->has_children && !scopes.empty() &&
                 entry->form_of(comment) == "DW_FORM_addr") {
        (comment == "DW_AT_low_pc" ? scopes.back().low : scopes.back().high) =
            label_name(line.operands);
      } else if (comment == "DW_AT_ranges" && entry && entry->has_children && !scopes.empty() &&
                 (line.word == ".4byte" || line.word == ".8byte")) {
        scopes.back().ranges = label_name(line.operands);
      } else if (comment == "DW_AT_byte_size" && entry &&
                 entry->form_of("DW_AT_byte_size").value_or("").starts_with("DW_FORM_data")) {
        facts_.back()[entry_offset].byte_size = data_value(line);
      } else if (comment == "DW_AT_type" && entry && line.word == ".4byte" &&
                 entry->form_of("DW_AT_type") == "DW_FORM_ref4") {
        facts_.back()[entry_offset].type = data_value(line);
      } else if (comment == "DW_AT_frame_base" && entry) {
        if (is_register_frame_base(index, *entry)) {
          const unsigned operation = *data_value(read_assembly_line(lines_[index + 1]));
          add_edit(
              index,
              {.count = 2,
               .text = concat("\t.byte\t2\t# DW_AT_frame_base\n\t.byte\t",
                              std::to_string(operation - op_reg0 + op_breg0), "\n\t.byte\t0\n"),
               .growth = 1},
              unit, entry_offset);
        }
      } else if (comment == "DW_AT_location" && entry) {
        std::optional<std::string_view> form = entry->form_of("DW_AT_location");
        // The entry itself holds none of the code its location is judged over.
        const size_t own = entry->has_children ? 1 : 0;
        std::optional<code_range> scope;
        std::optional<std::string_view> ranges;
        if (scopes.size() > own) {
          const open_scope &holder = scopes[scopes.size() - 1 - own];
          if (holder.low && holder.high) scope = code_range{*holder.low, *holder.high};
          ranges = holder.ranges;
        }
        std::optional<code_range> outer = scope;
        for (size_t up = scopes.size() - std::min(own, scopes.size()); !outer && up-- > 0;)
          if (scopes[up].low && scopes[up].high)
            outer = code_range{*scopes[up].low, *scopes[up].high};
        if (std::optional<std::string_view> width =
                form ? block_length_directive(*form) : std::nullopt)
          locations.push_back({index, unit, entry_offset, std::nullopt, function, *width, scope,
                               outer, ranges, header_line});
        else if (line.word == ".4byte" && (form == "DW_FORM_sec_offset" || form == "DW_FORM_data4"))
          locations.push_back({index, unit, entry_offset, label_name(line.operands), function});
        else
          return fail(index, concat("a location of the form ", form.value_or("(none)"),
                                    ", which the rewrite cannot judge"));
      }
      line_units_[index] = unit;
      if (entry) line_entries_[index] = entry;
    });
    if (!failure_ && entry && attribute != entry->attributes.size())
      fail(lines_.size() - 1, "the last entry lacks attributes of its abbreviation");
    if (failure_ || tables_.empty()) return;
    std::set<std::string_view> scalar_lists;
    std::set<std::string_view> parameter_lists;
    std::map<std::string_view, argument_trust> list_trust;
    std::map<std::string_view, uint64_t> list_sizes;
    for (const pending_location &location : locations) {
      const bool scalar = is_scalar(location.unit, location.entry_offset);
      const std::optional<uint64_t> size = size_of(location.unit, location.entry_offset);
      const argument_trust trust =
          trust_in_arguments(location.unit, location.entry_offset, location.function);
      if (!location.list) {
        edit_location(location.index, read_assembly_line(lines_[location.index]),
                      location.block_length, location.unit, location.entry_offset,
                      {.scalar = scalar,
                       .trust = trust,
                       .function = location.function,
                       .size = size,
                       .scope = location.scope,
                       .outer = location.outer,
                       .ranges = location.ranges,
                       .header = location.header});
        continue;
      }
      if (scalar) scalar_lists.insert(*location.list);
      if (is_own_parameter(location.unit, location.entry_offset))
        parameter_lists.insert(*location.list);
      list_trust[*location.list] = trust;
      if (size) list_sizes[*location.list] = *size;
    }
    std::map<std::string_view, size_t> last_entries;
    for (auto [index, label] : list_entries) {
      auto size = list_sizes.find(label);
      auto previous = last_entries.find(label);
      edit_list_entry(
          index, read_assembly_line(lines_[index]),
          {.scalar = scalar_lists.contains(label),
           .parameter = parameter_lists.contains(label),
           .trust = list_trust[label],
           .function = entry_start(index),
           .size = size == list_sizes.end() ? std::nullopt : std::optional(size->second),
           .start = entry_start(index),
           .list = label,
           .previous =
               previous == last_entries.end() ? std::nullopt : std::optional(previous->second)});
      last_entries[label] = index;
    }
    for (auto &changes : growth_) std::ranges::sort(changes);
  }

  /// The size of the entry's type, through typedefs and qualifiers, where the unit says it.
  std::optional<uint64_t> size_of(size_t unit, unsigned offset) const {
    const std::map<unsigned, entry_facts> &facts = facts_[unit - 1];
    auto entry = facts.find(offset);
    for (int depth = 0; depth < 16 && entry != facts.end() && entry->second.type; ++depth) {
      entry = facts.find(*entry->second.type);
      if (entry == facts.end()) return std::nullopt;
      if (entry->second.byte_size) return *entry->second.byte_size;
      const std::string_view tag = entry->second.tag;
      // The compiler gives a pointer no size of its own: it has the unit's address size.
      if (tag == "DW_TAG_pointer_type" || tag == "DW_TAG_reference_type" ||
          tag == "DW_TAG_rvalue_reference_type")
        return address_sizes_[unit - 1];
      if (tag != "DW_TAG_typedef" && tag != "DW_TAG_const_type" && tag != "DW_TAG_volatile_type")
        return std::nullopt;
    }
    return std::nullopt;
  }

  /// What the entry's locations in argument registers can be taken to say (`piece_order`).
  /// `function_label` is where the function that the entry's location lies in begins.
  argument_trust trust_in_arguments(size_t unit, unsigned offset,
                                    std::optional<std::string_view> function_label) const {
    const std::map<unsigned, entry_facts> &facts = facts_[unit - 1];
    auto entry = facts.find(offset);
    if (entry == facts.end()) return {};
    return arguments_.trust_in_arguments({.tag = entry->second.tag,
                                          .argument = entry->second.argument,
                                          .function = entry->second.function},
                                         function_label);
  }

  /// Whether the entry is a subprogram's own parameter (not one of a function inlined there).
  bool is_own_parameter(size_t unit, unsigned offset) const {
    const std::map<unsigned, entry_facts> &facts = facts_[unit - 1];
    auto entry = facts.find(offset);
    return entry != facts.end() && entry->second.tag == "DW_TAG_formal_parameter" &&
           entry->second.argument;
  }

  /// Whether the entry's type is a number or pointer, through typedefs and qualifiers.
  bool is_scalar(size_t unit, unsigned offset) const {
    const std::map<unsigned, entry_facts> &facts = facts_[unit - 1];
    auto entry = facts.find(offset);
    for (int depth = 0; depth < 16 && entry != facts.end() && entry->second.type; ++depth) {
      entry = facts.find(*entry->second.type);
      if (entry == facts.end()) return false;
      const std::string_view tag = entry->second.tag;
      if (tag == "DW_TAG_base_type" || tag == "DW_TAG_pointer_type" ||
          tag == "DW_TAG_enumeration_type")
        return true;
      if (tag != "DW_TAG_typedef" && tag != "DW_TAG_const_type" && tag != "DW_TAG_volatile_type")
        return false;
    }
    return false;
  }

  void add_edit(size_t index, line_edit edit, size_t unit, unsigned entry_offset) {
    if (edit.growth != 0) growth_[unit - 1].emplace_back(entry_offset, edit.growth);
    edits_[index] = std::move(edit);
  }

  bool is_register_frame_base(size_t index, const abbreviation &entry) const {
    std::optional<std::string_view> form = entry.form_of("DW_AT_frame_base");
    if (!form || (*form != "DW_FORM_block1" && *form != "DW_FORM_exprloc") ||
        index + 1 >= lines_.size())
      return false;
    std::optional<unsigned> length = data_value(read_assembly_line(lines_[index]));
    assembly_line operation_line = read_assembly_line(lines_[index + 1]);
    std::optional<unsigned> operation = data_value(operation_line);
    return length == 1u && operation_line.word == ".byte" && operation && *operation >= op_reg0 &&
           *operation < op_reg0 + register_count;
  }

  /// The kept items as directives: bytes one a line, anything wider as the compiler wrote it.
  std::string kept_lines(const std::vector<expression_item> &items, const kept_expression &kept,
                         unsigned &length) const {
    std::string text;
    length = 0;
    for (const kept_item &kept_one : kept.items) {
      if (!kept_one.index) {
        text += concat("\t.byte\t", std::to_string(kept_one.byte), "\n");
        ++length;
        continue;
      }
      const expression_item &item = items[*kept_one.index];
      text += item.byte ? concat("\t.byte\t", std::to_string(*item.byte), "\n")
                        : concat(lines_[item.line], "\n");
      length += item.size;
    }
    return text;
  }

  /// What judging one expression takes besides its bytes.
  struct expression_context {
    bool scalar = false;     ///< Its variable is a number or pointer.
    bool parameter = false;  ///< Its variable is a parameter of the function it describes.
    argument_trust trust;
    std::optional<std::string_view> function;  ///< The label where its function begins.
    std::optional<uint64_t> size;              ///< Of its variable.
    std::optional<std::string_view> start;     ///< The label where a list entry begins.
    std::optional<std::string_view> list;      ///< The label of a list entry's list.
    std::optional<size_t> previous;            ///< The size line of the list's entry before.
    std::optional<code_range> scope;  ///< Of a location that is no list: the code it holds over.
    std::optional<code_range> outer;  ///< Code that holds that, where its own is not known.
    std::optional<std::string_view> ranges;  ///< The label of the scope's list of ranges.
    size_t header = 0;                       ///< Of such a location: the line of its entry's code.
  };

  std::optional<kept_expression> kept_part(const std::vector<expression_item> &items,
                                           const expression_context &context) const {
    const std::optional<stack_slots> slots = slots_in(context.function);
    const untouched_registers *untouched = nullptr;
    // Only on a big-endian target does the compiler list copies of arguments out of order.
    // On a little-endian one its order stands: a value made of argument registers in another
    // order (the halves of a parameter swapped) would otherwise be sorted wrongly.
    piece_order order{.big_endian = big_endian_,
                      .scalar = context.scalar,
                      .in_argument_order = context.trust.in_argument_order,
                      .entry_registers_doubtful = context.trust.entry_registers_doubtful,
                      .whole_double_pairs = slot_size_ == 4};
    if (context.start)
      if (auto found = code_.label_untouched.find(*context.start);
          found != code_.label_untouched.end())
        untouched = &found->second;
    // A location that is no list holds from the function's entry on.
    if (std::optional<std::string_view> from = context.start ? context.start : context.function) {
      if (auto found = code_.label_origins.find(*from); found != code_.label_origins.end())
        order.origins = &found->second;
      order.slot_origins = arguments_.slots_holding_arguments(*from);
    }
    return without_computed_values(items, order, slots ? &*slots : nullptr, context.size, untouched,
                                   &objects_);
  }

  /// A location held in a block (its length a `.byte`, `.2byte` or `.4byte` as the abbreviation's
  /// form says), rewritten in the same form.
  void edit_location(size_t index, const assembly_line &line, std::string_view width, size_t unit,
                     unsigned entry_offset, const expression_context &context) {
    std::optional<unsigned> length = line.word == width ? number_in(line.operands) : std::nullopt;
    if (!length) return fail(index, concat("a location whose size is not one ", width));
    std::optional<std::vector<expression_item>> items = expression_items(lines_, index, *length);
    if (!items) return fail(index, "a location that does not hold as many bytes as its size says");
    if (items->empty()) return;
    std::optional<kept_expression> kept = kept_part(*items, context);
    // A location in a register that a call within its code clobbers becomes a list whose one
    // entry ends at the call; one with no code before the call says nothing.
    const std::optional<call_cut> clobber =
        context.scope ? clobbered_within(*items, *context.scope) : std::nullopt;
    // So does one in a register that an instruction there gives another value, which the
    // compiler goes on naming for the variable (`location_rebindings.h`); where the code of its
    // scope is not known, over the code that holds the scope.
    const std::optional<code_range> over = context.scope ? context.scope : context.outer;
    const std::optional<code_range> spanned =
        context.scope ? context.scope
                      : (context.ranges ? span_of_ranges(*context.ranges) : std::nullopt);
    const std::optional<size_t> overwrite = spanned ? overwritten_within(*items, *spanned, false)
                                            : over  ? overwritten_within(*items, *over, true)
                                                    : std::nullopt;
    const std::optional<call_cut> cut = overwrite && (!clobber || *overwrite < clobber->line)
                                            ? call_cut{.line = *overwrite}
                                            : clobber;
    if (cut && (kept ? kept->describes_anything : true) &&
        instruction_between(code_.label_lines.at(over->low), cut->line) &&
        make_list(index, *items, kept, unit, entry_offset, context, over->low,
                  concat(label_before(cut->line), cut->back_one_slot ? "-4" : "")))
      return;
    // A location in a register that the prologue sets up or an epilogue gives back within its
    // code becomes a list of one entry over that code, which is cut where the register holds
    // the caller's value (`epilogue_locations.h`).  Where the code of its scope is not known (a
    // block of several ranges), the list runs over code that holds the scope: a reader looks in it
    // only there.
    if (!cut && over && (kept ? kept->describes_anything : true) && unset_within(*items, *over) &&
        make_list(index, *items, kept, unit, entry_offset, context, over->low,
                  std::string(over->high)))
      return;
    if (!kept && !cut) return;
    unsigned new_length = 0;
    std::string body = cut ? "" : kept_lines(*items, *kept, new_length);
    // What no longer fits its block says nothing.
    if (uint64_t(new_length) >> (8 * directive_size(width)) != 0) {
      new_length = 0;
      body.clear();
    }
    add_edit(index,
             {.count = items->back().line - index + 1,
              .text = concat("\t", width, "\t", std::to_string(new_length), "\t# DW_AT_location\n",
                             body),
              .growth = static_cast<int>(new_length) - static_cast<int>(*length)},
             unit, entry_offset);
  }

  /// Whether a list entry of a parameter given another value after a call says that the
  /// parameter still holds what it held before (`argument_values.h`).
  bool keeps_old_value(const std::vector<expression_item> &items,
                       const expression_context &context) {
    if (!context.start) return false;
    return (context.list &&
            arguments_.holds_value_from_before_call(items, {.start = *context.start,
                                                            .list = *context.list,
                                                            .trust = context.trust,
                                                            .size = context.size})) ||
           arguments_.names_other_argument_before_call(items, *context.start, context.trust);
  }

  /// An entry of a location list: its two addresses, the length and the expression.
  void edit_list_entry(size_t index, const assembly_line &line, const expression_context &context) {
    std::optional<unsigned> length = number_in(line.operands);
    if (!length || line.word != ".2byte" || index < 2)
      return fail(index, "a location list entry whose size is not one .2byte");
    std::optional<std::vector<expression_item>> items = expression_items(lines_, index, *length);
    if (!items)
      return fail(index, "a list entry that does not hold as many bytes as its size says");
    if (items->empty()) return;
    const std::optional<kept_expression> kept = kept_part(*items, context);
    const bool after_addresses =
        std::ranges::all_of(std::span(lines_).subspan(index - 2, 2), [](auto text) {
          const std::string_view word = read_assembly_line(text).word;
          return word == ".4byte" || word == ".8byte";
        });
    std::optional<size_t> call;
    if (context.trust.doubtful_past_calls && after_addresses) call = first_call_in_range(index);
    // A value in a register that calls clobber is the caller's only up to a call's delay slot.
    const std::optional<call_cut> clobber =
        after_addresses ? clobbering_call(index, *items) : std::nullopt;
    std::optional<size_t> clobbered_at;
    if (clobber) clobbered_at = clobber->line;
    const std::optional<size_t> slot_written_at =
        context.parameter && after_addresses ? slot_write_cut(index, *items) : std::nullopt;
    // A number some of whose pieces are new where the entry begins, the rest still to be
    // computed, is known only past the code that computes them: an entry with nothing past it,
    // or with a call first (past which nothing is known), says nothing.
    std::optional<size_t> resumed_at;
    if (std::optional<size_t> write = context.scalar && after_addresses
                                          ? catching_up_in_range(index, *items, context.previous)
                                          : std::nullopt)
      resumed_at = next_instruction(lines_, *write);
    const bool catching_up_throughout =
        resumed_at && (*resumed_at >= range_lines(index)->second ||
                       (call && after_delay_slot(lines_, *call) <= *resumed_at) ||
                       (clobbered_at && *clobbered_at <= *resumed_at));
    const bool clobbered_at_start =
        clobbered_at && !instruction_between(code_.label_lines.at(*context.start), *clobbered_at);
    // The range ends where the call returns, and what follows it is not known; a range that
    // begins at a call that returns to itself (the assembler fills its delay slot) says nothing
    // that is known.
    const bool call_at_start =
        call && after_delay_slot(lines_, *call) == *call &&
        std::ranges::none_of(
            std::span(lines_).subspan(code_.label_lines.at(*context.start) + 1,
                                      *call - code_.label_lines.at(*context.start) - 1),
            [](std::string_view text) {
              return read_assembly_line(text).kind == line_kind::instruction;
            });
    // A stack word that the code stores another value to within the range says nothing there,
    // nor does a location of several pieces one of whose words it is.
    const std::optional<int64_t> word = kept ? stack_word_of(kept->items, *items) : std::nullopt;
    const std::optional<std::vector<piece_place>> places = piece_places(*items);
    const std::optional<std::pair<size_t, size_t>> range = range_lines(index);
    auto stored = [&](int64_t at) {
      return stores_within(lines_, range->first, range->second, at);
    };
    const bool overwritten =
        range && ((word && stored(*word)) ||
                  (places && std::ranges::any_of(*places, [&](const piece_place &place) {
                     return !place.named && stored(place.word);
                   })));
    const bool slot_written_at_start =
        slot_written_at &&
        !instruction_between(code_.label_lines.at(*context.start), *slot_written_at);
    // An entry that begins where the compiler binds the variable again to a register just given
    // another value names that value throughout.
    const bool overwritten_at_start =
        after_addresses && begins_overwritten(index, *items, context.previous);
    if (((kept && !kept->describes_anything) || call_at_start || catching_up_throughout ||
         clobbered_at_start || slot_written_at_start || overwritten || overwritten_at_start ||
         ((!kept || kept->describes_anything) && context.trust.doubtful_past_calls &&
          keeps_old_value(*items, context))) &&
        after_addresses) {
      edits_[index - 2] = {.count = items->back().line - index + 3, .text = ""};
      return;
    }
    // The callee begins after the delay slot, where the compiler fills it itself.
    std::optional<size_t> cut;
    if (call) cut = after_delay_slot(lines_, *call);
    if (clobbered_at) cut = std::min(cut.value_or(lines_.size()), *clobbered_at);
    if (slot_written_at) cut = std::min(cut.value_or(lines_.size()), *slot_written_at);
    // A register that an instruction in the range gives another value, though the compiler goes
    // on naming it for the variable, holds the variable up to that instruction only.
    if (std::optional<size_t> overwrite =
            after_addresses ? overwritten_in_range(index, *items) : std::nullopt)
      cut = std::min(cut.value_or(lines_.size()), *overwrite);
    // A number whose pieces are computed apart is known from the first such write only past the
    // last, where the entry begins again.
    std::optional<size_t> resumed;
    if (std::optional<std::pair<size_t, size_t>> split =
            context.scalar && after_addresses && !resumed_at ? split_writes_in_range(index, *items)
                                                             : std::nullopt) {
      cut = std::min(cut.value_or(lines_.size()), next_instruction(lines_, split->first));
      const size_t after = next_instruction(lines_, split->second);
      if (!call && !clobbered_at && after < range_lines(index)->second) resumed = after;
    }
    const assembly_line start = read_assembly_line(lines_[index - 2]);
    const assembly_line end = read_assembly_line(lines_[index - 1]);
    auto with_label = [](const assembly_line &line, std::string_view label) {
      const size_t minus = line.operands.find('-');
      return concat("\t", line.word, "\t", label,
                    minus == std::string_view::npos ? "" : line.operands.substr(minus), "\n");
    };
    const bool back_one_slot = clobber && clobber->back_one_slot && cut == clobber->line;
    if (cut && *cut < lines_.size())
      edits_[index - 1] = {
          .count = 1,
          .text = with_label(end, concat(label_before(*cut), back_one_slot ? "-4" : ""))};
    if (resumed_at)
      edits_[index - 2] = {.count = 1, .text = with_label(start, label_before(*resumed_at))};
    if (!kept && !resumed) return;
    unsigned new_length = *length;
    std::string body;
    if (kept)
      body = kept_lines(*items, *kept, new_length);
    else
      for (size_t i = index + 1; i <= items->back().line; ++i) body += concat(lines_[i], "\n");
    std::string size = concat("\t.2byte\t", std::to_string(new_length), "\t# Loc expr size\n");
    std::string text = concat(size, body);
    if (resumed)
      text += concat(with_label(start, label_before(*resumed)), end.text, "\n", size, body);
    edits_[index] = {.count = items->back().line - index + 1, .text = text};
  }

  /// The lines of the labels that a list entry's range begins and ends at, where both are known
  /// and in one function.
  std::optional<std::pair<size_t, size_t>> range_lines(size_t index) const {
    const std::optional<std::string_view> start = entry_start(index);
    const assembly_line end_line = read_assembly_line(lines_[index - 1]);
    const std::string_view end =
        label_name(end_line.operands.substr(0, end_line.operands.find('-')));
    if (!start) return std::nullopt;
    auto from = code_.label_lines.find(*start), to = code_.label_lines.find(end);
    auto from_function = code_.label_functions.find(*start),
         to_function = code_.label_functions.find(end);
    if (from == code_.label_lines.end() || to == code_.label_lines.end() ||
        from_function == code_.label_functions.end() ||
        to_function == code_.label_functions.end() || from_function->second != to_function->second)
      return std::nullopt;
    return std::pair(from->second, to->second);
  }

  /// Where a list entry must end whose value lies, whole or in part, in a register that calls
  /// clobber, where a call's delay slot lies in its range (`end_before_call`).
  std::optional<call_cut> clobbering_call(size_t index,
                                          const std::vector<expression_item> &items) const {
    if (!clobbered_) return std::nullopt;
    const std::optional<std::pair<size_t, size_t>> range = range_lines(index);
    const std::optional<std::vector<unsigned>> registers = registers_read(items);
    if (!range || !registers || std::ranges::none_of(*registers, [&](unsigned n) {
          return n < clobbered_->size() && clobbered_->test(n);
        }))
      return std::nullopt;
    return end_before_call(lines_, range->first, range->second, shared_code_);
  }

  /// Turns a location held in a block into a list of one entry, from the label `start` to the
  /// label `end`: its entry takes an abbreviation of its own, whose location is a list's offset.
  /// False where the unit's abbreviations or base address are not known.
  bool make_list(size_t index, const std::vector<expression_item> &items,
                 const std::optional<kept_expression> &kept, size_t unit, unsigned entry_offset,
                 const expression_context &context, std::string_view start,
                 const std::string &end) {
    if (unit == 0 || unit > abbreviation_lines_.size() || unit > unit_bases_.size() ||
        !unit_bases_[unit - 1] || !abbreviation_lines_[unit - 1].end)
      return false;
    abbreviation_text &abbreviations = abbreviation_lines_[unit - 1];
    const assembly_line header = read_assembly_line(lines_[context.header]);
    const std::optional<unsigned> code = data_value(header);
    if (header.word != ".byte" || !code || !abbreviations.first_lines.contains(*code)) return false;
    std::map<unsigned, unsigned> &codes = list_codes_[unit - 1];
    auto [made, fresh] = codes.try_emplace(*code, abbreviations.highest_code + 1);
    if (fresh) {
      ++abbreviations.highest_code;
      add_list_abbreviation(abbreviations, *code, made->second);
    }
    // The entry's code, and the location that becomes the list's offset.
    const std::string code_bytes = uleb_bytes(made->second);
    std::string comment(comment_of(lines_[context.header]));
    if (comment.starts_with("Abbrev ["))
      comment = concat("Abbrev [", std::to_string(made->second), comment.substr(comment.find(']')));
    add_edit(context.header,
             {.count = 1,
              .text = concat(code_bytes.substr(0, code_bytes.size() - 1), "\t# ", comment, "\n"),
              .growth = int(std::ranges::count(code_bytes, '\n')) - 1},
             unit, entry_offset);
    const std::string list = concat(".Lclobbered_list", std::to_string(lists_added_++));
    unsigned block_size = directive_size(read_assembly_line(lines_[index]).word);
    for (const expression_item &item : items) block_size += item.size;
    add_edit(index,
             {.count = items.back().line - index + 1,
              .text = concat("\t.4byte\t", list, "\t# DW_AT_location\n"),
              .growth = 4 - static_cast<int>(block_size)},
             unit, entry_offset);
    unsigned length = 0;
    std::string body;
    if (kept) {
      body = kept_lines(items, *kept, length);
    } else {
      // A line of several bytes (`.ascii`, say) gives an item for each, and is copied once.
      for (size_t k = 0; k < items.size(); ++k) {
        if (k == 0 || items[k].line != items[k - 1].line)
          body += concat(lines_[items[k].line], "\n");
        length += items[k].size;
      }
    }
    const std::string_view base = *unit_bases_[unit - 1];
    const std::string address = address_sizes_[unit - 1] == 8u ? "\t.8byte\t" : "\t.4byte\t";
    auto offset = [&](const std::string &label) {
      return base == "0" ? std::string(label) : concat(label, "-", base);
    };
    added_lists_ += concat(list, ":\n", address, offset(std::string(start)), "\n", address,
                           offset(end), "\n\t.2byte\t", std::to_string(length),
                           "\t# Loc expr size\n", body, address, "0\n", address, "0\n");
    return true;
  }

  /// The lines of an abbreviation copied under another code, its location a list's offset.
  void add_list_abbreviation(const abbreviation_text &abbreviations, unsigned code,
                             unsigned new_code) {
    std::string text = uleb_bytes(new_code);
    text.insert(text.find('\n'), "\t# Abbreviation Code");
    bool location = false;
    for (size_t i = abbreviations.first_lines.at(code) + 1; i < lines_.size(); ++i) {
      const std::string_view comment = comment_of(lines_[i]);
      if (comment.starts_with("DW_FORM_") && location) {
        text += concat("\t.byte\t", std::to_string(unsigned(DW_FORM_data4)), "\t# DW_FORM_data4\n");
        location = false;
        continue;
      }
      location = comment == "DW_AT_location";
      text += concat(text_lines_[i], "\n");
      if (comment == "EOM(2)") break;
    }
    const size_t end = *abbreviations.end;
    auto &edit = edits_[end];
    if (edit.text.empty()) edit = {.count = 1, .text = concat(text_lines_[end], "\n")};
    edit.text.insert(edit.text.size() - text_lines_[end].size() - 1, text);
  }

  /// An unsigned LEB128 number as `.byte` lines.
  static std::string uleb_bytes(unsigned value) {
    std::string text;
    const leb128 encoded(value, false);
    for (uint8_t byte : encoded.bytes()) text += concat("\t.byte\t", std::to_string(byte), "\n");
    return text;
  }

  /// Where a location ends that names a register that calls clobber, where the code from
  /// `range.low` to `range.high` runs across a call's delay slot (`end_before_call`).
  std::optional<call_cut> clobbered_within(const std::vector<expression_item> &items,
                                           code_range range) const {
    if (!clobbered_) return std::nullopt;
    auto from = code_.label_lines.find(range.low), to = code_.label_lines.find(range.high);
    auto from_function = code_.label_functions.find(range.low),
         to_function = code_.label_functions.find(range.high);
    if (from == code_.label_lines.end() || from_function == code_.label_functions.end())
      return std::nullopt;
    // A function's code ends past its `.end`, where no label belongs to it: up to there.
    size_t end = lines_.size();
    if (to_function != code_.label_functions.end()) {
      if (to == code_.label_lines.end() || to_function->second != from_function->second)
        return std::nullopt;
      end = to->second;
    }
    const std::optional<std::vector<unsigned>> registers = registers_read(items);
    if (!registers || std::ranges::none_of(*registers, [&](unsigned n) {
          return n < clobbered_->size() && clobbered_->test(n);
        }))
      return std::nullopt;
    return end_before_call(lines_, from->second, end, shared_code_);
  }

  /// Whether, within the code from `range.low` to `range.high`, a register that the expression
  /// reads is not yet set up by the prologue or given back by an epilogue.
  bool unset_within(const std::vector<expression_item> &items, code_range range) const {
    auto from = code_.label_lines.find(range.low), to = code_.label_lines.find(range.high);
    const std::optional<register_mask> read = registers_located_by(items);
    if (from == code_.label_lines.end() || !read) return false;
    // A function's code ends past its `.end`, where no label belongs to it: up to there.
    size_t end = from->second;
    if (to != code_.label_lines.end()) {
      end = to->second;
    } else {
      while (end < lines_.size() && read_assembly_line(lines_[end]).word != ".end") ++end;
    }
    for (auto at = unset_.lower_bound(from->second); at != unset_.end() && at->first < end; ++at)
      if ((at->second & *read).any()) return true;
    return false;
  }

  /// Whether an instruction lies between two lines.
  bool instruction_between(size_t from, size_t to) const {
    for (size_t i = from + 1; i < to && i < lines_.size(); ++i)
      if (read_assembly_line(lines_[i]).kind == line_kind::instruction) return true;
    return false;
  }

  /// Where a list entry of a parameter must end whose register an instruction that fills a delay
  /// slot in its range writes (`write_in_filled_slot`): after the slot, or where a branch at the
  /// slot or past it goes back into the range before that, at the label it goes to.
  std::optional<size_t> slot_write_cut(size_t index,
                                       const std::vector<expression_item> &items) const {
    const std::optional<std::pair<size_t, size_t>> range = range_lines(index);
    const std::optional<std::vector<piece_place>> places = piece_places(items);
    if (!range || !places) return std::nullopt;
    std::vector<unsigned> registers;
    for (const piece_place &place : *places)
      if (place.named) registers.push_back(*place.named);
    const std::optional<size_t> slot =
        write_in_filled_slot(lines_, range->first, range->second, registers, slot_size_);
    if (!slot) return std::nullopt;
    size_t cut = next_instruction(lines_, *slot);
    size_t branch = *slot;
    while (branch > range->first &&
           read_assembly_line(lines_[--branch]).kind != line_kind::instruction) {
    }
    for (size_t i = branch; i < lines_.size(); ++i) {
      const assembly_line line = read_assembly_line(lines_[i]);
      if (line.kind == line_kind::directive && line.word == ".end") break;
      if (line.kind != line_kind::instruction || !is_branch_or_jump(line.word)) continue;
      const std::vector<std::string_view> operands = split_operands(line.operands);
      if (operands.empty()) continue;
      auto target = code_.label_lines.find(label_name(operands.back()));
      if (target != code_.label_lines.end() && target->second >= range->first &&
          target->second < cut)
        cut = target->second;
    }
    return cut;
  }

  /// The general register that a location names alone, if it is one.
  std::optional<unsigned> single_register(const std::vector<expression_item> &items) const {
    if (overwritten_.instructions.empty()) return std::nullopt;
    const std::optional<decoded_expression> decoded = operation_reader(items).read();
    if (!decoded || decoded->beyond || decoded->operations.size() != 1) return std::nullopt;
    const std::optional<unsigned> reg = register_named(items, decoded->operations);
    if (!reg || *reg >= register_count) return std::nullopt;
    return reg;
  }

  /// Where a location of one general register ends within the code from line `from` to line
  /// `to`: before the instruction after the first there that gives the register another value
  /// while the compiler goes on naming it for a variable (`bindings_overwritten`).
  /// With `single_location` the location is one over a scope, which the compiler may give a
  /// variable that it binds to the register only later: where any variable is bound to it for
  /// the first time past the instruction, nothing ends.
  std::optional<size_t> overwritten_between(const std::vector<expression_item> &items, size_t from,
                                            size_t to, bool only_bound_again = false,
                                            bool single_location = false) const {
    const std::optional<unsigned> reg = single_register(items);
    if (!reg) return std::nullopt;
    for (auto at = overwritten_.instructions.upper_bound(from);
         at != overwritten_.instructions.end() && at->first < to; ++at) {
      if (at->second.reg != *reg || (only_bound_again && !at->second.only_bound_again)) continue;
      if (single_location && bound_first_between(*reg, at->first, to)) return std::nullopt;
      return next_instruction(lines_, at->first);
    }
    return std::nullopt;
  }

  /// Whether a list entry of one general register begins right after an instruction that gives
  /// the register another value while the compiler goes on naming it for the variable: where
  /// every variable bound to it there was bound to it before, or where the entry before in the
  /// list (its size line `previous`) names the register up to there.
  bool begins_overwritten(size_t index, const std::vector<expression_item> &items,
                          std::optional<size_t> previous) const {
    const std::optional<std::pair<size_t, size_t>> range = range_lines(index);
    const std::optional<unsigned> reg = single_register(items);
    if (!range || !reg) return false;
    auto at = overwritten_.instructions.lower_bound(range->first);
    if (at == overwritten_.instructions.begin()) return false;
    --at;
    const size_t after = next_instruction(lines_, at->first);
    if (at->second.reg != *reg || after <= range->first) return false;
    if (at->second.only_bound_again) return true;
    const std::optional<std::pair<size_t, size_t>> before =
        previous ? range_lines(*previous) : std::nullopt;
    const std::optional<unsigned> length =
        previous ? number_in(read_assembly_line(lines_[*previous]).operands) : std::nullopt;
    const std::optional<std::vector<expression_item>> previous_items =
        length ? expression_items(lines_, *previous, *length) : std::nullopt;
    return before && previous_items && single_register(*previous_items) == reg &&
           before->second > at->first && before->second <= after;
  }

  std::optional<size_t> overwritten_in_range(size_t index,
                                             const std::vector<expression_item> &items) const {
    const std::optional<std::string_view> start = entry_start(index);
    const assembly_line end_line = read_assembly_line(lines_[index - 1]);
    const std::string_view end =
        label_name(end_line.operands.substr(0, end_line.operands.find('-')));
    const std::optional<std::pair<size_t, size_t>> range =
        start ? code_lines({*start, end}) : std::nullopt;
    if (!range) return std::nullopt;
    return overwritten_between(items, range->first, range->second);
  }

  /// As `overwritten_in_range`, over the code of a scope.  Where that is code that holds the
  /// scope, whose own code may begin past the instruction, only an instruction after which every
  /// variable bound to the register was bound to it before counts: a variable of the scope
  /// may be first bound there, to the new value.
  std::optional<size_t> overwritten_within(const std::vector<expression_item> &items,
                                           code_range range, bool holds_the_scope) const {
    const std::optional<std::pair<size_t, size_t>> lines = code_lines(range);
    if (!lines) return std::nullopt;
    return overwritten_between(items, lines->first, lines->second, holds_the_scope, true);
  }

  /// Whether a variable is bound to `reg` for the first time in its function between two lines.
  bool bound_first_between(unsigned reg, size_t from, size_t to) const {
    for (auto at = overwritten_.first_bindings.upper_bound(from);
         at != overwritten_.first_bindings.end() && at->first < to; ++at)
      if (at->second == reg) return true;
    return false;
  }

  /// From the beginning of the first range of a list of ranges (at `label`) to the end of the
  /// last, where every one lies in one function.
  std::optional<code_range> span_of_ranges(std::string_view label) const {
    if (range_lists_.empty())
      for (size_t i = 0; i < lines_.size(); ++i)
        if (const assembly_line line = read_assembly_line(lines_[i]); line.kind == line_kind::label)
          range_lists_.emplace(label_name(line.text), i + 1);
    auto at = range_lists_.find(label);
    if (at == range_lists_.end()) return std::nullopt;
    std::optional<code_range> span;
    std::optional<size_t> function, low_line, high_line;
    for (size_t i = at->second; i + 1 < lines_.size(); i += 2) {
      const assembly_line start = read_assembly_line(lines_[i]);
      const assembly_line end = read_assembly_line(lines_[i + 1]);
      if ((start.word != ".4byte" && start.word != ".8byte") || start.word != end.word)
        return std::nullopt;
      if (number_in(start.operands) == 0u && number_in(end.operands) == 0u) break;
      const std::string_view low = label_name(start.operands.substr(0, start.operands.find('-')));
      const std::string_view high = label_name(end.operands.substr(0, end.operands.find('-')));
      auto low_at = code_.label_lines.find(low), high_at = code_.label_lines.find(high);
      auto low_in = code_.label_functions.find(low), high_in = code_.label_functions.find(high);
      if (low_at == code_.label_lines.end() || high_at == code_.label_lines.end() ||
          low_in == code_.label_functions.end() || high_in == code_.label_functions.end() ||
          low_in->second != high_in->second || (function && *function != low_in->second))
        return std::nullopt;
      function = low_in->second;
      if (!span) span = code_range{low, high};
      if (!low_line || low_at->second < *low_line) {
        low_line = low_at->second;
        span->low = low;
      }
      if (!high_line || high_at->second > *high_line) {
        high_line = high_at->second;
        span->high = high;
      }
    }
    return span;
  }

  /// The lines that the code from `range.low` to `range.high` lies between, where it lies in one
  /// function.
  std::optional<std::pair<size_t, size_t>> code_lines(code_range range) const {
    auto from = code_.label_lines.find(range.low), to = code_.label_lines.find(range.high);
    auto from_function = code_.label_functions.find(range.low),
         to_function = code_.label_functions.find(range.high);
    if (from == code_.label_lines.end() || from_function == code_.label_functions.end())
      return std::nullopt;
    // A function's code ends past its `.end`, where no label belongs to it: up to there.
    size_t end = from->second;
    if (to_function != code_.label_functions.end()) {
      if (to == code_.label_lines.end() || to_function->second != from_function->second)
        return std::nullopt;
      end = to->second;
    } else {
      while (end < lines_.size() && read_assembly_line(lines_[end]).word != ".end") ++end;
    }
    return std::pair(from->second, end);
  }

  /// The line of the first call in the code of a list entry's range.
  std::optional<size_t> first_call_in_range(size_t index) const {
    const std::optional<std::pair<size_t, size_t>> range = range_lines(index);
    if (!range) return std::nullopt;
    std::optional<size_t> call = first_call_after(lines_, range->first);
    if (!call || *call >= range->second) return std::nullopt;
    return call;
  }

  /// The registers of an expression's pieces, where each is one.
  static std::optional<std::vector<unsigned>>
  piece_registers(const std::vector<expression_item> &items) {
    const std::optional<std::vector<piece_place>> places = piece_places(items);
    if (!places) return std::nullopt;
    std::vector<unsigned> registers;
    for (const piece_place &place : *places) {
      if (!place.named) return std::nullopt;
      registers.push_back(*place.named);
    }
    return registers;
  }

  /// Where a number in several registers may be half old and half new within a list entry's
  /// range (`split_writes`).
  std::optional<std::pair<size_t, size_t>>
  split_writes_in_range(size_t index, const std::vector<expression_item> &items) const {
    const std::optional<std::pair<size_t, size_t>> range = range_lines(index);
    const std::optional<std::vector<unsigned>> registers = piece_registers(items);
    if (!range || !registers) return std::nullopt;
    return split_writes(lines_, range->first, range->second, *registers, slot_size_);
  }

  /// Where a number in several registers is half old and half new from a list entry's beginning,
  /// the entry before it ending there (`catching_up_write`).
  std::optional<size_t> catching_up_in_range(size_t index,
                                             const std::vector<expression_item> &items,
                                             std::optional<size_t> previous) const {
    const std::optional<std::pair<size_t, size_t>> range = range_lines(index);
    const std::optional<std::pair<size_t, size_t>> before =
        previous ? range_lines(*previous) : std::nullopt;
    if (!range || !before || before->second != range->first) return std::nullopt;
    const std::optional<unsigned> length =
        number_in(read_assembly_line(lines_[*previous]).operands);
    const std::optional<std::vector<expression_item>> previous_items =
        length ? expression_items(lines_, *previous, *length) : std::nullopt;
    const std::optional<std::vector<unsigned>> old_registers =
        previous_items ? piece_registers(*previous_items) : std::nullopt;
    const std::optional<std::vector<unsigned>> registers = piece_registers(items);
    if (!old_registers || !registers) return std::nullopt;
    return catching_up_write(lines_, before->first, range->first, range->second, *old_registers,
                             *registers, slot_size_);
  }

  /// A label put before a line, named by it, so that entries that end or begin there share it.
  std::string label_before(size_t line) {
    std::string label = concat(".Lentry_cut", std::to_string(line));
    edits_[line] = {.count = 1, .text = concat(label, ":\n", text_lines_[line], "\n")};
    return label;
  }

  /// The label that a list entry's range begins at: "L-BASE" two lines before its size.
  std::optional<std::string_view> entry_start(size_t index) const {
    assembly_line line = read_assembly_line(lines_[index - 2]);
    if (line.word != ".4byte" && line.word != ".8byte") return std::nullopt;
    std::string_view start = line.operands.substr(0, line.operands.find('-'));
    return label_name(start);
  }

  /// Where an entry of the unit now begins.
  unsigned moved(size_t unit, unsigned offset) const {
    int shift = 0;
    for (auto [changed, growth] : growth_[unit - 1]) {
      if (changed >= offset) break;
      shift += growth;
    }
    return static_cast<unsigned>(static_cast<int>(offset) + shift);
  }

  std::string rewritten() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (auto edit = edits_.find(i); edit != edits_.end()) {
        text += edit->second.text;
        i += edit->second.count - 1;
        continue;
      }
      text += moved_reference(i).value_or(std::string(text_lines_[i]));
      text += '\n';
    }
    if (!added_lists_.empty())
      text += concat("\t.section\t.debug_loc,\"\",@progbits\n", added_lists_, "\t.text\n");
    return text;
  }

  /// A four-byte reference to an entry, moved with the entries that changed before it.
  std::optional<std::string> moved_reference(size_t index) const {
    auto entry = line_entries_.find(index);
    if (entry == line_entries_.end()) return std::nullopt;
    std::string_view attribute = comment_of(lines_[index]);
    if (!attribute.starts_with("DW_AT_") || entry->second->form_of(attribute) != "DW_FORM_ref4")
      return std::nullopt;
    assembly_line line = read_assembly_line(lines_[index]);
    std::optional<unsigned> offset = data_value(line);
    if (!offset || line.word != ".4byte") return std::nullopt;
    return concat("\t.4byte\t", std::to_string(moved(line_units_.at(index), *offset)), "\t# ",
                  attribute);
  }

  bool big_endian_;
  unsigned slot_size_;
  const register_mask *clobbered_;  ///< By calls; none where nothing is cut at calls.
  bool shared_code_;                ///< The assembler expands calls (`makes_shared_code`).
  std::vector<std::string_view> lines_, text_lines_;
  std::optional<unreadable_debug_line> failure_;
  function_code code_;
  object_sizes objects_;
  std::vector<abbreviation_table> tables_;
  std::vector<std::map<unsigned, entry_facts>> facts_;  ///< For each unit, by offset.
  std::vector<std::optional<unsigned>> address_sizes_;  ///< For each unit.
  /// For each unit, the entries whose expressions changed, in order, and by how many bytes.
  std::vector<std::vector<std::pair<unsigned, int>>> growth_;
  std::map<size_t, line_edit> edits_;  ///< By the first line each replaces.
  std::map<size_t, size_t> line_units_;
  /// For each unit, where its abbreviations lie, and those added for locations made lists.
  std::vector<abbreviation_text> abbreviation_lines_;
  std::vector<std::map<unsigned, unsigned>> list_codes_;  ///< By unit: a block's code, its list's.
  std::vector<std::optional<std::string_view>> unit_bases_;  ///< By unit: its low pc, if a label.
  std::string added_lists_;                                  ///< For the end of the text.
  /// By the line of each instruction where an epilogue has given back registers, those.
  std::map<size_t, register_mask> unset_;
  /// Where the compiler goes on naming a register that an instruction gave another value.
  overwritten_bindings overwritten_;
  /// By label, the line after it, for reading lists of ranges; filled when first needed.
  mutable std::map<std::string_view, size_t> range_lists_;
  unsigned lists_added_ = 0;
  std::map<size_t, const abbreviation *> line_entries_;
  argument_values arguments_;
};

}  // namespace

debugger_locations with_debugger_locations(std::string_view text, bool big_endian,
                                           unsigned slot_size,
                                           const reassigned_parameters *reassigned,
                                           const register_mask *clobbered_by_calls,
                                           const variable_bindings *bindings) {
  const std::string code = frame_accesses_by_stack(text);
  debugger_locations located =
      location_rewrite(text, code, big_endian, slot_size, reassigned, clobbered_by_calls, bindings)
          .run(text);
  if (located.error) return located;
  located.text = with_frame_pointer_locations(located.text, slot_size);
  if (clobbered_by_calls) {
    register_mask kept = ~*clobbered_by_calls;
    kept.reset(0);
    located.text = with_locations_ended_in_epilogues(located.text, kept);
  }
  return located;
}
