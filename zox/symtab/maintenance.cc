// Looking inside the symbol tables: listing, checking and dumping them, and their statistics.

#include <sys/stat.h>

#include <cstring>

#include "pallum/scope.h"
#include "quv/core/quv.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/base/paths.h"
#include "zox/base/scanning.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/progspace.h"
#include "zox/symtab/bcache.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/name_pattern.h"
#include "zox/symtab/objfiles.h"
#include "zox/value/types/type.h"

namespace {

// Implements the maintenance commands that list, check, dump and count symbol tables, and
// registers them under their command lists. The handlers walk from object files down their linked
// chains of full and partial symtabs, and several first loop over the program spaces. Listings and
// statistics go to the filtered standard output, while the symbol dumps write to a file opened by
// open_dump_file, whose name is the first word of the argument. The consistency check is the one
// command here that asks for full symtabs through psymtab_to_symtab, so it can cause tables to be
// read in. The others report the tables as they find them.
const char *or_null(const char *text) { return text ? text : "(null)"; }

/// Opens the listing of an object file's tables before the first of them that is listed.
void open_objfile_group(objfile *file, bool &opened) {
  if (opened) return;
  printf_filtered("{ objfile %s ", file->name.c_str());
  wrap_here("  ");
  printf_filtered("((struct objfile *) %s)\n", host_address_to_string(file));
  opened = true;
}

// Prints both bounds with the same address formatter; the caller picks the separator, " -- " in
// the psymtab listing and " - " in the check's messages.
void print_range(zoxarch *arch, CORE_ADDR low, CORE_ADDR high, const char *separator) {
  fputs_filtered(paddress(arch, low), zox_stdout);
  printf_filtered("%s", separator);
  fputs_filtered(paddress(arch, high), zox_stdout);
}

void maintenance_info_symtabs(std::string_view regexp, bool) {
  // An empty argument becomes a pattern without an expression, not a pattern of an empty
  // expression.
  name_pattern pattern(regexp.empty() ? std::nullopt : std::optional(regexp));
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    for (objfile *file : all_objfiles(pspace)) {
      // Set by open_objfile_group at the first symtab that matches, so an object file with no
      // match prints neither its heading nor the closing brace.
      bool printed_header = false;
      for (symtab *s = file->symtabs; s; s = s->next) {
        poll_quit();
        if (!pattern.matches(s->filename)) continue;
        open_objfile_group(file, printed_header);
        printf_filtered("\t{ symtab %s ", s->filename);
        wrap_here("    ");
        printf_filtered("((struct symtab *) %s)\n", host_address_to_string(s));
        printf_filtered("\t  dirname %s\n", or_null(s->dirname));
        printf_filtered("\t  fullname %s\n", or_null(s->fullname));
        printf_filtered("\t  blockvector ((struct blockvector *) %s)%s\n",
                        host_address_to_string(s->blockvector), s->primary ? " (primary)" : "");
        printf_filtered("\t  linetable ((struct linetable *) %s)\n",
                        host_address_to_string(s->linetable));
        printf_filtered("\t  debugformat %s\n", s->debugformat);
        printf_filtered("\t}\n");
      }
      if (printed_header) printf_filtered("}\n");
    }
  }
}

// Prints a slice as an expression a debugger can evaluate, the address of the first element
// followed by "@" and the count. A slice of 12 symbols at offset 30 gives the address of list
// element 30 and "@ 12". The empty case returns first, so the list is not indexed at an offset
// that may have no element.
void print_psymbol_slice(const char *what, std::span<partial_symbol *const> slice,
                         const psymbol_allocation_list &list, int offset) {
  printf_filtered("    %s ", what);
  if (slice.empty()) {
    printf_filtered("(none)\n");
    return;
  }
  printf_filtered("(* (struct partial_symbol **) %s @ %d)\n",
                  host_address_to_string(&list.list[offset]), static_cast<int>(slice.size()));
}

