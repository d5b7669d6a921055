// Reading partial DIEs, finding them by offset, and naming them.

#include "zox/readers/dwarf/partial_dies.h"

#include <algorithm>

#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/lang/language.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/names.h"
#include "zox/readers/dwarf/per_objfile.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symtab.h"

namespace {

/// The tags whose DIEs can give a partial symbol, or be named by a specification: static
/// members are read because a later definition may name them.
bool worth_reading(dwarf_tag_code tag) {
  // A tag not listed here is skipped with its children, unless the unit is being read with every
  // DIE kept.
  switch (tag) {
  case DW_TAG_class_type:
  case DW_TAG_enumeration_type:
  case DW_TAG_structure_type:
  case DW_TAG_typedef:
  case DW_TAG_union_type:
  case DW_TAG_subrange_type:
  case DW_TAG_base_type:
  case DW_TAG_interface_type:
  case DW_TAG_lexical_block:
  case DW_TAG_member:
  case DW_TAG_enumerator:
  case DW_TAG_subprogram:
  case DW_TAG_variable:
  case DW_TAG_namespace: return true;
  default: return false;
  }
}

bool is_simple_type(dwarf_tag_code tag) {
  return tag == DW_TAG_typedef || tag == DW_TAG_base_type || tag == DW_TAG_subrange_type;
}

// In these languages the enumerators of a top-level enumeration go in the global list, not the
// static one. The same test decides whether a class may be named from its methods.
bool global_types(enum language lang) { return lang == language_cplus || lang == language_java; }

/// Whether the DIE's name is brought to canonical C++ form.
bool name_is_canonicalized(dwarf_tag_code tag) {
  return tag != DW_TAG_compile_unit && tag != DW_TAG_type_unit && tag != DW_TAG_enumeration_type &&
         tag != DW_TAG_enumerator;
}

/// The attributes that a partial DIE takes; the others are stepped over.
bool read_for_partial_die(dwarf_attribute_code name) {
  switch (name) {
  case DW_AT_name:
  case DW_AT_MIPS_linkage_name:
  case DW_AT_low_pc:
  case DW_AT_high_pc:
  case DW_AT_location:
  case DW_AT_external:
  case DW_AT_declaration:
  case DW_AT_type:
  case DW_AT_byte_size:
  case DW_AT_abstract_origin:
  case DW_AT_specification:
  case DW_AT_extension:
  case DW_AT_sibling:
  case DW_AT_calling_convention: return true;
  default: return false;
  }
}

// `in` must stand at the first attribute value, and is left after the last one. `offset` is where
// the DIE itself began, which is the key it is later found by.
void read_partial_die(dwarf2_partial_die &part, const dwarf_abbreviation &abbrev, uint64_t offset,
                      byte_reader &in, dwarf2_unit &unit) {
  // The same record is used again after a DIE that was not kept, so the facts of that DIE must be
  // cleared first.
  part = {};
  part.offset = offset;
  part.tag = abbrev.tag;
  part.has_children = abbrev.has_children;
  bool has_low = false, has_high = false;
  const char *name = nullptr, *linkage_name = nullptr;
  for (const dwarf_attribute_spec &spec : abbrev.attributes) {
    if (!read_for_partial_die(spec.name)) {
      // Values follow one another without a common length field, so an unwanted one must still be
      // stepped over to find the next.
      skip_attribute_value(in, spec.form, unit);
      continue;
    }
    dwarf2_attribute attr = read_attribute(in, spec, unit);
    switch (attr.name) {
    case DW_AT_name: name = attr.string; break;
    case DW_AT_MIPS_linkage_name: linkage_name = attr.string; break;
    case DW_AT_low_pc:
      has_low = true;
      part.lowpc = attr.unsigned_value;
      break;
    case DW_AT_high_pc:
      has_high = true;
      part.highpc = attr.unsigned_value;
      break;
    case DW_AT_location:
      // Only a block holds an expression that can be used directly. A section offset refers to a
      // location list, so `has_locdesc` stays false for it.
      if (attr_form_is_block(&attr)) {
        part.has_locdesc = true;
        part.locdesc = attr.block;
      } else if (attr_form_is_section_offset(attr)) {
        complaint(&symfile_complaints, _("location expression too complex"));
      } else {
        dwarf2_invalid_attrib_class_complaint("DW_AT_location", "partial symbol information");
      }
      break;
    case DW_AT_external: part.is_external = attr.unsigned_value != 0; break;
    case DW_AT_declaration: part.is_declaration = attr.unsigned_value != 0; break;
    case DW_AT_type: part.has_type = true; break;
    case DW_AT_byte_size: part.has_byte_size = true; break;
    case DW_AT_abstract_origin:
    case DW_AT_specification:
    case DW_AT_extension:
      // The three attributes share one slot, since each names a DIE that can supply what this one
      // lacks.
      part.has_specification = true;
      part.spec_offset = dwarf2_get_ref_die_offset(attr);
      break;
    case DW_AT_sibling:
      // This form is relative to the section and not to the unit. `sibling` stays 0, so the
      // children are stepped over one by one instead.
      if (attr.form == DW_FORM_ref_addr) {
        complaint(&symfile_complaints, _("ignoring absolute DW_AT_sibling"));
      } else if (is_ref_attr(attr)) {
        part.sibling = attr.unsigned_value;
      }
      break;
    case DW_AT_calling_convention:
      // DW_CC_program marks the main program of a Fortran source, and its linkage name is
      // preferred over its plain one.
      if (attr.unsigned_value == DW_CC_program && unit.language == language_fortran) {
        const char *so_far = linkage_name ? linkage_name : name;
        if (so_far) set_main_name(so_far);
      }
      break;
    default: break;
    }
  }
  // The mangled name is what C++ lookups need, whichever order the two come in.
  if (linkage_name) {
    part.name = linkage_name;
  } else if (name && name_is_canonicalized(part.tag)) {
    // Partial symbols outlive the unit, so a changed name goes on the pool chosen for names and
    // not directly on the unit's.
    part.name = dwarf2_canonicalize_name(name, unit.language, dwarf2_name_pool(unit));
  } else {
    part.name = name;
  }
  // An empty or reversed range is refused. A range starting at 0 usually belongs to code that the
  // linker dropped, so 0 to 0x40 counts only when the unit has a section at address 0.
  part.has_pc_info =
      has_low && has_high && part.lowpc < part.highpc && (part.lowpc != 0 || unit.section_at_zero);
}

/// Moves past a kept DIE that is not descended into: to its sibling when DW_AT_sibling gives a
/// sound one, else over its children.
void locate_pdi_sibling(const dwarf2_partial_die &part, byte_reader &in, const dwarf2_unit &unit,
                        int depth) {
  // A DIE at 0x80 with its sibling at 0xc0 takes the jump. With a sibling at 0x80 or 0x40 it draws
  // a complaint, and its children are skipped the slow way.
  if (part.sibling) {
    // Jumping back or out of the unit would loop or overrun.
    if (part.sibling > part.offset && unit.holds(part.sibling)) {
      in.seek(part.sibling);
      return;
    }
    complaint(&symfile_complaints,
              _("DW_AT_sibling of the DIE at offset 0x%lx points outside its list"),
              static_cast<unsigned long>(part.offset));
  }
  if (part.has_children) skip_children(in, unit, depth + 1);
}

// Chooses between reading the children next and moving on to the sibling. Class members are of no
// use to the load-time pass in C, so classes are opened only in other languages, and only Ada
// opens subprograms and blocks, where further subprograms can be nested.
bool descends_into(const dwarf2_partial_die &part, bool load_all, enum language lang) {
  if (!part.has_children) return false;
  if (load_all || part.tag == DW_TAG_namespace || part.tag == DW_TAG_enumeration_type) return true;
  if (lang != language_c && is_class_like(part.tag)) return true;
  return lang == language_ada &&
         (part.tag == DW_TAG_subprogram || part.tag == DW_TAG_lexical_block);
}

// Only DIEs in the table can be found by offset; the other kept ones are reached through the tree.
// A lookup that misses is answered by reading the unit again with `load_all` on.
bool enters_table(const dwarf2_partial_die &part, bool load_all) {
  return load_all || part.tag == DW_TAG_subprogram || part.tag == DW_TAG_variable ||
         part.tag == DW_TAG_namespace || part.is_declaration;
}

void add_simple_symbol(const dwarf2_partial_die &part, domain_enum domain, address_class aclass,
                       bool global, const dwarf2_unit &unit, objfile *file) {
  add_psymbol_to_list(part.name, true, domain, aclass,
                      global ? file->global_psymbols : file->static_psymbols, 0, 0, unit.language,
                      file);
}

/// Reads the unit's partial DIEs again, keeping all of them.
void load_all_partial_dies(dwarf2_unit &unit) {
  // Must be set before the call, which reads it. It stays set, so later loads keep the same DIEs
  // and the second reading is not repeated. The null objfile keeps partial symbols from being
  // added twice.
  unit.per_cu->load_all_dies = true;
  load_partial_dies(unit, nullptr);
}

/// Loads the partial DIEs of a unit other than the one being read.
dwarf2_unit &load_partial_comp_unit(dwarf2_per_cu_data &per_cu, dwarf2_per_objfile &state) {
  // `find_partial_die` answers for type units before it gets here, so meeting one is an internal
  // error.
  if (per_cu.from_debug_types) {
    internal_error(__FILE__, __LINE__, "%s", "load_partial_comp_unit: a type unit");
  }
  dwarf2_unit &unit = open_unit_state(per_cu, state);
  // An error while reading leaves by exception, and this then frees the half-read unit. Only a
  // complete load reaches the dismissal and keeps it.
  scope_exit unload([&per_cu] { free_one_comp_unit(per_cu); });
  byte_reader in = unit_reader(unit);
  if (die_info *root = read_unit_die(unit, in); root && root->has_children()) {
    load_partial_dies(unit, nullptr);
  }
  unload.dismiss();
  return unit;
}

[[noreturn]] void not_in_cache(uint64_t offset, const dwarf2_unit &unit) {
  error(_("could not find partial DIE 0x%x in cache [from module %s]\n"),
        static_cast<unsigned>(offset), unit.view.module);
}

void cycle_complaint(const dwarf2_partial_die &part) {
  complaint(&symfile_complaints,
            _("DW_AT_specification or DW_AT_abstract_origin of the DIE at offset 0x%lx "
              "forms a cycle"),
            static_cast<unsigned long>(part.offset));
}

/// Follows a chain of specifications to the DIE that sits in the scope; a cycle stops at the
/// limit.
partial_die_ref placed_die(partial_die_ref at) {
  for (int hops = 0; at.die->has_specification; ++hops) {
    if (hops > max_die_depth) {
      cycle_complaint(*at.die);
      break;
    }
    // The target may lie in another unit, so the next step must search from the unit returned with
    // it.
    at = find_partial_die(at.die->spec_offset, *at.unit);
  }
  return at;
}

void fixup_partial_die_1(dwarf2_partial_die &part, dwarf2_unit &unit, int depth);

// The scope is stored on the parent, not on `part`. For a method of S in N, the recursion first
// gives N the scope "N" and then S the scope "N::S"; the other methods of S find it ready.
const char *parent_scope_1(dwarf2_partial_die &part, dwarf2_unit &unit, int depth) {
  // Scopes nest no deeper than DIEs do, unless specifications lead round in a circle.
  if (depth > max_die_depth) {
    cycle_complaint(part);
    return nullptr;
  }
  partial_die_ref placed = placed_die({&part, &unit});
  dwarf2_partial_die *parent = placed.die->parent;
  if (!parent) return nullptr;
  // The flag is needed because null is a valid result, as for the children of a top-level
  // enumeration.
  if (parent->scope_set) return parent->scope;
  dwarf2_unit &holder = *placed.unit;
  // The parent's name may have to come from its specification, so it is completed before it is
  // joined to the scope.
  fixup_partial_die_1(*parent, holder, depth + 1);
  const char *grandparent_scope = parent_scope_1(*parent, holder, depth + 1);
  const char *scope = grandparent_scope;
  switch (parent->tag) {
  case DW_TAG_namespace:
  case DW_TAG_structure_type:
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_union_type:
    // With no outer scope the parent's name is used without a copy, and it may be null for an
    // unnamed union.
    scope = grandparent_scope
                ? holder.pool.copy_string(typename_concat(
                      grandparent_scope, parent->name ? parent->name : "", holder.language))
                : parent->name;
    break;
  // Enumerators take the scope around their enumeration, as in `die_parent_scope`.
  case DW_TAG_enumeration_type: break;
  default:
    complaint(&symfile_complaints, _("unhandled containing DIE tag %d for DIE at %d"), parent->tag,
              static_cast<int>(part.offset));
    break;
  }
  parent->scope = scope;
  parent->scope_set = true;
  return scope;
}

/// A class without namespace information may take its qualified name from the mangled name of
/// the first of its methods that has one, as its type does: a constructor is often declared
/// without a linkage name ahead of the others.
void name_class_from_method(dwarf2_partial_die &part, dwarf2_unit &unit) {
  // A child's `name` is its linkage name when it has one, as `read_partial_die` prefers that. A
  // name that yields no class just moves the search on.
  for (dwarf2_partial_die *child = part.child; child; child = child->next) {
    if (child->tag != DW_TAG_subprogram || !child->name) continue;
    if (auto class_name =
            language_class_name_from_physname(language_def(unit.language), child->name)) {
      // The name found is a temporary string, so it is copied to the pool. A class called "S" can
      // become "N::S" here.
      part.name = dwarf2_name_pool(unit).copy_string(*class_name);
      return;
    }
  }
}

void fixup_partial_die_1(dwarf2_partial_die &part, dwarf2_unit &unit, int depth) {
  // The state goes from none to running to done. Meeting a running DIE means that its
  // specifications lead back to it, and a finished one returns without work.
  if (part.fixup == partial_fixup::done) return;
  if (part.fixup == partial_fixup::running || depth > max_die_depth) {
    cycle_complaint(part);
    return;
  }
  part.fixup = partial_fixup::running;
  // A DIE with a name of its own is not looked up, and so keeps its own external flag too.
  if (!part.name && part.has_specification) {
    partial_die_ref spec = find_partial_die(part.spec_offset, unit);
    // The target may itself be nameless and point further, so it is completed before its name is
    // taken.
    fixup_partial_die_1(*spec.die, *spec.unit, depth + 1);
    if (spec.die->name) {
      part.name = spec.die->name;
      if (spec.die->is_external) part.is_external = true;
    }
  }
  // Set ahead of the naming below, as only the specification step can lead back into this
  // function.
  part.fixup = partial_fixup::done;
  if (!part.name) {
    if (part.tag == DW_TAG_namespace) {
      part.name = "(anonymous namespace)";
      return;
    }
    if (part.tag == DW_TAG_class_type || part.tag == DW_TAG_structure_type) {
      part.name = "(anonymous class)";
    }
  }
  // A mangled name gives the full scope, so only a class that sits at the outermost level is
  // renamed. A nested one also gets its parent's scope and would be qualified twice.
  if ((part.tag == DW_TAG_class_type || part.tag == DW_TAG_structure_type ||
       part.tag == DW_TAG_union_type) &&
      global_types(unit.language) && !unit.has_namespace_info && part.has_children &&
      !placed_die({&part, &unit}).die->parent) {
    name_class_from_method(part, unit);
  }
}

}  // namespace

