/*
 * Writes the link map as text through `minfo`. `map_common_symbol` adds a line while the link is
 * still running; `lang_map` writes the rest in a fixed order: discarded sections, memory regions,
 * then the statement tree. One `map_printer` carries the state for that pass: the running address
 * `dot_`, which printed statements move on and later ones read, and a table of defined symbols
 * grouped by section. The table is filled before the tree is walked, since each placed input
 * section looks up its own symbols there.
 */
#include "jov/output/link_map.h"

#include <algorithm>
#include <cinttypes>
#include <unordered_map>

#include "jov/inputs/input_files.h"
#include "jov/messages.h"
#include "jov/script/commands.h"
#include "jov/script/evaluate.h"
#include "jov/script/memory_regions.h"
#include "pallum/hex.h"
#include "pallum/text.h"
#include "quv/link/link_hash.h"

namespace {

using output_statement = lang_output_section_statement;

// `indent` is sixteen spaces, the same width as `address_column`, so lines without a name still
// start their address under the others. Change the two together.
constexpr size_t address_column = 16;
constexpr size_t common_size_column = 20;
constexpr const char *indent = "                ";

std::string name_column(std::string_view name) {
  return fill_to_column(name, address_column, address_column - 2);
}

// Ownership is tested as well as the pointer, because a section can be assigned to an output
// section that does not belong to the output file. `close_output` sets `link_info.output_quv` to
// null, so this has to be asked before then.
bool is_in_output(const quv_section *section) {
  return section->output_section != nullptr &&
         section->output_section->owner == link_info.output_quv;
}

std::string sorted_if(bool sorted, const std::string &pattern) {
  return sorted ? concat("SORT(", pattern, ")") : pattern;
}

// Rebuilds the pattern in script syntax. A sorted `.text` that excludes a.o and b.o, with no file
// name given, comes out as `*(SORT(EXCLUDE_FILE(a.o b.o) .text))`. Each kind of section sorting is
// shown as plain `SORT`.
std::string describe(const lang_wild_statement &wild) {
  std::vector<std::string> specs;
  for (const wildcard_spec &spec : wild.section_list) {
    const std::string excluded =
        spec.exclude_name_list.empty()
            ? ""
            : concat("EXCLUDE_FILE(", join(spec.exclude_name_list, " "), ") ");
    specs.push_back(sorted_if(spec.sorted != sort_type::none, excluded + spec.name));
  }
  return concat(sorted_if(wild.filenames_sorted, wild.filename.value_or("*")), "(",
                join(specs, " "), ")");
}

/// Whether the value of an assignment's source is made from its own target.
bool scan_for_self_assignment(const std::string &name, const exp_tree *tree) {
  // A null operand ends a branch of the recursion, so unary nodes and leaves need no case of their
  // own.
  if (tree == nullptr || tree->node_class == exp_class::assertion) return false;
  if (tree->node_class == exp_class::name) return tree->text == name;
  return scan_for_self_assignment(name, tree->left) || scan_for_self_assignment(name, tree->right);
}

class map_printer {
public:
  // Runs first on a new printer, so `dot_` is still 0 and discarded sections are listed at address
  // 0 with their full size.
  void print_discarded_sections() {
    bool header_printed = false;
    for (const lang_input_statement *file : file_chain) {
      if (file->just_syms_flag || (file->handle->flags & (QUV_LINKER_CREATED | DYNAMIC)) != 0)
        continue;
      for (quv_section *section : quv_sections(file->handle)) {
        if (is_in_output(section) || (section->flags & (SEC_LINKER_CREATED | SEC_KEEP)) != 0)
          continue;
        // The heading waits for the first section that qualifies; a link that discards nothing
        // gets no heading.
        if (!std::exchange(header_printed, true)) minfo(_("\nDiscarded input sections\n\n"));
        print_section_line(section, dot_, section->size);
      }
    }
  }

  void print_tree() {
    quv_link_hash_traverse(link_info.hash, [this](quv_link_hash_entry *entry) {
      const quv_link_hash_entry *symbol = quv_link_skip_warning(entry);
      // Keyed by the section's address in memory, so sections that share a name keep separate
      // lists. Undefined symbols have no section to be listed under and are left out.
      if (symbol->is_defined()) symbols_[symbol->def.section].push_back(symbol);
      return true;
    });
    ++expld.statement_iteration;
    print_list(statement_list, abs_output_section());
  }

private:
  void print_list(const lang_statement_list &list, const output_statement &os) {
    for (lang_statement &statement : list) {
      print_statement(statement, os);
      if (const lang_statement_list *children = children_of(statement)) {
        // Only an output section changes the context for its children. Those of a group or a
        // pattern keep the enclosing one, which assignments need in order to be evaluated relative
        // to the right section.
        const output_statement *inner = statement.get_if<output_statement>();
        print_list(*children, inner != nullptr ? *inner : os);
      }
      // Stands outside the test for children so that it closes every `START GROUP`, even that of
      // an empty group.
      if (statement.kind == lang_statement_kind::group) minfo("END GROUP\n");
    }
  }