void maintenance_info_psymtabs(std::string_view regexp, bool) {
  name_pattern pattern(regexp.empty() ? std::nullopt : std::optional(regexp));
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    for (objfile *file : all_objfiles(pspace)) {
      bool printed_header = false;
      zoxarch *arch = get_objfile_arch(file);
      // Walks the partial tables whether or not they have been read in, and reads none in itself;
      // "readin" shows which state each is in.
      for (partial_symtab *p = file->psymtabs; p; p = p->next) {
        poll_quit();
        if (!pattern.matches(p->filename)) continue;
        open_objfile_group(file, printed_header);
        printf_filtered("  { psymtab %s ", p->filename);
        wrap_here("    ");
        printf_filtered("((struct partial_symtab *) %s)\n", host_address_to_string(p));
        printf_filtered("    readin %s\n", p->readin ? "yes" : "no");
        printf_filtered("    fullname %s\n", or_null(p->fullname));
        printf_filtered("    text addresses ");
        print_range(arch, p->textlow, p->texthigh, " -- ");
        printf_filtered("\n");
        print_psymbol_slice("globals", p->global_symbols(), file->global_psymbols,
                            p->globals_offset);
        print_psymbol_slice("statics", p->static_symbols(), file->static_psymbols,
                            p->statics_offset);
        printf_filtered("    dependencies ");
        if (p->number_of_dependencies) {
          printf_filtered("{\n");
          for (int i = 0; i < p->number_of_dependencies; ++i) {
            partial_symtab *dep = p->dependencies[i];
            printf_filtered("      psymtab %s ((struct partial_symtab *) %s)\n", dep->filename,
                            host_address_to_string(dep));
          }
          printf_filtered("    }\n");
        } else {
          printf_filtered("(none)\n");
        }
        printf_filtered("  }\n");
      }
      if (printed_header) printf_filtered("}\n");
    }
  }
}

void maintenance_check_symtabs(std::string_view, bool) {
  for (objfile *file : all_objfiles()) {
    zoxarch *arch = get_objfile_arch(file);
    for (partial_symtab *p = file->psymtabs; p; p = p->next) {
      poll_quit();
      // Gets the full symtab that belongs to the partial one. Without one there is nothing to
      // compare with, and the partial table is passed over in silence.
      symtab *s = psymtab_to_symtab(p);
      if (!s) continue;
      const blockvector *bv = s->blockvector;
      // Statics are looked up in the static block and globals in the global block, so a symbol
      // that ended up in the other block is reported too. The test runs one way: symbols found
      // just in the full symtab are not mentioned.
      for (bool global : {false, true}) {
        const block *b = global ? bv->global_block() : bv->static_block();
        for (partial_symbol *psym : global ? p->global_symbols() : p->static_symbols()) {
          if (lookup_block_symbol(b, symbol_search_name(psym->ginfo), psym->ginfo.name,
                                  psym->domain))
            continue;
          printf_filtered(global ? "Global symbol `" : "Static symbol `");
          puts_filtered(psym->ginfo.name);
          printf_filtered("' only found in ");
          puts_filtered(p->filename);
          printf_filtered(" psymtab\n");
        }
      }
      const block *global = bv->global_block();
      // A reversed range is reported by itself, since comparing it with the block's range would
      // tell nothing. Otherwise the partial range must fit inside the global block: 0x1000 to
      // 0x2000 against a block of 0x1000 to 0x1f00 is reported, because 0x2000 is past the end. A
      // high bound of 0 skips this comparison.
      if (p->texthigh < p->textlow) {
        printf_filtered("Psymtab ");
        puts_filtered(p->filename);
        printf_filtered(" covers bad range ");
        print_range(arch, p->textlow, p->texthigh, " - ");
        printf_filtered("\n");
      } else if (p->texthigh != 0 && (p->textlow < global->start || p->texthigh > global->end)) {
        printf_filtered("Psymtab ");
        puts_filtered(p->filename);
        printf_filtered(" covers ");
        print_range(arch, p->textlow, p->texthigh, " - ");
        printf_filtered(" but symtab covers only ");
        print_range(arch, global->start, global->end, " - ");
        printf_filtered("\n");
      }
    }
  }
}

// The letter's place in the string is the numeric value of the type, so the order has to follow
// the enumeration. The string has nine letters and a nul, hence the "- 1": value 8 gives 'b', and
// 9 gives '?' instead of the nul.
char msymbol_type_letter(minimal_symbol_type type) {
  static const char letters[] = "uTDBAStdb";
  return type < sizeof letters - 1 ? letters[type] : '?';
}

