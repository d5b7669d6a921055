// The symbol-file reader of files of the ECOFF flavour, and the dynamic symbols of Alpha ones.
#pragma once

struct objfile;
struct quv;
struct quv_section;

/// The Alpha sections that name dynamic symbols, found by exact name.
struct alpha_dynamic_sections {
  quv_section *dynsym = nullptr;
  quv_section *dynstr = nullptr;
  quv_section *dynamic = nullptr;
  quv_section *got = nullptr;
};

void alphacoff_locate_sections(quv *file, quv_section *section, alpha_dynamic_sections &found);

/// Records minimal symbols for the dynamic symbols into the collection the caller has open:
/// undefined global functions always, defined symbols only when the file has no symbol table.
/// Does nothing when a section or either GOT tag is missing.
void read_alphacoff_dynamic_symtab(objfile *file);
