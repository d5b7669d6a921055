// Overlay sections: the mode, the address predicates and conversions, the mapping state and the
// "overlay" commands.

#include "zox/symtab/overlays.h"

// Breakpoints need the program spaces first.
#include "zox/run/progspace.h"

#include <cstring>

#include "quv/core/quv.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/options.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/help.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/symtab/objfiles.h"

// The values are ordered so that `ovly_off` is 0, which lets the methods below test
// `!overlay_debugging` for "off" and treat manual and automatic mode alike.
enum overlay_debugging_state overlay_debugging = ovly_off;
bool overlay_cache_invalid;

namespace {

// How far the objfile's section moved from its address in the file. The same offset is added to
// run and load addresses, so it cancels out in the conversions between the two ranges.
CORE_ADDR offset_of(const obj_section *section) {
  return section->objfile->section_offsets.at(obj_section_index(section));
}
CORE_ADDR run_start(const obj_section *s) { return s->the_quv_section->vma + offset_of(s); }
CORE_ADDR load_start(const obj_section *s) { return s->the_quv_section->lma + offset_of(s); }
CORE_ADDR size_of(const obj_section *s) { return s->the_quv_section->size; }

// Visits the sections of the objfiles in list order until `visit` returns true, which ends both
// loops at once. A visitor that must see them all returns false throughout.
template <typename Visit>
void for_each_section(Visit &&visit) {
  for (objfile *file : all_objfiles())
    for (obj_section &s : file->sections)
      if (visit(&s)) return;
}

}  // namespace

// With overlay debugging off no section counts as an overlay, so the range predicates answer false
// and the conversions return their address unchanged. A load address of 0 also rules a section
// out, even when its run address differs.
bool section_is_overlay(const obj_section *section) {
  if (!overlay_debugging || !section) return false;
  const quv_section *s = section->the_quv_section;
  return s->lma != 0 && s->lma != s->vma;
}

// `ovly_mapped` holds 1 for mapped, 0 for not mapped and -1 for not known. The comparisons are
// with 1, so a state still unknown after an update counts as not mapped.
bool section_is_mapped(obj_section *section) {
  if (!section || !section_is_overlay(section)) return false;
  switch (overlay_debugging) {
  case ovly_on: return section->ovly_mapped == 1;
  case ovly_auto: {
    zoxarch *arch = get_objfile_arch(section->objfile);
    // Without an update method the target can't be asked, so the last recorded state stands, as in
    // manual mode.
    if (!arch || !zoxarch_overlay_update_p(arch)) return section->ovly_mapped == 1;
    if (overlay_cache_invalid) {
      // Marking the states unknown reads nothing from the target; each section is read again only
      // when a query reaches it.
      for_each_section([](obj_section *s) {
        if (section_is_overlay(s)) s->ovly_mapped = -1;
        return false;
      });
      // Cleared before the update below: should that end in an error, the section is still at -1
      // and the next query tries again.
      overlay_cache_invalid = false;
    }
    if (section->ovly_mapped == -1) zoxarch_overlay_update(arch, section);
    return section->ovly_mapped == 1;
  }
  default: return false;
  }
}

// Compares addresses only and doesn't ask whether the section is mapped now. The end is exclusive:
// a run address of 0x1000 with size 0x400 covers 0x1000 to 0x13ff.
bool pc_in_mapped_range(CORE_ADDR pc, const obj_section *section) {
  return section_is_overlay(section) && run_start(section) <= pc &&
         pc < run_start(section) + size_of(section);
}

bool pc_in_unmapped_range(CORE_ADDR pc, const obj_section *section) {
  return section_is_overlay(section) && load_start(section) <= pc &&
         pc < load_start(section) + size_of(section);
}