/// Opens the dump file that the first word names ("/dev/tty" when there is none).
std::unique_ptr<ui_file> open_dump_file(const std::vector<std::string> &words) {
  std::string name = words.empty() ? "/dev/tty" : tilde_expanded(words[0]);
  std::unique_ptr<ui_file> stream = zox_fopen(name, "w");
  // The failure is reported here, so callers use the stream without testing it for null.
  if (!stream) perror_with_name(name);
  return stream;
}

void maintenance_print_msymbols(std::string_view args, bool) {
  dont_repeat();
  if (args.empty())
    error(_("print-msymbols takes an output file name and optional symbol file name"));
  std::vector<std::string> words = zox_buildargv(args);
  // Holds the file number of the requested object file, or nothing when every object file is to be
  // dumped. It is resolved before the output is opened, so a wrong second name fails without
  // emptying an existing output file.
  std::optional<ino_t> inode;
  if (words.size() > 1) {
    std::string full = xfullpath(words[1]);
    struct stat status;
    if (stat(full.c_str(), &status) != 0) perror_with_name(full);
    inode = status.st_ino;
  }
  std::unique_ptr<ui_file> out = open_dump_file(words);
  immediate_quit_scope quit_at_once;
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    for (objfile *file : all_objfiles(pspace)) {
      if (inode) {
        struct stat status;
        // Compares file numbers and not names, so a relative path or a link still finds its object
        // file. An object file that can no longer be examined on disk is left out when a filter is
        // given.
        if (stat(file->name.c_str(), &status) != 0 || status.st_ino != *inode) continue;
      }
      fprintf_filtered(out.get(), "\nObject file %s:\n\n", file->name.c_str());
      // Leaves before the loop below, which reads the first entry without looking at the count.
      if (file->minimal_symbol_count <= 0) {
        fprintf_filtered(out.get(), "No minimal symbols found.\n");
        continue;
      }
      int index = 0;
      // The array ends at an entry with a null name, and the stored count does not bound the loop.
      // That makes the index an independent count, which is compared with the stored one
      // afterwards.
      for (minimal_symbol *m = file->msymbols; m->ginfo.name; ++m, ++index) {
        fprintf_filtered(out.get(), "[%2d] %c ", index, msymbol_type_letter(m->type));
        fputs_filtered(paddress(get_objfile_arch(file), m->ginfo.value.address), out.get());
        fprintf_filtered(out.get(), " %s", m->ginfo.name);
        if (m->ginfo.obj_section)
          fprintf_filtered(out.get(), " section %s", obj_section_name(m->ginfo.obj_section));
        if (const char *demangled = symbol_demangled_name(m->ginfo))
          fprintf_filtered(out.get(), "  %s", demangled);
        if (m->filename) fprintf_filtered(out.get(), "  %s", m->filename);
        fputs_filtered("\n", out.get());
      }
      // With 120 recorded and 118 entries before the end mark, the warning reads "120 != 118". It
      // does not stop the dump, and the next object file follows.
      if (file->minimal_symbol_count != index)
        warning(_("internal error:  minimal symbol count %d != %d"), file->minimal_symbol_count,
                index);
      fprintf_filtered(out.get(), "\n");
    }
  }
}

// Prints nothing for a symbol without a section, so callers can add it after an address
// unconditionally.
void print_symbol_section(ui_file *out, const symbol *sym) {
  if (sym->ginfo.obj_section)
    fprintf_filtered(out, " section %s", obj_section_name(sym->ginfo.obj_section));
}

/// Prints a type through the current language, as a declaration of `name`.
void print_type_of(type *t, std::string_view name, ui_file *out, int show, int depth) {
  if (current_language->print_type)
    current_language->print_type(t, name, out, show, depth);
  else
    fputs_filtered(name, out);
}

