// The file header, the section table and the symbol tables.

#include "pallum/scope.h"
#include "quv/images/coff_symbols.h"
#include "tandriks/kodrim/dump.h"

namespace {

// Pairs a flag bit with the word shown for it. Tables of these are scanned from top to bottom, so
// the order of the rows is the order of the words in the output.
struct flag_name {
  flagword flag;
  const char *name;
};

constexpr flag_name file_flag_names[] = {
    {HAS_RELOC, "HAS_RELOC"},
    {EXEC_P, "EXEC_P"},
    {HAS_LINENO, "HAS_LINENO"},
    {HAS_DEBUG, "HAS_DEBUG"},
    {HAS_SYMS, "HAS_SYMS"},
    {HAS_LOCALS, "HAS_LOCALS"},
    {DYNAMIC, "DYNAMIC"},
    {WP_TEXT, "WP_TEXT"},
    {D_PAGED, "D_PAGED"},
    {QUV_IS_RELAXABLE, "QUV_IS_RELAXABLE"},
    {HAS_LOAD_PAGE, "HAS_LOAD_PAGE"},
};

// The link-once kinds have no row here, because they are values of a field several bits wide and
// cannot be tested one bit at a time; `link_once_name` handles them.
constexpr flag_name section_flag_names[] = {
    {SEC_HAS_CONTENTS, "CONTENTS"},
    {SEC_ALLOC, "ALLOC"},
    {SEC_CONSTRUCTOR, "CONSTRUCTOR"},
    {SEC_LOAD, "LOAD"},
    {SEC_RELOC, "RELOC"},
    {SEC_READONLY, "READONLY"},
    {SEC_CODE, "CODE"},
    {SEC_DATA, "DATA"},
    {SEC_ROM, "ROM"},
    {SEC_DEBUGGING, "DEBUGGING"},
    {SEC_NEVER_LOAD, "NEVER_LOAD"},
    {SEC_EXCLUDE, "EXCLUDE"},
    {SEC_SORT_ENTRIES, "SORT_ENTRIES"},
    {SEC_BLOCK, "BLOCK"},
    {SEC_CLINK, "CLINK"},
    {SEC_SMALL_DATA, "SMALL_DATA"},
    {SEC_SHARED, "SHARED"},
    {SEC_THREAD_LOCAL, "THREAD_LOCAL"},
    {SEC_GROUP, "GROUP"},
};

// A row is taken when its bit is set in `flags`, and bits without a row are passed over silently.
// With HAS_RELOC and HAS_SYMS set, the file table gives "HAS_RELOC" and "HAS_SYMS", in that order.
// The result holds the table's own pointers, not copies.
std::vector<const char *> names_of_flags(flagword flags, std::span<const flag_name> table) {
  std::vector<const char *> names;
  for (const auto &[flag, name] : table) {
    if (flags & flag) names.push_back(name);
  }
  return names;
}

// Compares the whole masked field rather than single bits. The default case also catches flags of
// sections that are not link-once at all, so the caller must test SEC_LINK_ONCE first.
const char *link_once_name(flagword flags) {
  switch (flags & SEC_LINK_DUPLICATES) {
  case SEC_LINK_DUPLICATES_ONE_ONLY: return "LINK_ONCE_ONE_ONLY";
  case SEC_LINK_DUPLICATES_SAME_SIZE: return "LINK_ONCE_SAME_SIZE";
  case SEC_LINK_DUPLICATES_SAME_CONTENTS: return "LINK_ONCE_SAME_CONTENTS";
  default: return "LINK_ONCE_DISCARD";
  }
}

void dump_section_header(const dump_object &object, const quv_section *section) {
  output_buffer &out = object.out;
  out.printf("%3d %-13s %08lx  ", section->index, section->name, section->size);
  object.print_vma(section->vma);
  out.put("  ");
  object.print_vma(section->lma);
  out.printf("  %08lx  2**%u", section->filepos, section->alignment_power);
  // Sixteen blanks here and the two put before the names make 18, which is the width of the index
  // and name columns (3 + 1 + 13 + 1). The flags therefore start under the size.
  if (!object.settings.wide_output) out.put("\n                ");

  std::vector<const char *> names = names_of_flags(section->flags, section_flag_names);
  if (section->flags & SEC_LINK_ONCE) names.push_back(link_once_name(section->flags));
  out.put("  ").put(join(names, ", "));
  if (const coff_comdat_info *comdat = quv_coff_get_comdat_section(object.file, section))
    out.printf(" (COMDAT %s %ld)", comdat->name, comdat->symbol);
  out.put('\n');
}

// Lends the symbol its demangled name while the library prints it, since the library takes the
// name from the symbol itself.
void print_symbol(const dump_object &object, quv_symbol *symbol) {
  // Puts the symbol's own name back on return. Without this the symbol, which belongs to the
  // file's table, would be left pointing into `demangled`, which is destroyed here.
  const scoped_restore name(symbol->name);
  // Declared outside the `if` because the symbol's name points into this string until the printing
  // is over.
  std::optional<std::string> demangled;
  if (object.settings.do_demangle && symbol->name != nullptr) {
    demangled = demangle_for_display(symbol->the_quv, symbol->name);
  }
  if (demangled) symbol->name = demangled->c_str();
  quv_print_symbol(symbol->the_quv, stdout, symbol, quv_print_symbol_all);
  std::putchar('\n');
}

}  // namespace