// For a run address of 0x1000 and a load address of 0x8000, a `pc` of 0x1010 becomes 0x8010. A
// `pc` outside the run range, such as one already converted, comes back as it is.
CORE_ADDR overlay_unmapped_address(CORE_ADDR pc, const obj_section *section) {
  if (!pc_in_mapped_range(pc, section)) return pc;
  return pc + section->the_quv_section->lma - section->the_quv_section->vma;
}

CORE_ADDR overlay_mapped_address(CORE_ADDR pc, const obj_section *section) {
  if (!pc_in_unmapped_range(pc, section)) return pc;
  return pc + section->the_quv_section->vma - section->the_quv_section->lma;
}

// While the section is mapped, its symbols are at their run addresses; otherwise its code is to be
// found only at the load address.
CORE_ADDR symbol_overlayed_address(CORE_ADDR address, obj_section *section) {
  if (overlay_debugging && section && section_is_overlay(section) && !section_is_mapped(section))
    return overlay_unmapped_address(address, section);
  return address;
}

obj_section *find_pc_mapped_section(CORE_ADDR pc) {
  if (!overlay_debugging) return nullptr;
  obj_section *found = nullptr;
  for_each_section([&](obj_section *s) {
    // The range test comes first because `section_is_mapped` may have to read the target in
    // automatic mode.
    if (pc_in_mapped_range(pc, s) && section_is_mapped(s)) {
      found = s;
      return true;
    }
    return false;
  });
  return found;
}

// Prefers a mapped section whose run range holds `pc`. Failing that, the last section visited that
// holds it in either range is returned, so several unmapped overlays sharing one run area give the
// last of them.
obj_section *find_pc_overlay(CORE_ADDR pc) {
  if (!overlay_debugging) return nullptr;
  obj_section *best = nullptr;
  obj_section *mapped = nullptr;
  for_each_section([&](obj_section *s) {
    if (!section_is_overlay(s)) return false;
    if (pc_in_mapped_range(pc, s)) {
      if (section_is_mapped(s)) {
        mapped = s;
        return true;
      }
      best = s;
    } else if (pc_in_unmapped_range(pc, s)) {
      best = s;
    }
    return false;
  });
  return mapped ? mapped : best;
}

namespace {

[[noreturn]] void overlays_not_enabled() {
  error(_("Overlay debugging not enabled.  Use either the 'overlay auto' or\nthe 'overlay "
          "manual' command."));
}

// Since overlays share run areas, mapping one also unmaps the sections whose run ranges it
// overlaps. The first overlay section of that name is taken.
void map_overlay_command(std::string_view name, bool) {
  if (!overlay_debugging) overlays_not_enabled();
  if (name.empty()) error(_("Argument required: name of an overlay section"));
  obj_section *chosen = nullptr;
  for_each_section([&](obj_section *s) {
    if (name == obj_section_name(s) && section_is_overlay(s)) {
      chosen = s;
      return true;
    }
    return false;
  });
  if (!chosen) error(_("No overlay section called %s"), c_str(name));
  chosen->ovly_mapped = 1;
  CORE_ADDR start = run_start(chosen), end = start + size_of(chosen);
  for_each_section([&](obj_section *s) {
    if (s == chosen || s->ovly_mapped != 1) return false;
    CORE_ADDR other = run_start(s);
    // Both ranges exclude their ends. With the chosen section at 0x1000 to 0x1400, one at 0x1200
    // is unmapped, while one starting at 0x1400 only touches it and stays mapped.
    if (other < end && start < other + size_of(s)) {
      s->ovly_mapped = 0;
      if (info_verbose)
        printf_unfiltered(_("Note: section %s unmapped by overlap\n"), obj_section_name(s));
    }
    return false;
  });
}

void unmap_overlay_command(std::string_view name, bool) {
  if (!overlay_debugging) overlays_not_enabled();
  if (name.empty()) error(_("Argument required: name of an overlay section"));
  obj_section *chosen = nullptr;
  for_each_section([&](obj_section *s) {
    if (name == obj_section_name(s)) {
      chosen = s;
      return true;
    }
    return false;
  });
  if (!chosen) error(_("No overlay section called %s"), c_str(name));
  // Only a known 0 is refused; a section in the unknown state -1 passes and is set to 0.
  if (chosen->ovly_mapped == 0) error(_("Section %s is not mapped"), c_str(name));
  chosen->ovly_mapped = 0;
}

void list_overlays_command(std::string_view, bool) {
  int listed = 0;
  if (overlay_debugging) {
    for_each_section([&](obj_section *s) {
      // In automatic mode this query may update the section's state from the target, so the list
      // shows current mappings.
      if (!section_is_mapped(s)) return false;
      zoxarch *arch = get_objfile_arch(s->objfile);
      const quv_section *q = s->the_quv_section;
      printf_filtered("Section %s, loaded at ", q->name);
      fputs_filtered(paddress(arch, q->lma), zox_stdout);
      puts_filtered(" - ");
      fputs_filtered(paddress(arch, q->lma + q->size), zox_stdout);
      printf_filtered(", mapped at ");
      fputs_filtered(paddress(arch, q->vma), zox_stdout);
      puts_filtered(" - ");
      fputs_filtered(paddress(arch, q->vma + q->size), zox_stdout);
      puts_filtered("\n");
      ++listed;
      return false;
    });
  }
  if (!listed) printf_filtered(_("No sections are mapped.\n"));
}

// The overlay breakpoints go with automatic mode alone; manual mode and off both disable them. The
// recorded states aren't reset here.
void set_overlay_mode(overlay_debugging_state mode, const char *message) {
  overlay_debugging = mode;
  if (mode == ovly_auto)
    enable_overlay_breakpoints();
  else
    disable_overlay_breakpoints();
  if (info_verbose) printf_unfiltered("%s\n", message);
}

cmd_list overlaylist;

}  // namespace