  void print_statement(lang_statement &statement, const output_statement &os) {
    using enum lang_statement_kind;
    switch (statement.kind) {
    case output_section: return print(statement.as<output_statement>());
    case assignment: return print(statement.as<lang_assignment_statement>(), os);
    case input_file: return print(statement.as<lang_input_statement>());
    case input_section: return print_input_section(statement.as<lang_input_section>().section);
    case data: return print(statement.as<lang_data_statement>());
    case reloc: return print(statement.as<lang_reloc_statement>());
    case padding: return print(statement.as<lang_padding_statement>());
    case wild: return minfo(" %s\n", describe(statement.as<lang_wild_statement>()));
    case object_symbols: return minfo(" CREATE_OBJECT_SYMBOLS\n");
    case fill:
      return minfo(" FILL mask 0x%s\n", hex_encode(*statement.as<lang_fill_statement>().fill));
    case target: return minfo("TARGET(%s)\n", statement.as<lang_target_statement>().target);
    case output:
      return minfo("OUTPUT(%s %s)\n", statement.as<lang_output_statement>().name,
                   *script_commands.output_target);
    case group: return minfo("START GROUP\n");
    case section_address: {
      const auto &start = statement.as<lang_address_statement>();
      minfo(_("Address of section %s set to "), start.section_name);
      return minfo("%s\n", exp_to_string(start.address));
    }
    case insert: {
      const auto &place = statement.as<lang_insert_statement>();
      return minfo("INSERT %s %s\n", place.is_before ? "BEFORE" : "AFTER", place.where);
    }
    case constructors:
      if (constructor_list.empty()) return;
      return minfo(script_commands.constructors_sorted ? " SORT (CONSTRUCTORS)\n"
                                                       : " CONSTRUCTORS\n");
    }
  }

  void print(const output_statement &os) {
    // This statement is the context for everything outside an output section, not a section of the
    // output, so it gets no heading.
    if (&os == &abs_output_section()) return;
    const quv_section *section = os.out_section;
    // With no section made for it, only the name is printed and `dot_` stays where it was.
    if (section == nullptr) return minfo("\n%s\n", os.name);
    dot_ = section->vma;
    minfo("\n%s0x%V %W", name_column(os.name), section->vma, section->size);
    if (section->lma != section->vma) minfo(" load address 0x%V", section->lma);
    minfo("\n");
    exp_fold_tree(os.update_dot_tree, &quv_abs_section, dot_);
  }

  // An assignment to dot moves `dot_`, so the statements after it are evaluated from the new
  // address. For `x = x + 1` with an absolute x that started at 5, the symbol already holds 6;
  // evaluating the source again gives 7, so the map shows `[0x6]`, the brackets marking a value
  // read from the symbol table.
  void print(const lang_assignment_statement &assignment, const output_statement &os) {
    const exp_tree &tree = *assignment.exp;
    quv_section *section = os.out_section != nullptr ? os.out_section : &quv_abs_section;
    const exp_value value = exp_fold_tree_leniently(tree.left, section, dot_);
    minfo(indent);
    if (!value.valid()) {
      // Padded to eighteen characters, the width the memory table's heading gives an address, to
      // keep the expression in its column.
      minfo("*undef*           ");
    } else if (tree.assigns_dot() || !tree.assigns() ||
               !scan_for_self_assignment(tree.text, tree.left)) {
      minfo("0x%V", value.absolute());
      if (tree.assigns_dot()) dot_ = value.absolute();
    } else if (const quv_link_hash_entry *symbol =
                   quv_link_hash_lookup(link_info.hash, tree.text, false, false, true)) {
      // Folding it once more would apply it twice, so this is the symbol's final value.
      minfo("[0x%V]", (symbol->is_defined() ? symbol->def.value : 0) + value.section->vma);
    } else {
      minfo("[unresolved]");
    }
    minfo("%s%s\n", indent, exp_to_string(&tree));
  }

  static void print(const lang_input_statement &input) {
    const bool made_by_linker =
        input.handle != nullptr && (input.handle->flags & QUV_LINKER_CREATED) != 0;
    if (!input.filename.empty() && !made_by_linker) minfo("LOAD %s\n", input.filename);
  }