void dump_file_header(const dump_object &object) {
  const quv *file = object.file;
  object.out.printf(_("architecture: %s, "),
                    quv_printable_arch_mach(quv_get_arch(file), quv_get_mach(file)));
  // The number shows the whole flag word, including bits for which the list of names has no row.
  object.out.printf(_("flags 0x%08x:\n"), file->flags);
  object.out.put(join(names_of_flags(file->flags, file_flag_names), ", "));
  object.out.put(_("\nstart address 0x"));
  object.print_vma(file->start_address);
  object.out.put('\n');
}

void dump_section_headers(const dump_object &object) {
  output_buffer &out = object.out;
  out.put(_("Sections:\n"));
  // The two headings differ in the room for VMA and LMA: 8 digits and two blanks for 32-bit files,
  // 16 digits and two blanks for the others. They have to agree with what `print_vma` writes in
  // each row.
  if (quv_get_arch_size(object.file) == 32) {
    out.put(_("Idx Name          Size      VMA       LMA       File off  Algn"));
  } else {
    out.put(_("Idx Name          Size      VMA               LMA               File off  Algn"));
  }
  if (object.settings.wide_output) out.put(_("  Flags"));
  if (object.file->flags & HAS_LOAD_PAGE) out.put(_("  Pg"));
  out.put('\n');
  for (const quv_section *section : quv_sections(object.file)) {
    if (!(section->flags & SEC_LINKER_CREATED) && object.process_section_p(section)) {
      dump_section_header(object, section);
    }
  }
}

// From here on the output goes through stdio and not through `object.out`. Text still waiting in
// that buffer must go out first, or it would appear after the table.
void dump_symbols(const dump_object &object, bool dynamic) {
  // The library prints the symbols, straight to the stream.
  object.out.flush();
  std::puts(dynamic ? "DYNAMIC SYMBOL TABLE:" : "SYMBOL TABLE:");
  const quv_symbol_table symbols = dynamic ? object.dynsyms : object.syms;
  if (symbols.empty()) std::fputs(_("no symbols\n"), stdout);
  // Counts by index because the messages for unusable entries name the symbol's position in the
  // table. An entry that is filtered out still uses up its number.
  for (long number = 0; number < std::ssize(symbols); ++number) {
    quv_symbol *symbol = symbols[number];
    // The order of these tests matters: the entry must be known to exist before its `the_quv` is
    // read, and both must be there before the section and special-symbol tests use them.
    if (symbol == nullptr) {
      std::printf(_("no information for symbol number %ld\n"), number);
    } else if (symbol->the_quv == nullptr) {
      std::printf(_("could not determine the type of symbol number %ld\n"), number);
    } else if (object.process_section_p(symbol->section) &&
               (object.settings.dump_special_syms ||
                !quv_is_target_special_symbol(symbol->the_quv, symbol))) {
      print_symbol(object, symbol);
    }
  }
  std::fputs("\n\n", stdout);
}