// Writes one symbol, choosing first by domain and then by storage class. Labels and struct tags
// return early, as they have a form of their own; the rest print a declaration followed by where
// the value lives. The depth is an indentation in columns, not a nesting level, and is also handed
// on to the type printer.
void print_symbol(zoxarch *arch, symbol *sym, int depth, ui_file *out) {
  fputs_filtered(n_spaces(depth), out);
  if (sym->domain == LABEL_DOMAIN) {
    fprintf_filtered(out, "label %s at ", symbol_print_name(sym));
    fputs_filtered(paddress(arch, sym->ginfo.value.address), out);
    print_symbol_section(out, sym);
    fputs_filtered("\n", out);
    return;
  }
  if (sym->domain == STRUCT_DOMAIN) {
    // A type with a tag is left to the type printer, which gets an empty name. An untagged one is
    // introduced by the symbol's own name, as in "struct foo = ". Without a type just the
    // semicolon is printed.
    if (sym->type && sym->type->tagname()) {
      print_type_of(sym->type, "", out, 1, depth);
    } else if (sym->type) {
      // Whatever is neither an enum nor a struct is called a union here.
      const char *kind = sym->type->code() == TYPE_CODE_ENUM     ? "enum"
                         : sym->type->code() == TYPE_CODE_STRUCT ? "struct"
                                                                 : "union";
      fprintf_filtered(out, "%s %s = ", kind, sym->ginfo.name);
      print_type_of(sym->type, "", out, 1, depth);
    }
    fputs_filtered(";\n", out);
    return;
  }
  if (sym->aclass == LOC_TYPEDEF) fputs_filtered("typedef ", out);
  if (sym->type) {
    // An enum is passed a show level of 0 and other types 1, whereas the tag branch above passes 1
    // for enums too.
    print_type_of(sym->type, symbol_print_name(sym), out,
                  sym->type->code() == TYPE_CODE_ENUM ? 0 : 1, depth);
    fputs_filtered("; ", out);
  } else {
    fprintf_filtered(out, "%s ", symbol_print_name(sym));
  }
  // Read once for the classes that hold a plain number, such as a constant, a register number or
  // an offset. Classes that hold an address, bytes or a block go to their own member of the value
  // instead.
  LONGEST v = sym->ginfo.value.ivalue;
  switch (sym->aclass) {
  case LOC_CONST:
    // Shows the value in decimal and in hexadecimal, so 255 prints as "const 255 (0xff)". The
    // casts are there because the format expects a long.
    fprintf_filtered(out, "const %ld (0x%lx)", static_cast<long>(v), static_cast<long>(v));
    break;
  case LOC_CONST_BYTES: {
    // The number of bytes is known just from the type, taken after check_typedef. A symbol without
    // a type prints "const 0 hex bytes:" and its bytes are not touched.
    unsigned length = sym->type ? check_typedef(sym->type)->length : 0;
    fprintf_filtered(out, "const %u hex bytes:", length);
    for (unsigned i = 0; i < length; ++i) fprintf_filtered(out, " %02x", sym->ginfo.value.bytes[i]);
    break;
  }
  case LOC_STATIC:
    fputs_filtered("static at ", out);
    fputs_filtered(paddress(arch, sym->ginfo.value.address), out);
    print_symbol_section(out, sym);
    break;
  case LOC_REGISTER:
    fprintf_filtered(out, sym->is_argument ? "parameter register %ld" : "register %ld",
                     static_cast<long>(v));
    break;
  case LOC_ARG: fprintf_filtered(out, "arg at offset 0x%lx", static_cast<long>(v)); break;
  case LOC_REF_ARG: fprintf_filtered(out, "reference arg at 0x%lx", static_cast<long>(v)); break;
  case LOC_REGPARM_ADDR:
    fprintf_filtered(out, "address parameter register %ld", static_cast<long>(v));
    break;
  case LOC_LOCAL: fprintf_filtered(out, "local at offset 0x%lx", static_cast<long>(v)); break;
  // The "typedef" word and the type have already been printed above, so there is no location to
  // add.
  case LOC_TYPEDEF: break;
  case LOC_LABEL:
    fputs_filtered("label at ", out);
    fputs_filtered(paddress(arch, sym->ginfo.value.address), out);
    print_symbol_section(out, sym);
    break;
  case LOC_BLOCK: {
    const block *b = sym->ginfo.value.block;
    fputs_filtered("block object ", out);
    zox_print_host_address(b, out);
    fputs_filtered(", ", out);
    fputs_filtered(paddress(arch, b->start), out);
    fputs_filtered("..", out);
    fputs_filtered(paddress(arch, b->end), out);
    print_symbol_section(out, sym);
    break;
  }
  case LOC_UNRESOLVED: fputs_filtered("unresolved", out); break;
  case LOC_OPTIMIZED_OUT: fputs_filtered("optimized out", out); break;
  case LOC_COMPUTED: fputs_filtered("computed at runtime", out); break;
  // A class with no case above still gets its line, with the number in hexadecimal, and the dump
  // goes on.
  default: fprintf_filtered(out, "botched symbol class %x", sym->aclass);
  }
  fputs_filtered("\n", out);
}

