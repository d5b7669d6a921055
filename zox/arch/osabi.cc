// OS ABI names, the sniffers that recognise an object file's OS ABI, and the "set osabi" setting.

#include "zox/arch/osabi.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "formats/elf.h"
#include "quv/core/arch.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "quv/elf/object.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"

namespace {

// Works out which operating system's conventions an object file follows and lets a matching
// handler adjust the architecture made for it. Registration fills two tables, the sniffers and the
// handlers: zoxarch_lookup_osabi runs the sniffers over a file to get an OS ABI number, and
// zoxarch_init_osabi uses such a number to pick a handler. A choice made with "set osabi" is kept
// in user_osabi_state and user_selected_osabi and takes precedence over the sniffers. This name
// table is indexed by zox_osabi, so the two must keep the same order.
constexpr std::array<const char *, ZOX_OSABI_INVALID + 1> osabi_names = {
    "none",          "SVR4",        "KRO/Tarvel",   "Solaris",    "OSF/1",       "KRO/Linux",
    "FreeBSD a.out", "FreeBSD ELF", "NetBSD a.out", "NetBSD ELF", "OpenBSD ELF", "Windows CE",
    "DJGPP",         "Irix",        "Interix",      "HP/UX ELF",  "HP/UX SOM",   "QNX Neutrino",
    "Cygwin",        "AIX",         "DICOS",        "Darwin",     "<invalid>"};

// An arch of 0 matches every architecture. The flavour has no such wildcard and must equal the
// file's.
struct osabi_sniffer {
  int arch;
  int flavour;
  // Returns ZOX_OSABI_UNKNOWN for no match; a number outside the table of names is an internal
  // error in zoxarch_lookup_osabi.
  int (*sniffer)(quv *);
};
/// Newest first.
std::vector<osabi_sniffer> sniffers;

// Ties an init function to one pair of machine and OS ABI. zoxarch_register_osabi keeps the pairs
// unique, comparing the machine by pointer.
struct osabi_handler {
  const quv_arch_info *arch_info;
  int osabi;
  void (*init)(const zoxarch_info &, zoxarch *);
};
// Kept in order of registration, which matters when several handlers fit: zoxarch_init_osabi takes
// the first.
std::vector<osabi_handler> handlers;

enum { osabi_auto, osabi_user = 2 };
int user_osabi_state = osabi_auto;
// Has a meaning only while user_osabi_state is osabi_user; going back to "auto" leaves the old
// value here.
int user_selected_osabi = ZOX_OSABI_UNKNOWN;
// The words for "set osabi". The first three are handled by name in set_osabi; the rest are added
// by zoxarch_register_osabi as handlers arrive.
std::vector<const char *> available_names = {"auto", "default", "none"};
const char *set_osabi_string = "auto";

// Limits how much of a note section is read. The largest note looked for here, the "GNU" one,
// takes 32 bytes with its header.
constexpr size_t max_note_size = 128;

/// Whether the section's bytes begin with the note NAME of that descriptor size and type.
bool check_note(quv *file, quv_section *section, std::span<const uint8_t> note, const char *name,
                unsigned long descsz, unsigned long type) {
  // Name and descriptor are each padded to a multiple of 4. For "GNU" with 16 descriptor bytes
  // this gives 4 + 16 = 20, so 32 with the 12-byte header; for "FreeBSD" with 4 it gives 8 + 4 =
  // 12, so 24.
  unsigned long notesz = 4 * ((std::strlen(name) + 1 + 3) / 4) + 4 * ((descsz + 3) / 4);
  zox_assert(notesz <= max_note_size);
  unsigned long whole = 12 + notesz;
  // Has to come before the loads and the memcmp below, which read up to this size without a check
  // of their own.
  if (whole > note.size() || whole > section->size) return false;
  byte_order order =
      (file->xvec->header_byteorder == QUV_ENDIAN_BIG) ? byte_order::big : byte_order::little;
  // The stored name size counts the terminating zero, so it is 4 for "GNU".
  if (load_unsigned(note.subspan(0, 4), order) != std::strlen(name) + 1) return false;
  if (load_unsigned(note.subspan(4, 4), order) != descsz) return false;
  if (load_unsigned(note.subspan(8, 4), order) != type) return false;
  return std::memcmp(note.data() + 12, name, std::strlen(name) + 1) == 0;
}

// Changes osabi only when the section says something, so the caller's earlier finding survives
// sections that don't match, and the last one that does match wins.
void sniff_abi_tag_section(quv *file, quv_section *section, int &osabi) {
  std::string_view name = section->name;
  if (name == ".note.netbsdcore.procinfo") {
    osabi = ZOX_OSABI_NETBSD_ELF;
    return;
  }
  if (name != ".note.ABI-tag" && name != ".note.netbsd.ident" && name != ".note.openbsd.ident")
    return;
  std::array<uint8_t, max_note_size> bytes{};
  // A longer section is cut rather than rejected, as only the note at its start is examined.
  size_t size = std::min<size_t>(section->size, max_note_size);
  std::span<uint8_t> note(bytes.data(), size);
  if (!quv_get_section_contents(file, section, note, 0)) return;
  byte_order order =
      (file->xvec->header_byteorder == QUV_ENDIAN_BIG) ? byte_order::big : byte_order::little;
  if (name == ".note.ABI-tag") {
    if (check_note(file, section, note, "GNU", 16, 1)) {
      // The OS number is the first descriptor word, at 12 bytes of header + 4 bytes of "GNU" and
      // its zero = 16.
      unsigned long os = load_unsigned(note.subspan(16, 4), order);
      switch (os) {
      case 0: osabi = ZOX_OSABI_LINUX; break;
      case 1: osabi = ZOX_OSABI_HURD; break;
      case 2: osabi = ZOX_OSABI_SOLARIS; break;
      case 3: osabi = ZOX_OSABI_FREEBSD_ELF; break;
      case 4: osabi = ZOX_OSABI_NETBSD_ELF; break;
      default:
        // The note comes from the file: an operating system we do not know is no fault of ours.
        warning(_("generic_elf_osabi_sniff_abi_tag_sections: unknown OS number %lu"), os);
        // Also discards what an earlier section or the file header had suggested.
        osabi = ZOX_OSABI_UNKNOWN;
        break;
      }
    } else if (check_note(file, section, note, "FreeBSD", 4, 1)) {
      osabi = ZOX_OSABI_FREEBSD_ELF;
    }
  } else if (name == ".note.netbsd.ident" && check_note(file, section, note, "NetBSD", 4, 1)) {
    osabi = ZOX_OSABI_NETBSD_ELF;
  } else if (name == ".note.openbsd.ident" && check_note(file, section, note, "OpenBSD", 4, 1)) {
    osabi = ZOX_OSABI_OPENBSD_ELF;
  }
}

// Trusts the header's OS ABI byte when it names a system, and looks into the note sections when it
// is 0 or 1.
int generic_elf_osabi_sniffer(quv *file) {
  const auto &ident = elf_header(file).e_ident;
  int osabi = ZOX_OSABI_UNKNOWN;
  switch (ident[EI_OSABI]) {
  // Only a provisional answer: the fall-through lets a note section replace it.
  case 1: osabi = ZOX_OSABI_HPUX_ELF; [[fallthrough]];
  case 0:
    for (quv_section *section : quv_sections(file)) sniff_abi_tag_section(file, section, osabi);
    break;
  case 2: return ZOX_OSABI_NETBSD_ELF;
  case 3: return ZOX_OSABI_LINUX;
  case 4: return ZOX_OSABI_HURD;
  case 6: return ZOX_OSABI_SOLARIS;
  case 9: return ZOX_OSABI_FREEBSD_ELF;
  default: break;
  }
  // A last resort when nothing else matched: the name spelled out in the header's padding,
  // compared over 8 bytes so that its terminating zero counts too.
  if (osabi == ZOX_OSABI_UNKNOWN && std::memcmp(&ident[8], "FreeBSD", 8) == 0)
    osabi = ZOX_OSABI_FREEBSD_ELF;
  return osabi;
}

}  // namespace