void register_overlay_commands() {
  add_prefix_cmd(
      "overlay", class_support,
      [](std::string_view, bool) {
        printf_unfiltered(_("\"overlay\" must be followed by the name of an overlay command.\n"));
        help_list(overlaylist, "overlay ", class_none, zox_stdout);
      },
      _("Commands for debugging overlays."), overlaylist, "overlay ", unknown_words::refuse,
      cmdlist);
  add_com_alias("ovly", "overlay", class_aliases, alias_kind::abbreviation);
  add_com_alias("ov", "overlay", class_aliases, alias_kind::abbreviation);
  add_cmd("map-overlay", class_support, map_overlay_command,
          _("Assert that an overlay section is mapped."), overlaylist);
  add_cmd("unmap-overlay", class_support, unmap_overlay_command,
          _("Assert that an overlay section is unmapped."), overlaylist);
  add_cmd("list-overlays", class_support, list_overlays_command,
          _("List mappings of overlay sections."), overlaylist);
  add_cmd(
      "manual", class_support,
      [](std::string_view, bool) { set_overlay_mode(ovly_on, "Overlay debugging enabled."); },
      _("Enable overlay debugging."), overlaylist);
  add_cmd(
      "off", class_support,
      [](std::string_view, bool) { set_overlay_mode(ovly_off, "Overlay debugging disabled."); },
      _("Disable overlay debugging."), overlaylist);
  add_cmd(
      "auto", class_support,
      [](std::string_view, bool) {
        set_overlay_mode(ovly_auto, "Automatic overlay debugging enabled.");
      },
      _("Enable automatic overlay debugging."), overlaylist);
  add_cmd(
      "load-target", class_support,
      [](std::string_view, bool) {
        zoxarch *arch = get_current_arch();
        if (!zoxarch_overlay_update_p(arch))
          error(_("This target does not know how to read its overlay state."));
        // A null section asks for all states instead of one. This works in manual mode too, where
        // what is read replaces what the user asserted.
        zoxarch_overlay_update(arch, nullptr);
      },
      _("Read the overlay mapping state from the target."), overlaylist);
}