// Walks the tree in one loop, with `level` and `parent` in place of recursion. `level` starts at 1
// for the children of the unit DIE, and the null entry that ends their list brings it to 0.
dwarf2_partial_die *load_partial_dies(dwarf2_unit &unit, objfile *building) {
  bool load_all = unit.per_cu && unit.per_cu->load_all_dies;
  byte_reader in = unit_reader(unit);
  in.seek(unit.after_root);
  // A second reading must not mix its entries with the old ones. The earlier records stay on the
  // pool, so pointers to them remain valid.
  unit.partial_dies.clear();
  unit.first_partial = nullptr;
  int level = 1;
  dwarf2_partial_die *parent = nullptr, *last = nullptr, *first = nullptr;
  auto *part = unit.pool.make<dwarf2_partial_die>();
  while (!in.at_end()) {
    uint64_t offset = in.position();
    const dwarf_abbreviation *abbrev = peek_die_abbrev(in, unit);
    if (!abbrev) {
      // A null entry ends a sibling list. The parent becomes the last DIE of its own level, so
      // that the next one read is linked after it.
      if (--level == 0) break;
      last = parent;
      parent = parent->parent;
      continue;
    }
    if (!load_all && !worth_reading(abbrev->tag)) {
      skip_one_die(in, *abbrev, unit, level);
      continue;
    }
    read_partial_die(*part, *abbrev, offset, in, unit);

    // A declaration or a DIE with a specification still needs a record to be completed, so those
    // go on to be kept.
    if (!parent && !part->has_specification && !part->is_declaration && is_simple_type(part->tag)) {
      if (building && part->name) {
        add_simple_symbol(*part, VAR_DOMAIN, LOC_TYPEDEF, false, unit, building);
      }
      locate_pdi_sibling(*part, in, unit, level);
      continue;
    }
    // An enumerator here has no enclosing scope to add, so its plain name is final. One in a
    // nested enumeration is kept until its scope can be worked out.
    if (part->tag == DW_TAG_enumerator && parent && parent->tag == DW_TAG_enumeration_type &&
        !parent->parent && !part->has_specification) {
      if (!part->name) {
        complaint(&symfile_complaints, _("malformed enumerator DIE ignored"));
      } else if (building) {
        add_simple_symbol(*part, VAR_DOMAIN, LOC_CONST, global_types(unit.language), unit,
                          building);
      }
      locate_pdi_sibling(*part, in, unit, level);
      continue;
    }

    part->parent = parent;
    // Just after a descent `last` is the new parent itself, so equality marks a first child. For A
    // holding B and C, followed by D: B becomes the child of A, C follows B, and D follows A.
    if (last != parent) {
      last->next = part;
    } else if (parent) {
      parent->child = part;
    }
    last = part;
    if (!first) first = part;
    // DIEs are read in rising offset order, and the binary search in
    // `find_partial_die_in_comp_unit` depends on the table keeping it.
    if (enters_table(*part, load_all)) unit.partial_dies.push_back(part);

    // The record now belongs to the tree, so a new one is made for the next DIE.
    dwarf2_partial_die *kept = std::exchange(part, unit.pool.make<dwarf2_partial_die>());
    if (descends_into(*kept, load_all, unit.language)) {
      // Damaged data could otherwise nest without end.
      if (++level > max_die_depth) {
        error(_("Dwarf Error: DIEs nest more than %d deep in the unit at offset 0x%lx "
                "[in module %s]"),
              max_die_depth, static_cast<unsigned long>(unit.header.offset), unit.view.module);
      }
      parent = kept;
      continue;
    }
    locate_pdi_sibling(*kept, in, unit, level);
  }
  unit.first_partial = first;
  return first;
}

