// Rebuilding an ELF file from its image in another process.

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "quv/core/io.h"
#include "quv/elf/class.h"

namespace {

constexpr quv_size_type largest_image = INT32_MAX;

bool fetch(elf_memory_reader read, quv_vma address, mutable_byte_span buffer) {
  const int error = read(address, buffer);
  if (error == 0) return true;
  errno = error;
  return quv_fail(quv_error_system_call);
}

quv_vma page_start(quv_vma value, const elf_internal_phdr &segment) {
  return align_down(value, std::max<quv_vma>(segment.p_align, 1));
}

quv_vma last_page_end(const elf_internal_phdr &segment) {
  return align_up(segment.p_offset + segment.p_filesz, std::max<quv_vma>(segment.p_align, 1));
}

quv_vma section_headers_end(const elf_internal_ehdr &header) {
  return header.e_shoff + quv_vma{header.e_shnum} * header.e_shentsize;
}

/// The PT_LOAD headers; none, with the error set, on failure.
std::vector<elf_internal_phdr> fetch_loads(const quv *model, const elf_internal_ehdr &header,
                                           quv_vma header_address, elf_memory_reader read) {
  const elf_size_info &sizes = elf_sizes(model);
  quv_set_error(quv_error_wrong_format);
  if (!elf_ident_matches(model, header) || header.e_ident[EI_VERSION] != EV_CURRENT ||
      header.e_phentsize != sizes.sizeof_phdr || header.e_phnum == 0) {
    return {};
  }
  byte_vector table(header.e_phnum * sizes.sizeof_phdr);
  if (!fetch(read, header_address + header.e_phoff, table)) return {};

  std::vector<elf_internal_phdr> loads;
  for (byte_reader in = quv_reader(model, table); !in.at_end();) {
    const elf_internal_phdr segment = sizes.swap_phdr_in(model, in.bytes(sizes.sizeof_phdr));
    if (segment.p_type == PT_LOAD) loads.push_back(segment);
  }
  return loads;
}

/// The rest of the last page is wanted only if the section headers lie there.
quv_size_type image_size(const elf_internal_ehdr &header,
                         std::span<const elf_internal_phdr> loads) {
  quv_vma mapped_end = 0;
  for (const elf_internal_phdr &load : loads)
    mapped_end = std::max(mapped_end, last_page_end(load));
  const quv_vma contents_end = loads.back().p_offset + loads.back().p_filesz;
  const quv_vma headers_end = section_headers_end(header);
  return mapped_end >= headers_end ? std::max(contents_end, headers_end) : contents_end;
}

}  // namespace

std::optional<elf_memory_image> _quv_elf_quv_from_remote_memory(quv *model, quv_vma header_address,
                                                                elf_memory_reader read) {
  const elf_size_info &sizes = elf_sizes(model);
  byte_vector image(sizes.sizeof_ehdr);
  if (!fetch(read, header_address, image)) return std::nullopt;
  elf_internal_ehdr header = sizes.swap_ehdr_in(model, image);
  const std::vector<elf_internal_phdr> loads = fetch_loads(model, header, header_address, read);
  if (loads.empty()) return std::nullopt;

  const quv_size_type size = image_size(header, loads);
  if (size > largest_image) {
    quv_set_error(quv_error_file_too_big);
    return std::nullopt;
  }
  image.resize(std::max<quv_size_type>(size, image.size()));

  const auto first = std::ranges::find_if(
      loads, [](const elf_internal_phdr &load) { return page_start(load.p_offset, load) == 0; });
  const quv_vma load_base =
      header_address - (first != loads.end() ? page_start(first->p_vaddr, *first) : 0);
  for (const elf_internal_phdr &load : loads) {
    const quv_vma start = page_start(load.p_offset, load);
    const quv_vma end = std::min(last_page_end(load), size);
    if (start < end && !fetch(read, page_start(load_base + load.p_vaddr, load),
                              std::span(image).subspan(start, end - start))) {
      return std::nullopt;
    }
  }
  if (size < section_headers_end(header)) header.e_shoff = header.e_shnum = header.e_shstrndx = 0;
  sizes.swap_ehdr_out(model, header, image);

  quv *handle = quv_openr_memory("<in-memory>", "default", std::move(image));
  if (handle == nullptr) return std::nullopt;
  handle->xvec = model->xvec;
  handle->target_defaulted = false;
  handle->mtime = time(nullptr);
  handle->mtime_set = true;
  return elf_memory_image{handle, load_base};
}
