#include "quv/elf/versions.h"

#include <algorithm>
#include <utility>

#include "pallum/byte_writer.h"
#include "quv/core/io.h"
#include "quv/elf/sections.h"

namespace {

/// The lowest index that is neither reserved nor a base version's.
constexpr unsigned first_ordinary_version = 3;

/// A version section, whose records are chained by offsets.
class version_section {
public:
  version_section(quv *file, const elf_internal_shdr &header) : file_(file), header_(header) {}

  bool load() {
    auto bytes = quv_read_bytes(file_, header_.sh_offset, header_.sh_size);
    if (bytes) bytes_ = std::move(*bytes);
    records_left_ = bytes_.size() / ELF_VERDAUX_SIZE;
    return bytes.has_value();
  }

  /// Empty when it is not all there. Records may be shared, but damaged counts cannot yield more
  /// of them than the section has room for.
  byte_span record(uint64_t offset, size_t size) {
    if (records_left_ == 0) return {};
    --records_left_;
    return byte_reader(bytes_, quv_byte_order(file_), offset).bytes(size);
  }

  const char *string(uint32_t offset) const {
    return quv_elf_string_from_elf_section(file_, header_.sh_link, offset);
  }

private:
  quv *file_;
  const elf_internal_shdr &header_;
  byte_vector bytes_;
  size_t records_left_ = 0;
};

bool damaged() { return quv_fail(quv_error_bad_value); }

bool read_needed_versions(version_section &section, uint64_t offset, elf_internal_verneed &need) {
  while (need.vn_aux_list.size() < need.vn_cnt) {
    const byte_span record = section.record(offset, ELF_VERNAUX_SIZE);
    if (record.empty()) return false;
    elf_internal_vernaux version = _quv_elf_swap_vernaux_in(need.vn_owner, record);
    version.vna_name_text = section.string(version.vna_name);
    if (version.vna_name_text == nullptr) return false;
    need.vn_aux_list.push_back(version);
    offset += version.vna_next;
  }
  return true;
}

bool read_needs(quv *file, std::vector<elf_internal_verneed> &needs) {
  const elf_internal_shdr &header = std::as_const(*elf_tdata(file)).dynverref_hdr();
  version_section section(file, header);
  if (!section.load()) return false;
  for (uint64_t offset = 0; needs.size() < header.sh_info; offset += needs.back().vn_next) {
    const byte_span record = section.record(offset, ELF_VERNEED_SIZE);
    if (record.empty()) return damaged();
    elf_internal_verneed &need = needs.emplace_back(_quv_elf_swap_verneed_in(file, record));
    need.vn_owner = file;
    need.vn_file_text = section.string(need.vn_file);
    if (!need.vn_file_text || !read_needed_versions(section, offset + need.vn_aux, need)) {
      return damaged();
    }
  }
  return true;
}

bool read_names(version_section &section, uint64_t offset, elf_internal_verdef &definition) {
  while (definition.vd_aux_list.size() < definition.vd_cnt) {
    const byte_span record = section.record(offset, ELF_VERDAUX_SIZE);
    if (record.empty()) return false;
    elf_internal_verdaux name = _quv_elf_swap_verdaux_in(definition.vd_owner, record);
    name.vda_name_text = section.string(name.vda_name);
    if (name.vda_name_text == nullptr) return false;
    if (definition.vd_aux_list.empty()) definition.vd_name_text = name.vda_name_text;
    definition.vd_aux_list.push_back(name);
    offset += name.vda_next;
  }
  return true;
}

bool read_definitions(quv *file, std::vector<elf_internal_verdef> &definitions) {
  const elf_internal_shdr &header = std::as_const(*elf_tdata(file)).dynverdef_hdr();
  version_section section(file, header);
  if (!section.load()) return false;
  uint64_t offset = 0;
  for (uint32_t count = 0; count < header.sh_info; ++count) {
    const byte_span record = section.record(offset, ELF_VERDEF_SIZE);
    if (record.empty()) return damaged();
    elf_internal_verdef definition = _quv_elf_swap_verdef_in(file, record);
    definition.vd_owner = file;
    const size_t index = definition.vd_ndx & VERSYM_VERSION;
    if (index == 0 || !read_names(section, offset + definition.vd_aux, definition)) {
      return damaged();
    }
    offset += definition.vd_next;
    if (definitions.size() < index) definitions.resize(index);
    definitions[index - 1] = std::move(definition);
  }
  return true;
}

bool add_default_definition(quv *file) {
  elf_obj_tdata &elf = *elf_tdata(file);
  if (elf.dt_name == nullptr) return damaged();
  size_t highest = elf.verdef.size();
  for (const elf_internal_verneed &need : elf.verref) {
    for (const auto &version : need.vn_aux_list)
      highest = std::max<size_t>(highest, version.vna_other);
  }
  size_t index = highest + 1;
  if (elf.dynverdef_section == 0) index = std::max<size_t>(index, first_ordinary_version);

  elf.verdef.resize(index);
  elf.verdef.back() = {.vd_version = VER_DEF_CURRENT,
                       .vd_ndx = static_cast<uint16_t>(index),
                       .vd_cnt = 1,
                       .vd_owner = file,
                       .vd_name_text = elf.dt_name,
                       .vd_aux_list = {{.vda_name_text = elf.dt_name}}};
  return true;
}

}  // namespace