// Total over int: ZOX_OSABI_UNINITIALIZED (-1) and other numbers out of range give "<invalid>".
const char *zoxarch_osabi_name(int osabi) {
  if (osabi >= ZOX_OSABI_UNKNOWN && osabi < ZOX_OSABI_INVALID) return osabi_names[osabi];
  return osabi_names[ZOX_OSABI_INVALID];
}

// The match is exact, case included: "KRO/Linux" gives 5, ZOX_OSABI_LINUX. The search starts at 1,
// so "none" and an unknown name both give ZOX_OSABI_UNKNOWN and the caller can't tell them apart.
int osabi_from_tdesc_string(const char *name) {
  for (int i = 1; i < ZOX_OSABI_INVALID; ++i)
    if (std::strcmp(name, osabi_names[i]) == 0) return i;
  return ZOX_OSABI_UNKNOWN;
}

void zoxarch_register_osabi_sniffer(int arch, int flavour, int (*sniffer)(quv *)) {
  sniffers.insert(sniffers.begin(), {arch, flavour, sniffer});
}

void zoxarch_register_osabi(int arch, unsigned long machine, int osabi,
                            void (*init)(const zoxarch_info &, zoxarch *)) {
  const quv_arch_info *info = quv_lookup_arch(static_cast<quv_architecture>(arch), machine);
  if (osabi == ZOX_OSABI_UNKNOWN)
    internal_error(__FILE__, __LINE__,
                   _("zoxarch_register_osabi: An attempt to register a handler for OS ABI \"%s\" "
                     "for architecture %s was made.  The handler will not be registered"),
                   zoxarch_osabi_name(osabi),
                   quv_printable_arch_mach(static_cast<quv_architecture>(arch), machine));
  if (info == nullptr) assertion_failed(__FILE__, __LINE__, __func__, "arch_info");
  // The same OS ABI may be registered for several machines, but just once for each.
  for (const osabi_handler &handler : handlers)
    if (handler.arch_info == info && handler.osabi == osabi)
      internal_error(__FILE__, __LINE__,
                     _("zoxarch_register_osabi: A handler for OS ABI \"%s\" has already been "
                       "registered for architecture %s"),
                     zoxarch_osabi_name(osabi), info->printable_name);
  handlers.push_back({info, osabi, init});
  const char *name = zoxarch_osabi_name(osabi);
  // Several machines can share an OS ABI, so its name may be on the list already.
  for (const char *word : available_names)
    if (std::strcmp(word, name) == 0) return;
  available_names.push_back(name);
}