// Prints one symtab: heading, line table, then blocks with their symbols. Type names come out in
// whatever language is current, so maintenance_print_symbols sets that before calling.
void dump_symtab_1(objfile *file, symtab *s, ui_file *out) {
  zoxarch *arch = get_objfile_arch(file);
  fprintf_filtered(out, "\nSymtab for file %s\n", s->filename);
  if (s->dirname) fprintf_filtered(out, "Compilation directory is %s\n", s->dirname);
  fprintf_filtered(out, "Read from object file %s (", file->name.c_str());
  zox_print_host_address(file, out);
  fputs_filtered(")\n", out);
  fprintf_filtered(out, "Language: %s\n", language_str(s->language));
  if (s->linetable) {
    fputs_filtered("\nLine table:\n\n", out);
    for (const linetable_entry &item : s->linetable->items) {
      fprintf_filtered(out, " line %d at ", item.line);
      fputs_filtered(paddress(arch, item.pc), out);
      fputs_filtered("\n", out);
    }
  }
  // A symtab not marked primary shares its blockvector with another, so stopping here prints the
  // blocks once and not again for each source file that uses them.
  if (!s->primary) {
    fputs_filtered("\nBlockvector same as previous symtab\n\n", out);
    return;
  }
  fputs_filtered("\nBlockvector:\n\n", out);
  for (int i = 0; i < s->blockvector->nblocks(); ++i) {
    block *b = s->blockvector->blocks[i];
    int depth = 0;
    // Nesting is counted by climbing the superblocks. A block with two above it has depth 2, so
    // its line is indented by 4 columns and its symbols by 5.
    for (const block *up = b->superblock; up; up = up->superblock) ++depth;
    fputs_filtered(n_spaces(2 * depth), out);
    fprintf_filtered(out, "block #%03d, object at ", i);
    zox_print_host_address(b, out);
    if (b->superblock) {
      fputs_filtered(" under ", out);
      zox_print_host_address(b->superblock, out);
    }
    fprintf_filtered(out, ", %d syms/buckets in ", dict_size(b->dict));
    fputs_filtered(paddress(arch, b->start), out);
    fputs_filtered("..", out);
    fputs_filtered(paddress(arch, b->end), out);
    if (b->function) {
      fprintf_filtered(out, ", function %s", b->function->ginfo.name);
      // Printed after the plain name, and just when the function has a demangled form.
      if (const char *demangled = symbol_demangled_name(b->function->ginfo))
        fprintf_filtered(out, ", %s", demangled);
    }
    fputs_filtered("\n", out);
    // A symbol that cannot be printed does not stop the dump.
    for (symbol *sym : block_symbols(b->dict))
      catch_errors([&] { print_symbol(arch, sym, 2 * depth + 1, out); }, "Error printing symbol:\n",
                   CATCH_MASK_ERROR);
  }
  fputs_filtered("\n", out);
}

void maintenance_print_symbols(std::string_view args, bool) {
  dont_repeat();
  if (args.empty())
    error(_("Arguments missing: an output file name and an optional symbol file name"));
  std::vector<std::string> words = zox_buildargv(args);
  std::unique_ptr<ui_file> out = open_dump_file(words);
  immediate_quit_scope quit_at_once;
  for (objfile *file : all_objfiles()) {
    for (symtab *s = file->symtabs; s; s = s->next) {
      // The optional second word must equal the symtab's file name exactly; there is no pattern
      // matching or path expansion as there is for the output file. Without it, each symtab is
      // dumped.
      if (words.size() > 1 && words[1] != s->filename) continue;
      // Declared inside the loop so that the switch ends with each symtab and cannot carry over to
      // the next. For an unknown or automatic language it stays empty, and the language already in
      // use applies.
      std::optional<scoped_language> language;
      if (s->language != language_unknown && s->language != language_auto)
        language.emplace(s->language);
      dump_symtab_1(file, s, out.get());
    }
  }
}

