// The relocation records of each section, and the dynamic ones.

#include "tandriks/kodrim/dump.h"

namespace {

/// Heads a run of relocations with its function and line whenever they change.
class location_headings {
public:
  // Remembers what it last printed and compares by content. Records that share a function and line
  // thus get one heading, and a location without a function name leaves the remembered function
  // alone.
  void print(output_buffer &out, const quv_source_location &location) {
    if (location.function != nullptr && function_ != location.function) {
      out.printf("%s():\n", location.function);
      function_ = location.function;
    }
    // An empty `file_` means that no line heading has been printed yet or that the last one had no
    // file name; neither counts as a change of file.
    const bool other_file = location.file != nullptr && !file_.empty() && file_ != location.file;
    if (location.line > 0 && (location.line != line_ || other_file)) {
      out.printf("%s:%u\n", location.file != nullptr ? location.file : "???", location.line);
      line_ = location.line;
      file_ = location.file != nullptr ? location.file : "";
    }
  }

private:
  std::string function_;
  std::string file_;
  unsigned line_ = 0;
};

void print_relocation(const dump_object &object, const arelent *reloc, std::string &scratch) {
  constexpr size_t type_width = 16;
  output_buffer &out = object.out;
  object.print_vma(reloc->address);
  if (reloc->howto == nullptr) {
    // Takes 19 columns like the other two branches: a blank, 16 for the type and two more blanks.
    // The value column stays aligned.
    out.put(" *unknown*         ");
  } else if (reloc->howto->name != nullptr) {
    out.put(' ').left_justified(reloc->howto->name, type_width).put("  ");
  } else {
    out.printf(" %-16d  ", reloc->howto->type);
  }

  // Either pointer may be null. A symbol without a name is shown by its section in brackets, and a
  // missing symbol as [*unknown*].
  const quv_symbol *symbol = reloc->sym_ptr_ptr != nullptr ? *reloc->sym_ptr_ptr : nullptr;
  if (symbol != nullptr && symbol->name != nullptr) {
    // The caller's string is reused for each record, and since the name is appended it has to be
    // emptied first.
    scratch.clear();
    object.append_symbol_name(scratch, symbol);
    out.put(scratch);
  } else {
    out.printf("[%s]", symbol != nullptr ? symbol->section->name : "*unknown*");
  }
  if (reloc->addend != 0) {
    out.put("+0x");
    object.print_vma(reloc->addend);
  }
  out.put('\n');
}

/// `section` is null for dynamic relocations.
void dump_reloc_set(const dump_object &object, quv_section *section,
                    const quv_reloc_list &relocations) {
  output_buffer &out = object.out;
  if (relocations.empty()) {
    // The caller's heading has no line end, so this finishes the same line; a set with records
    // starts a new line below instead.
    out.put(" (none)\n\n");
    return;
  }
  // A reference into the run's state, where 0 means not yet worked out. With 16 address digits the
  // width is 16 - 7 = 9, which puts TYPE in column 17, just after an address and its blank.
  int &width = object.run.reloc_heading_width;
  if (width == 0) width = quv_vma_digits(object.file) - std::strlen("OFFSET ");
  out.put('\n').printf("OFFSET %*s TYPE %*s VALUE \n", width, "", 12, "");

  location_headings headings;
  std::string scratch;
  for (const arelent *reloc : relocations) {
    if (!object.window_contains(reloc->address)) continue;
    // Dynamic relocations come with a null section, and the line lookup needs one, so they get no
    // headings.
    if (object.settings.with_line_numbers && section != nullptr) {
      const std::optional<quv_source_location> location =
          quv_find_nearest_line(object.file, section, object.syms, reloc->address);
      if (location) headings.print(out, *location);
    }
    print_relocation(object, reloc, scratch);
  }
  out.put("\n\n");
}

}  // namespace

void dump_relocs(const dump_object &object) {
  for (quv_section *section : quv_sections(object.file)) {
    if (quv_is_com_section(section) || !object.process_section_p(section) ||
        !(section->flags & SEC_RELOC)) {
      continue;
    }
    const quv_reloc_list relocations = object.read_relocations(section);
    object.out.printf("RELOCATION RECORDS FOR [%s]:", section->name);
    dump_reloc_set(object, section, relocations);
  }
}

void dump_dynamic_relocs(const dump_object &object) {
  const quv_reloc_list relocations = object.read_dynamic_relocations();
  object.out.put("DYNAMIC RELOCATION RECORDS");
  dump_reloc_set(object, nullptr, relocations);
}