int zoxarch_lookup_osabi(quv *file) {
  // Comes first, so a user's choice holds without a file too. For "default" and "none" the choice
  // is ZOX_OSABI_UNKNOWN, which turns sniffing off.
  if (user_osabi_state == osabi_user) return user_selected_osabi;
  if (file == nullptr) return ZOX_OSABI_UNKNOWN;
  int match = ZOX_OSABI_UNKNOWN;
  bool match_specific = false;
  int arch = quv_get_arch(file);
  int flavour = quv_get_flavour(file);
  // Runs on after a match, so that two sniffers of equal rank that both answer are reported
  // whatever their order.
  for (const osabi_sniffer &sniffer : sniffers) {
    if ((sniffer.arch != 0 && sniffer.arch != arch) || sniffer.flavour != flavour) continue;
    int result = sniffer.sniffer(file);
    if (result < ZOX_OSABI_UNKNOWN || result >= ZOX_OSABI_INVALID)
      internal_error(__FILE__, __LINE__,
                     _("zoxarch_lookup_osabi: invalid OS ABI (%d) from sniffer for "
                       "architecture %s flavour %d"),
                     result, quv_printable_arch_mach(static_cast<quv_architecture>(arch), 0),
                     flavour);
    if (result == ZOX_OSABI_UNKNOWN) continue;
    bool specific = sniffer.arch != 0;
    if (match == ZOX_OSABI_UNKNOWN) {
      match = result;
      match_specific = specific;
    } else if (specific == match_specific) {
      internal_error(__FILE__, __LINE__,
                     _("zoxarch_lookup_osabi: multiple %sspecific OS ABI match for architecture %s "
                       "flavour %d: first match \"%s\", second match \"%s\""),
                     specific ? "" : "non-",
                     quv_printable_arch_mach(static_cast<quv_architecture>(arch), 0), flavour,
                     zoxarch_osabi_name(match), zoxarch_osabi_name(result));
    } else if (specific) {
      match = result;
      match_specific = true;
    }
  }
  return match;
}