// The class is used directly as an index, so the texts must stay in the order of the enumeration,
// and a new class needs its text in the same place. There are 15 texts: 14 gives "computed at
// runtime", and 15 or above gives the invalid text.
const char *psymbol_class_text(address_class aclass) {
  static const char *const texts[] = {"undefined",
                                      "constant int",
                                      "static",
                                      "register",
                                      "pass by value",
                                      "pass by reference",
                                      "register address parameter",
                                      "stack parameter",
                                      "type",
                                      "label",
                                      "function",
                                      "constant bytes",
                                      "unresolved",
                                      "optimized out",
                                      "computed at runtime"};
  return aclass < std::size(texts) ? texts[aclass] : "<invalid location>";
}

void print_partial_symbols(zoxarch *arch, std::span<partial_symbol *const> symbols,
                           const char *what, ui_file *out) {
  fprintf_filtered(out, "  %s partial symbols:\n", what);
  for (partial_symbol *p : symbols) {
    fprintf_filtered(out, "    `%s'", p->ginfo.name);
    if (const char *demangled = symbol_demangled_name(p->ginfo))
      fprintf_filtered(out, "  `%s'", demangled);
    fputs_filtered(", ", out);
    switch (p->domain) {
    case UNDEF_DOMAIN: fputs_filtered("undefined domain, ", out); break;
    // Ordinary variables and functions are the usual case and carry no remark; the other domains
    // are named.
    case VAR_DOMAIN: break;
    case STRUCT_DOMAIN: fputs_filtered("struct domain, ", out); break;
    case LABEL_DOMAIN: fputs_filtered("label domain, ", out); break;
    default: fputs_filtered("<invalid domain>, ", out);
    }
    fputs_filtered(psymbol_class_text(p->aclass), out);
    fputs_filtered(", ", out);
    // Printed as an address for every class, including those whose value is not one, so read it
    // together with the class text before it.
    fputs_filtered(paddress(arch, p->ginfo.value.address), out);
    fputs_filtered("\n", out);
  }
}

void maintenance_print_psymbols(std::string_view args, bool) {
  dont_repeat();
  if (args.empty())
    error(_("print-psymbols takes an output file name and optional symbol file name"));
  std::vector<std::string> words = zox_buildargv(args);
  std::unique_ptr<ui_file> out = open_dump_file(words);
  immediate_quit_scope quit_at_once;
  for (objfile *file : all_objfiles()) {
    zoxarch *arch = get_objfile_arch(file);
    for (partial_symtab *p = file->psymtabs; p; p = p->next) {
      if (words.size() > 1 && words[1] != p->filename) continue;
      fprintf_filtered(out.get(), "\nPartial symtab for source file %s ", p->filename);
      fputs_filtered("(object ", out.get());
      zox_print_host_address(p, out.get());
      fputs_filtered(")\n\n", out.get());
      fprintf_unfiltered(out.get(), "  Read from object file %s (", file->name.c_str());
      zox_print_host_address(file, out.get());
      fprintf_unfiltered(out.get(), ")\n");
      // The symtab pointer and the reading function are shown just for a table that has been read
      // in.
      if (p->readin) {
        fputs_filtered("  Full symtab was read (at ", out.get());
        zox_print_host_address(p->symtab, out.get());
        fputs_filtered(" by function at ", out.get());
        // The cast turns the function pointer into an object pointer, the kind
        // zox_print_host_address takes.
        zox_print_host_address(reinterpret_cast<const void *>(p->read_symtab), out.get());
        fputs_filtered(")\n", out.get());
      }
      fputs_filtered("  Relocate symbols by ", out.get());
      // Prints one offset for each section of the object file, separated by commas. A table
      // without an offset array shows 0 for each section, so the number of entries is the same
      // either way.
      for (int i = 0; i < file->num_sections(); ++i) {
        if (i) fputs_filtered(", ", out.get());
        wrap_here("    ");
        fputs_filtered(paddress(arch, p->section_offsets ? p->section_offsets[i] : 0), out.get());
      }
      fputs_filtered("\n", out.get());
      fputs_filtered("  Symbols cover text addresses ", out.get());
      fputs_filtered(paddress(arch, p->textlow), out.get());
      fputs_filtered("-", out.get());
      fputs_filtered(paddress(arch, p->texthigh), out.get());
      fputs_filtered("\n", out.get());
      fprintf_filtered(out.get(), "  Depends on %d other partial symtabs.\n",
                       p->number_of_dependencies);
      for (int i = 0; i < p->number_of_dependencies; ++i) {
        fprintf_filtered(out.get(), "    %d ", i);
        zox_print_host_address(p->dependencies[i], out.get());
        fprintf_filtered(out.get(), " %s\n", p->dependencies[i]->filename);
      }
      // The test keeps the heading from appearing above an empty list.
      if (p->n_global_syms > 0)
        print_partial_symbols(arch, p->global_symbols(), "Global", out.get());
      if (p->n_static_syms > 0)
        print_partial_symbols(arch, p->static_symbols(), "Static", out.get());
      fputs_filtered("\n", out.get());
    }
  }
}