  // Prints a placed item and moves `dot_` to its end: offset 0x20 in a section at 0x1000 with size
  // 4 prints 0x1020 and leaves 0x1024. An item with no output section counts its offset from 0.
  void print_place(std::string_view name, const output_place &place, quv_size_type size) {
    const quv_vma address =
        place.output_offset + (place.output_section != nullptr ? place.output_section->vma : 0);
    minfo("%s0x%V %W ", name_column(name), address, size);
    dot_ = address + size;
  }

  void print(const lang_data_statement &data) {
    print_place("", data, data.size());
    minfo("%s 0x%v", data.keyword(), data.value);
    // A plain number would only repeat the value just printed, so the expression is shown only
    // when it is something else.
    if (data.exp->node_class != exp_class::value) minfo(" %s", exp_to_string(data.exp));
    minfo("\n");
  }

  void print(const lang_reloc_statement &reloc) {
    print_place("", reloc, quv_get_reloc_size(reloc.howto));
    minfo("RELOC %s %s+%s\n", reloc.howto->name,
          reloc.name != nullptr ? reloc.name : reloc.section->name,
          exp_to_string(reloc.addend_exp));
  }

  void print(const lang_padding_statement &pad) {
    print_place(" *fill*", pad, pad.size);
    minfo("%s\n", hex_encode(*pad.fill));
  }

  static void print_section_line(const quv_section *section, quv_vma address, quv_size_type size) {
    // Sixteen columns of name, eighteen of address and one space, which puts the earlier size
    // directly under the current one.
    constexpr size_t size_column = 35;
    minfo("%s0x%V %W %B\n", name_column(concat(" ", section->name)), address, size, section->owner);
    if (section->rawsize != 0 && section->rawsize != size) {
      minfo("%s", std::string(size_column, ' '));
      minfo(_("%W (size before relaxing)\n"), section->rawsize);
    }
  }

  void print_input_section(const quv_section *section) {
    // A section left out of the output is shown with size 0 at the current address; its symbols
    // are not listed and `dot_` does not move.
    if (!is_in_output(section)) return print_section_line(section, dot_, 0);
    const quv_vma address = quv_output_address(section);
    print_section_line(section, address, section->size);

    std::vector<const quv_link_hash_entry *> &symbols = symbols_[section];
    // Sorting is skipped when memory is to be saved, and the symbols then appear in the order the
    // hash table gave them. When sorted, symbols of equal value keep that order.
    if (!link_info.reduce_memory_overheads) {
      std::ranges::stable_sort(symbols, {},
                               [](const quv_link_hash_entry *symbol) { return symbol->def.value; });
    }
    for (const quv_link_hash_entry *symbol : symbols)
      minfo("%s0x%V%s%T\n", indent, symbol->address(), indent, symbol->string);
    // The sections of an overlay must not take it back.
    dot_ = std::max(dot_, address + section->size);
  }

  quv_vma dot_ = 0;
  std::unordered_map<const quv_section *, std::vector<const quv_link_hash_entry *>> symbols_;
};

// Writes its columns straight to `config.map_file`, so the map must be open.
void print_memory_configuration() {
  minfo(_("\nMemory Configuration\n\n"));
  std::fprintf(config.map_file, "%-16s %-18s %-18s %s\n", _("Name"), _("Origin"), _("Length"),
               _("Attributes"));
  for (const lang_memory_region &region : lang_memory_regions) {
    std::fprintf(config.map_file, "%-16s ", region.name.c_str());
    minfo("0x%V 0x%V", region.origin, region.length);
    if (region.flags != 0) minfo(" %s", lang_map_flags(region.flags));
    if (region.not_flags != 0) minfo(" !%s", lang_map_flags(region.not_flags));
    minfo("\n");
  }
}

}  // namespace

void map_common_symbol(const char *name, quv_size_type size, quv *file) {
  static bool header_printed = false;
  if (!std::exchange(header_printed, true)) {
    minfo(_("\nAllocating common symbols\n"));
    minfo(_("Common symbol       size              file\n\n"));
  }
  // Both forms of the size fill sixteen characters, so the file name stays aligned: 0x40 prints as
  // `40` and fourteen spaces, 0x100000000 as `0000000100000000`.
  minfo("%s0x%s%B\n",
        fill_to_column(demangled_or_plain(name), common_size_column, common_size_column - 2),
        string_printf(size <= UINT32_MAX ? "%-16" PRIx64 : "%016" PRIx64, size), file);
}

// Call it with the map open and before `close_output`. `jovwrite` keeps the statements of input
// sections in the tree only when `config.map_file` is set, and `print_tree` needs them to list
// those sections.
void lang_map() {
  map_printer printer;
  printer.print_discarded_sections();
  print_memory_configuration();
  minfo(_("\nLinker script and memory map\n\n"));
  printer.print_tree();
}
