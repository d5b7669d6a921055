#include "dorp/directives/table.h"

#include "dorp/config/elf_format.h"
#include "dorp/debug/cfi.h"
#include "dorp/debug/stabs.h"
#include "dorp/directives/conditional.h"
#include "dorp/directives/control.h"
#include "dorp/directives/data.h"
#include "dorp/directives/layout.h"
#include "dorp/directives/macros.h"
#include "dorp/directives/symbols.h"
#include "dorp/emit/listing.h"
#include "dorp/hash_table.h"
#include "dorp/input/cursor.h"
#include "dorp/target.h"

namespace {

constexpr int comparison(as_operator op) { return static_cast<int>(op); }

constexpr pseudo_op generic_directives[] = {
    {"abort", s_abort, 0},
    {"align", s_align_ptwo, 0},
    {"altmacro", s_altmacro, 1},
    {"ascii", stringer, 8},
    {"asciz", stringer, 8 | STRING_TERMINATED},
    {"balign", s_align_bytes, 0},
    {"balignw", s_align_bytes, -2},
    {"balignl", s_align_bytes, -4},
    {"byte", cons, 1},
    {"comm", s_comm, 0},
    {"common", s_mri_common, 0},
    {"common.s", s_mri_common, 1},
    {"data", s_data, 0},
    {"dc", cons, 2},
    {"dc.a", cons, 0},
    {"dc.b", cons, 1},
    {"dc.d", float_cons, 'd'},
    {"dc.l", cons, 4},
    {"dc.s", float_cons, 'f'},
    {"dc.w", cons, 2},
    {"dc.x", float_cons, 'x'},
    {"dcb", s_space, 2},
    {"dcb.b", s_space, 1},
    {"dcb.d", s_float_space, 'd'},
    {"dcb.l", s_space, 4},
    {"dcb.s", s_float_space, 'f'},
    {"dcb.w", s_space, 2},
    {"dcb.x", s_float_space, 'x'},
    {"ds", s_space, 2},
    {"ds.b", s_space, 1},
    {"ds.d", s_space, 8},
    {"ds.l", s_space, 4},
    {"ds.p", s_space, 12},
    {"ds.s", s_space, 4},
    {"ds.w", s_space, 2},
    {"ds.x", s_space, 12},
    {"debug", s_ignore, 0},
    {"double", float_cons, 'd'},
    {"eject", listing_eject, 0},
    {"else", s_else, 0},
    {"elsec", s_else, 0},
    {"elseif", s_elseif, comparison(as_operator::ne)},
    {"end", s_end, 0},
    {"endc", s_endif, 0},
    {"endfunc", s_func, 1},
    {"endif", s_endif, 0},
    {"endm", s_bad_end, 0},
    {"endr", s_bad_end, 1},
    {"equ", s_set, ASSIGN_VOLATILE},
    {"equiv", s_set, ASSIGN_ONCE},
    {"eqv", s_set, ASSIGN_FORWARD},
    {"err", s_err, 0},
    {"error", s_errwarn, 1},
    {"exitm", s_mexit, 0},
    {"extern", s_ignore, 0},
    {"appfile", s_app_file, 1},
    {"appline", s_app_line, 1},
    {"fail", s_fail, 0},
    {"file", s_app_file, 0},
    {"fill", s_fill, 0},
    {"float", float_cons, 'f'},
    {"format", s_ignore, 0},
    {"func", s_func, 0},
    {"global", s_globl, 0},
    {"globl", s_globl, 0},
    {"gnu_attribute", s_gnu_attribute, 0},
    {"hword", cons, 2},
    {"if", s_if, comparison(as_operator::ne)},
    {"ifb", s_ifb, 1},
    {"ifc", s_ifc, 0},
    {"ifdef", s_ifdef, 0},
    {"ifeq", s_if, comparison(as_operator::eq)},
    {"ifeqs", s_ifeqs, 0},
    {"ifge", s_if, comparison(as_operator::ge)},
    {"ifgt", s_if, comparison(as_operator::gt)},
    {"ifle", s_if, comparison(as_operator::le)},
    {"iflt", s_if, comparison(as_operator::lt)},
    {"ifnb", s_ifb, 0},
    {"ifnc", s_ifc, 1},
    {"ifndef", s_ifdef, 1},
    {"ifne", s_if, comparison(as_operator::ne)},
    {"ifnes", s_ifeqs, 1},
    {"ifnotdef", s_ifdef, 1},
    {"incbin", s_incbin, 0},
    {"include", s_include, 0},
    {"int", cons, 4},
    {"irp", s_irp, 0},
    {"irep", s_irp, 0},
    {"irpc", s_irp, 1},
    {"irepc", s_irp, 1},
    {"lcomm", s_lcomm, 0},
    {"lflags", s_ignore, 0},
    {"linefile", s_app_line, 0},
    {"linkonce", s_linkonce, 0},
    {"list", listing_list, LISTING_ON},
    {"llen", listing_psize, 1},
    {"long", cons, 4},
    {"lsym", s_lsym, 0},
    {"macro", s_macro, 0},
    {"mexit", s_mexit, 0},
    {"mri", s_mri, 0},
    {".mri", s_mri, 0},
    {"name", s_ignore, 0},
    {"noaltmacro", s_altmacro, 0},
    {"noformat", s_ignore, 0},
    {"nolist", listing_list, LISTING_OFF},
    {"nopage", listing_nopage, 0},
    {"octa", cons, 16},
    {"offset", s_struct, 0},
    {"org", s_org, 0},
    {"p2align", s_align_ptwo, 0},
    {"p2alignw", s_align_ptwo, -2},
    {"p2alignl", s_align_ptwo, -4},
    {"page", listing_eject, 0},
    {"plen", listing_psize, 0},
    {"print", s_print, 0},
    {"psize", listing_psize, 0},
    {"purgem", s_purgem, 0},
    {"quad", cons, 8},
    {"reloc", s_reloc, 0},
    {"rep", s_rept, 0},
    {"rept", s_rept, 0},
    {"rva", s_rva, 4},
    {"sbttl", listing_title, 1},
    {"set", s_set, ASSIGN_VOLATILE},
    {"short", cons, 2},
    {"single", float_cons, 'f'},
    {"space", s_space, 0},
    {"skip", s_space, 0},
    {"sleb128", s_leb128, 1},
    {"spc", s_ignore, 0},
    {"stabd", s_stab, 'd'},
    {"stabn", s_stab, 'n'},
    {"stabs", s_stab, 's'},
    {"string", stringer, 8 | STRING_TERMINATED},
    {"string8", stringer, 8 | STRING_TERMINATED},
    {"string16", stringer, 16 | STRING_TERMINATED},
    {"string32", stringer, 32 | STRING_TERMINATED},
    {"string64", stringer, 64 | STRING_TERMINATED},
    {"struct", s_struct, 0},
    {"text", s_text, 0},
    {"this_YRC_requires_the_KRO_assembler", s_ignore, 0},
    {"this_yrc_requires_the_kro_assembler", s_ignore, 0},
    {"title", listing_title, 0},
    {"ttl", listing_title, 0},
    {"uleb128", s_leb128, 0},
    {"xcom", s_comm, 0},
    {"xdef", s_globl, 0},
    {"xref", s_ignore, 0},
    {"xstabs", s_xstab, 's'},
    {"warning", s_errwarn, 0},
    {"weakref", s_weakref, 0},
    {"word", cons, 2},
    {"zero", s_space, 0},
};

as_hash_table<const pseudo_op> directives;

/// Only the target's own tables must not repeat a name.
bool may_be_shadowed = false;

}  // namespace

void pop_insert(std::span<const pseudo_op> table) {
  for (const pseudo_op &row : table) {
    if (!directives.insert(row.name, &row) && !may_be_shadowed) {
      as_fatal(_("error constructing %s pseudo-op table: %s"), "md", "exists");
    }
  }
}

void build_directive_table() {
  mips_pop_insert();
  may_be_shadowed = true;
  elf_pop_insert();
  pop_insert(generic_directives);
  cfi_pop_insert();
}

const pseudo_op *find_directive(std::string_view name) { return directives.find(name); }

void s_ignore(int) { ignore_rest_of_line(); }