dwarf2_partial_die *find_partial_die_in_comp_unit(uint64_t offset, const dwarf2_unit &unit) {
  auto found =
      std::lower_bound(unit.partial_dies.begin(), unit.partial_dies.end(), offset,
                       [](const dwarf2_partial_die *die, uint64_t at) { return die->offset < at; });
  // The search gives the first offset that is not lower: with 0x20 and 0x50 in the table, 0x30
  // lands on 0x50, and the comparison turns that into null.
  return found != unit.partial_dies.end() && (*found)->offset == offset ? *found : nullptr;
}

// Tries the given unit, or loads the one that covers the offset, and on a miss reads that unit
// again in full. The returned unit can therefore differ from `unit`, and further references of the
// DIE must be resolved in it.
partial_die_ref find_partial_die(uint64_t offset, dwarf2_unit &unit) {
  if (unit.from_debug_types) {
    if (dwarf2_partial_die *found = find_partial_die_in_comp_unit(offset, unit)) {
      return {found, &unit};
    }
    not_in_cache(offset, unit);
  }
  dwarf2_unit *holder = &unit;
  if (unit.holds(offset)) {
    if (dwarf2_partial_die *found = find_partial_die_in_comp_unit(offset, unit)) {
      return {found, &unit};
    }
  } else {
    dwarf2_per_objfile &state = *dwarf2_per_objfile_current;
    dwarf2_per_cu_data *per_cu = dwarf2_find_containing_comp_unit(offset, state);
    if (!per_cu->cu) load_partial_comp_unit(*per_cu, state);
    // Resets the unit's age, as the records about to be returned live on its pool.
    per_cu->cu->last_used = 0;
    holder = per_cu->cu->unit.get();
    if (dwarf2_partial_die *found = find_partial_die_in_comp_unit(offset, *holder)) {
      return {found, holder};
    }
  }
  // A miss may only mean that the DIE was not kept. The flag limits the full reading to one per
  // unit, and a unit DIE without children has nothing more to give.
  if (holder->per_cu && !holder->per_cu->load_all_dies && holder->root &&
      holder->root->has_children()) {
    load_all_partial_dies(*holder);
    if (dwarf2_partial_die *found = find_partial_die_in_comp_unit(offset, *holder)) {
      return {found, holder};
    }
  }
  not_in_cache(offset, unit);
}

void fixup_partial_die(dwarf2_partial_die &die, dwarf2_unit &unit) {
  fixup_partial_die_1(die, unit, 0);
}

const char *partial_die_parent_scope(dwarf2_partial_die &die, dwarf2_unit &unit) {
  return parent_scope_1(die, unit, 0);
}