void zoxarch_init_osabi(const zoxarch_info &info, zoxarch *arch) {
  // Without a known OS ABI the architecture keeps its default settings, and no warning is given.
  if (info.osabi == ZOX_OSABI_UNKNOWN) return;
  const quv_arch_info *wanted = info.quv_arch_info;
  for (const osabi_handler &handler : handlers) {
    if (handler.osabi != info.osabi) continue;
    // A handler also fits when combining the two machines gives back the wanted one, so a handler
    // for a plainer machine can serve a compatible variant.
    if (wanted == handler.arch_info || wanted->compatible(wanted, handler.arch_info) == wanted) {
      handler.init(info, arch);
      return;
    }
  }
  warning(_("A handler for the OS ABI \"%s\" is not built into this configuration\n"
            "of ZOX.  Attempting to continue with the default %s settings.\n"),
          zoxarch_osabi_name(info.osabi), wanted->printable_name);
}

// Runs after set_osabi_string has taken the new word. The state is stored before the architecture
// is updated, so that a lookup made during the update sees the new choice.
static void set_osabi(bool) {
  if (std::strcmp(set_osabi_string, "auto") == 0) {
    user_osabi_state = osabi_auto;
  } else if (std::strcmp(set_osabi_string, "default") == 0 ||
             std::strcmp(set_osabi_string, "none") == 0) {
    user_selected_osabi = ZOX_OSABI_UNKNOWN;
    user_osabi_state = osabi_user;
  } else {
    // "none" was dealt with above, so ZOX_OSABI_UNKNOWN here can only mean a word that isn't in
    // the table.
    int chosen = osabi_from_tdesc_string(set_osabi_string);
    if (chosen == ZOX_OSABI_UNKNOWN)
      internal_error(__FILE__, __LINE__, _("Invalid OS ABI \"%s\" passed to command handler."),
                     set_osabi_string);
    user_selected_osabi = chosen;
    user_osabi_state = osabi_user;
  }
  if (!zoxarch_update_p(zoxarch_info_init()))
    internal_error(__FILE__, __LINE__, _("Updating OS ABI failed."));
}

static void show_osabi(ui_file *file, bool, cmd_element &, const char *) {
  if (user_osabi_state == osabi_auto)
    fprintf_filtered(file, _("The current OS ABI is \"auto\" (currently \"%s\").\n"),
                     zoxarch_osabi_name(zoxarch_osabi(get_current_arch())));
  else
    fprintf_filtered(file, _("The current OS ABI is \"%s\".\n"),
                     zoxarch_osabi_name(user_selected_osabi));
}

void _initialize_zox_osabi() {
  if (std::strcmp(osabi_names[ZOX_OSABI_INVALID], "<invalid>") != 0)
    internal_error(__FILE__, __LINE__,
                   _("_initialize_zox_osabi: zox_osabi_names[] is inconsistent"));
  // Registered for architecture 0, so any architecture's own ELF sniffer can overrule it.
  zoxarch_register_osabi_sniffer(0, quv_target_elf_flavour, generic_elf_osabi_sniffer);
  user_osabi_state = osabi_auto;
  add_setshow_enum_cmd("osabi", class_support, available_names, set_osabi_string, setlist, showlist,
                       {.set_doc = _("Set OS ABI of target."),
                        .show_doc = _("Show OS ABI of target."),
                        .on_set = set_osabi,
                        .on_show = show_osabi});
}