void maintenance_print_objfiles(std::string_view, bool) {
  dont_repeat();
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    for (objfile *file : all_objfiles(pspace)) {
      printf_filtered("\nObject file %s:  ", file->name.c_str());
      printf_filtered("Objfile at %s", host_address_to_string(file));
      printf_filtered(", quv at %s", host_address_to_string(file->oquv));
      printf_filtered(", %d minsyms\n\n", file->minimal_symbol_count);
      if (file->psymtabs) {
        printf_filtered("Psymtabs:\n");
        for (partial_symtab *p = file->psymtabs; p; p = p->next) {
          printf_filtered("%s at %s, ", p->filename, host_address_to_string(p));
          // The table was reached through this object file's chain, yet its back pointer names a
          // different object file. The mark makes that disagreement visible; the symtab loop below
          // does the same.
          if (p->objfile != file) printf_filtered("NOT ON CHAIN!  ");
          wrap_here("  ");
        }
        printf_filtered("\n\n");
      }
      if (file->symtabs) {
        printf_filtered("Symtabs:\n");
        for (symtab *s = file->symtabs; s; s = s->next) {
          printf_filtered("%s at %s, ", s->filename, host_address_to_string(s));
          if (s->objfile != file) printf_filtered("NOT ON CHAIN!  ");
          wrap_here("  ");
        }
        printf_filtered("\n\n");
      }
    }
  }
}

}  // namespace

// Mixes two sources of numbers. The stat_ counters were kept up elsewhere and are printed when
// above zero, while the table counts are worked out here by walking the chains and are printed
// even when zero. Each object file must have its three caches, as they are dereferenced without a
// test.
void print_objfile_statistics() {
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    for (objfile *file : all_objfiles(pspace)) {
      poll_quit();
      printf_filtered(_("Statistics for '%s':\n"), file->name.c_str());
      if (file->stat_stabs > 0)
        printf_filtered(_("  Number of \"stab\" symbols read: %d\n"), file->stat_stabs);
      if (file->stat_minsyms > 0)
        printf_filtered(_("  Number of \"minimal\" symbols read: %d\n"), file->stat_minsyms);
      if (file->stat_psyms > 0)
        printf_filtered(_("  Number of \"partial\" symbols read: %d\n"), file->stat_psyms);
      if (file->stat_syms > 0)
        printf_filtered(_("  Number of \"full\" symbols read: %d\n"), file->stat_syms);
      if (file->stat_types > 0)
        printf_filtered(_("  Number of \"types\" defined: %d\n"), file->stat_types);
      int unread = 0, symtabs = 0, with_lines = 0, with_blocks = 0;
      // Adds 1 for each table not yet read in, so three tables of which one is read give 2.
      for (partial_symtab *p = file->psymtabs; p; p = p->next) unread += !p->readin;
      for (symtab *s = file->symtabs; s; s = s->next) {
        ++symtabs;
        with_lines += s->linetable != nullptr;
        // Counts primary symtabs and not blockvector pointers, so a blockvector shared by several
        // source files counts once.
        with_blocks += s->primary;
      }
      printf_filtered(_("  Number of psym tables (not yet expanded): %d\n"), unread);
      printf_filtered(_("  Number of symbol tables: %d\n"), symtabs);
      printf_filtered(_("  Number of symbol tables with line tables: %d\n"), with_lines);
      printf_filtered(_("  Number of symbol tables with blockvectors: %d\n"), with_blocks);
      if (file->stat_strtab_size > 0)
        printf_filtered(_("  Space used by a.out string tables: %d\n"), file->stat_strtab_size);
      printf_filtered(_("  Total memory used for objfile obstack: %d\n"),
                      static_cast<int>(file->objfile_obstack.memory_used()));
      printf_filtered(_("  Total memory used for psymbol cache: %d\n"),
                      static_cast<int>(bcache_memory_used(*file->psymbol_cache)));
      printf_filtered(_("  Total memory used for macro cache: %d\n"),
                      static_cast<int>(bcache_memory_used(*file->macro_cache)));
      printf_filtered(_("  Total memory used for file name cache: %d\n"),
                      static_cast<int>(bcache_memory_used(*file->filename_cache)));
    }
  }
}

