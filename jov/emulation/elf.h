// The parts of an emulation that any ELF target has.
#pragma once

#include "jov/emulation/emulation.h"

/// The settings of the options that ELF emulations add, apart from those in `link_info`.
struct elf_option_values {
  std::optional<std::string> audit;
  std::optional<std::string> depaudit;
};
inline elf_option_values elf_options;

void elf_add_options(option_tables &tables);
bool elf_handle_option(int code, const char *argument);
void elf_list_options(std::FILE *stream);

emulation_script elf_get_script();
bool elf_open_dynamic_archive(const std::string &suffix, const search_directory &directory,
                              lang_input_statement &input);
bool elf_recognized_file(lang_input_statement &input);
void elf_after_open();
lang_output_section_statement *elf_place_orphan(quv_section *section, std::string_view name,
                                                section_constraint constraint);
size_t elf_place_like_orphans(std::span<quv_section *const> orphans);
void elf_before_allocation(const wild_section_index &index);
void elf_after_allocation();

/// Makes the note of --build-id, which is filled in once the rest of the output has been written.
void make_build_id_section();

/// Loads the libraries that the link's shared libraries need, to see what they define.
void load_needed_libraries();