bool _quv_elf_slurp_version_tables(quv *file, bool default_imported_symver) {
  elf_obj_tdata &elf = *elf_tdata(file);
  elf.verref.clear();
  elf.verdef.clear();
  const bool ok = (elf.dynverref_section == 0 || read_needs(file, elf.verref)) &&
                  (elf.dynverdef_section == 0 || read_definitions(file, elf.verdef)) &&
                  (!default_imported_symver || add_default_definition(file));
  if (!ok) {
    elf.verref.clear();
    elf.verdef.clear();
  }
  elf.cverrefs = elf.verref.size();
  elf.cverdefs = elf.verdef.size();
  return ok;
}

bool elf_need_version_tables(quv *file) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  return !elf.verdef.empty() || !elf.verref.empty() || _quv_elf_slurp_version_tables(file, false);
}

elf_internal_verdef _quv_elf_swap_verdef_in(const quv *file, byte_span record) {
  byte_reader in = quv_reader(file, record);
  return {.vd_version = in.u16(),
          .vd_flags = in.u16(),
          .vd_ndx = in.u16(),
          .vd_cnt = in.u16(),
          .vd_hash = in.u32(),
          .vd_aux = in.u32(),
          .vd_next = in.u32()};
}

elf_internal_verdaux _quv_elf_swap_verdaux_in(const quv *file, byte_span record) {
  byte_reader in = quv_reader(file, record);
  return {.vda_name = in.u32(), .vda_next = in.u32()};
}

elf_internal_verneed _quv_elf_swap_verneed_in(const quv *file, byte_span record) {
  byte_reader in = quv_reader(file, record);
  return {.vn_version = in.u16(),
          .vn_cnt = in.u16(),
          .vn_file = in.u32(),
          .vn_aux = in.u32(),
          .vn_next = in.u32()};
}

elf_internal_vernaux _quv_elf_swap_vernaux_in(const quv *file, byte_span record) {
  byte_reader in = quv_reader(file, record);
  return {.vna_hash = in.u32(),
          .vna_flags = in.u16(),
          .vna_other = in.u16(),
          .vna_name = in.u32(),
          .vna_next = in.u32()};
}

uint16_t _quv_elf_swap_versym_in(const quv *file, byte_span record) {
  return quv_reader(file, record).u16();
}

void _quv_elf_swap_verdef_out(const quv *file, const elf_internal_verdef &definition,
                              mutable_byte_span record) {
  byte_writer out(record, quv_byte_order(file));
  out.u16(definition.vd_version);
  out.u16(definition.vd_flags);
  out.u16(definition.vd_ndx);
  out.u16(definition.vd_cnt);
  out.u32(definition.vd_hash);
  out.u32(definition.vd_aux);
  out.u32(definition.vd_next);
}

void _quv_elf_swap_verdaux_out(const quv *file, const elf_internal_verdaux &name,
                               mutable_byte_span record) {
  byte_writer out(record, quv_byte_order(file));
  out.u32(name.vda_name);
  out.u32(name.vda_next);
}

void _quv_elf_swap_verneed_out(const quv *file, const elf_internal_verneed &need,
                               mutable_byte_span record) {
  byte_writer out(record, quv_byte_order(file));
  out.u16(need.vn_version);
  out.u16(need.vn_cnt);
  out.u32(need.vn_file);
  out.u32(need.vn_aux);
  out.u32(need.vn_next);
}

void _quv_elf_swap_vernaux_out(const quv *file, const elf_internal_vernaux &version,
                               mutable_byte_span record) {
  byte_writer out(record, quv_byte_order(file));
  out.u32(version.vna_hash);
  out.u16(version.vna_flags);
  out.u16(version.vna_other);
  out.u32(version.vna_name);
  out.u32(version.vna_next);
}

void _quv_elf_swap_versym_out(const quv *file, uint16_t version, mutable_byte_span record) {
  byte_writer(record, quv_byte_order(file)).u16(version);
}