// Gives the detailed figures for the same three caches whose total memory print_objfile_statistics
// reports.
void print_symbol_bcache_statistics() {
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    for (objfile *file : all_objfiles(pspace)) {
      poll_quit();
      printf_filtered(_("Byte cache statistics for '%s':\n"), file->name.c_str());
      print_bcache_statistics(*file->psymbol_cache, "partial symbol cache");
      print_bcache_statistics(*file->macro_cache, "preprocessor macro cache");
      print_bcache_statistics(*file->filename_cache, "file name cache");
    }
  }
}

// Ties each handler to its name and help text. The dumps, the object file listing and the
// statistics go in the "print" list, the two table listings in the "info" list, and the check
// directly in the maintenance list. The handlers are local to this file, so this is how the rest
// of the program reaches them.
void register_symbol_maintenance_commands() {
  add_cmd("msymbols", class_maintenance, maintenance_print_msymbols,
          _("Print dump of current minimal symbol definitions.\nEntries in the minimal symbol "
            "table are dumped to file OUTFILE.\nIf a SOURCE file is specified, dump only that "
            "file's minimal symbols."),
          maintenanceprintlist);
  add_cmd("symbols", class_maintenance, maintenance_print_symbols,
          _("Print dump of current symbol definitions.\nEntries in the full symbol table are "
            "dumped to file OUTFILE.\nIf a SOURCE file is specified, dump only that file's "
            "symbols."),
          maintenanceprintlist);
  add_cmd("psymbols", class_maintenance, maintenance_print_psymbols,
          _("Print dump of current partial symbol definitions.\nEntries in the partial symbol "
            "table are dumped to file OUTFILE.\nIf a SOURCE file is specified, dump only that "
            "file's partial symbols."),
          maintenanceprintlist);
  add_cmd("objfiles", class_maintenance, maintenance_print_objfiles,
          _("Print dump of current object file definitions."), maintenanceprintlist);
  // One command runs both reports, object file totals first and cache details second. The lambda
  // drops the command's arguments, which neither report takes.
  add_cmd(
      "statistics", class_maintenance,
      [](std::string_view, bool) {
        print_objfile_statistics();
        print_symbol_bcache_statistics();
      },
      _("Print statistics about internal zox state."), maintenanceprintlist);
  add_cmd("symtabs", class_maintenance, maintenance_info_symtabs,
          _("List the full symbol tables for all object files.\nThis does not include "
            "information about individual symbols, blocks, or\nlinetables --- just the symbol "
            "table structures themselves.\nWith an argument REGEXP, list the symbol tables whose "
            "names that match that."),
          maintenanceinfolist);
  add_cmd("psymtabs", class_maintenance, maintenance_info_psymtabs,
          _("List the partial symbol tables for all object files.\nThis does not include "
            "information about individual partial symbols,\njust the symbol table structures "
            "themselves."),
          maintenanceinfolist);
  add_cmd("check-symtabs", class_maintenance, maintenance_check_symtabs,
          _("Check consistency of psymtabs and symtabs."), maintenancelist);
}
