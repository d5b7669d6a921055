// Sections, their subsections, and the current place of assembly.
//
// A section is the object-file library's; the assembler's own data hangs from it. Each subsection
// is a chain of frags with its own fixups. The writer joins them in order of their numbers.

#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#include "quv/core/section.h"

struct as_symbol;
struct cfi_frame_state;
struct fix;
struct frag;
struct quv;

/// A list of fixups, linked through `fx_next`.
struct fix_list {
  fix *root = nullptr;
  fix *tail = nullptr;
};

/// One subsection.
struct frchain {
  frag *frch_first_frag = nullptr;
  frag *frch_last_frag = nullptr;
  uint8_t *frch_next_free = nullptr;  ///< the unused part of the block that the last frag lies in
  uint8_t *frch_block_end = nullptr;
  size_t frch_block_size = 0;
  fix_list frch_fixups;
  cfi_frame_state *frch_cfi_data = nullptr;  ///< while a .cfi_startproc is open here
};

/// What the back end keeps for a section.
struct tc_segment_info {
  std::vector<as_symbol *> labels;  ///< those at the current position, oldest first
  bool mips16 = false;              ///< whether the latest code was MIPS16
};

struct segment_info {
  std::map<int, frchain> si_frchains;  ///< by subsection number
  frag *si_first_frag = nullptr;       ///< of the whole section, once the chains are joined
  fix *si_fix_root = nullptr;          ///< likewise
  fix *si_fix_tail = nullptr;
  as_symbol *si_symbol = nullptr;
  bool si_bss = false;                ///< never has contents in the file
  uint8_t *si_stab_header = nullptr;  ///< the first entry of a stabs section
  uint64_t si_stab_strings_size = 0;  ///< the size so far of a stabs string section
  tc_segment_info si_tc;
};

/// The object file being written.
inline quv *stdoutput = nullptr;

inline quv_section *text_section = nullptr;
inline quv_section *data_section = nullptr;
inline quv_section *bss_section = nullptr;
inline quv_section *absolute_section = nullptr;
inline quv_section *undefined_section = nullptr;
inline quv_section *common_section = nullptr;
/// The sections of register symbols and of expression symbols. Neither is written.
inline quv_section *reg_section = nullptr;
inline quv_section *expr_section = nullptr;

inline quv_section *now_seg = nullptr;
inline int now_subseg = 0;
inline frchain *frchain_now = nullptr;
/// The location counter of the absolute section, which holds no bytes.
inline uint64_t abs_section_offset = 0;

/// Creates the sections above and makes the text section current.
void subsegs_begin();

/// The assembler's data for a section, or null if it has never been used.
inline segment_info *seg_info(const quv_section *section) {
  return static_cast<segment_info *>(section->userdata);
}

/// Whether the section is one whose symbols are addresses in the output.
inline bool section_is_ordinary(const quv_section *section) {
  return section != absolute_section && section != undefined_section && section != reg_section &&
         section != expr_section;
}

/// The section called `name`, made if there is none or if `force_new` is set.
quv_section *subseg_get(std::string_view name, bool force_new);
/// Finds or makes a section and continues assembly in one of its subsections.
quv_section *subseg_new(std::string_view name, int subsection);
quv_section *subseg_force_new(std::string_view name, int subsection);
void subseg_set(quv_section *section, int subsection);
/// Changes only `now_seg` and `now_subseg`; for the writer, which appends no more bytes.
void subseg_change(quv_section *section, int subsection);

/// Returns to the current place of assembly when it goes out of scope.
class scoped_section {
public:
  scoped_section() = default;
  scoped_section(const scoped_section &) = delete;
  scoped_section &operator=(const scoped_section &) = delete;
  ~scoped_section() { subseg_set(section_, subsection_); }

private:
  quv_section *section_ = now_seg;
  int subsection_ = now_subseg;
};

/// Keeps the back end from moving a label that has just been defined, since it is to become
/// something other than an address.
inline void release_label(as_symbol *label) { std::erase(seg_info(now_seg)->si_tc.labels, label); }

as_symbol *section_symbol(quv_section *section);
bool subseg_text_p(const quv_section *section);
bool seg_not_empty_p(const quv_section *section);

/// Raises the section's alignment to at least 2^`power`.
void record_alignment(quv_section *section, int power);
int get_recorded_alignment(const quv_section *section);

void subsegs_print_statistics(std::FILE *stream);
