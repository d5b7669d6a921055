#include "sim/common/memory_options.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sim/common/state.h"

namespace {

/// [SPACE:]ADDRESS[@LEVEL]; what is not given is taken from `place`.
sim_core_place consume_place(std::string_view &text, sim_core_place place = {}) {
  place.base = sim_consume_number(text);
  if (consume(text, ':')) {
    place.space = static_cast<int>(place.base);
    place.base = sim_consume_number(text);
  }
  if (consume(text, '@')) place.level = static_cast<int>(sim_consume_number(text));
  return place;
}

/// SIZE[K|M|G][B][%MODULO]
void consume_size(std::string_view &text, sim_memopt &region) {
  constexpr int bits_per_unit = 10;
  region.nr_bytes = sim_consume_number(text);
  const std::size_t unit = std::string_view("kmg").find(to_lower(char_at(text, 0)));
  if (unit != std::string_view::npos) {
    region.nr_bytes <<= bits_per_unit * (unit + 1);
    text.remove_prefix(to_lower(char_at(text, 1)) == 'b' ? 2 : 1);
  }
  if (consume(text, '%')) region.modulo = static_cast<std::uint32_t>(sim_consume_number(text));
}

/// ADDRESS,SIZE
std::optional<sim_memopt> consume_region(const sim_option_call &call, std::string_view &text) {
  sim_memopt region{consume_place(text)};
  if (!consume(text, ',')) {
    sim_option_error(call, "Missing size for memory-region\n");
    return std::nullopt;
  }
  consume_size(text, region);
  return region;
}

/// A region's first byte lies this far into its block, so that the two agree in alignment.
std::uint64_t padding(const sim_memopt &region) { return region.base % sizeof(std::uint64_t); }

std::uint8_t *first_byte(const sim_memopt &region) { return region.block.get() + padding(region); }

/// Maps the pending file, or else zeroed pages that cost nothing until they are touched.
void allocate_block(sim_state &sd, sim_memopt &region) {
  const unique_fd file = std::move(sd.memory.map_file);
  const std::uint64_t size =
      std::max(region.storage_size() + padding(region), region.storage_size());
  struct stat status;
  if (file &&
      (fstat(file.get(), &status) < 0 || static_cast<std::uint64_t>(status.st_size) < size)) {
    sim_io_error(&sd, "Error, cannot confirm that mmap file is large enough (>= %ld bytes)\n",
                 size);
  }

  const int sharing = file ? MAP_SHARED : MAP_PRIVATE | MAP_ANONYMOUS;
  void *block = mmap(nullptr, size, PROT_READ | PROT_WRITE, sharing, file.get(), 0);
  if (block == MAP_FAILED && file) {
    sim_io_error(&sd, "Error, cannot mmap file (%s).\n", std::strerror(errno));
  }
  if (block == MAP_FAILED) {
    sim_io_error(&sd, "Error, cannot allocate %lu bytes of simulated memory.\n", size);
  }
  region.block = {static_cast<std::uint8_t *>(block), sim_memory_unmapper{size}};
}

void attach(sim_state &sd, const sim_memopt &region, const sim_core_place &place) {
  std::uint8_t *buffer = region.block ? first_byte(region) : nullptr;
  sim_core_attach(sd, access_read_write_exec, place, region.nr_bytes, region.modulo, buffer);
}

sim_memopt &add_region(sim_state &sd, sim_memopt region) {
  if (region.nr_bytes != 0) allocate_block(sd, region);  // the core refuses an empty one
  attach(sd, region, region);
  if (const std::optional<std::uint8_t> fill = sd.memory.fill) {
    std::memset(first_byte(region), *fill, *fill != 0 ? region.storage_size() : 1);
  }
  return sd.memory.regions.emplace_back(std::move(region));
}

void add_alias(sim_state &sd, sim_memopt &region, const sim_core_place &place) {
  attach(sd, region, place);
  region.aliases.push_back(place);
  if (sd.memory.fill) std::memset(first_byte(region), *sd.memory.fill, region.storage_size());
}

void detach(sim_state &sd, const sim_memopt &region) {
  sim_core_detach(sd, region);
  for (const sim_core_place &alias : region.aliases) sim_core_detach(sd, alias);
}

void delete_all_regions(sim_state &sd) {
  for (const sim_memopt &region : sd.memory.regions) detach(sd, region);
  sd.memory.regions.clear();
}

SIM_RC memory_delete(const sim_option_call &call) {
  std::string_view text = call.arg;
  if (equal_ignoring_case(text, "all")) {
    delete_all_regions(call.sd);
    return SIM_RC_OK;
  }
  const sim_core_place place = consume_place(text);
  std::vector<sim_memopt> &regions = call.sd.memory.regions;
  const auto region =
      std::ranges::find_if(regions, [&](const sim_core_place &each) { return each == place; });
  if (region == regions.end()) {
    return sim_option_error(call, "Memory at 0x%lx not found, not deleted\n", place.base);
  }
  detach(call.sd, *region);
  regions.erase(region);
  return SIM_RC_OK;
}

SIM_RC memory_region(const sim_option_call &call) {
  std::string_view text = call.arg;
  std::optional<sim_memopt> region = consume_region(call, text);
  if (!region) return SIM_RC_FAIL;
  if (consume(text, ',')) region->modulo = static_cast<std::uint32_t>(sim_consume_number(text));
  add_region(call.sd, std::move(*region));
  return SIM_RC_OK;
}

SIM_RC memory_alias(const sim_option_call &call) {
  std::string_view text = call.arg;
  std::optional<sim_memopt> parsed = consume_region(call, text);
  if (!parsed) return SIM_RC_FAIL;
  sim_memopt &region = add_region(call.sd, std::move(*parsed));
  while (consume(text, ',')) add_alias(call.sd, region, consume_place(text, region));
  return SIM_RC_OK;
}

SIM_RC memory_size(const sim_option_call &call) {
  std::string_view text = call.arg;
  sim_memopt region;
  consume_size(text, region);
  add_region(call.sd, std::move(region));
  return SIM_RC_OK;
}

/// Without an argument the fill is 0.
SIM_RC memory_fill(const sim_option_call &call) {
  std::string_view text = call.arg ? call.arg : "";
  const std::uint64_t value = sim_consume_number(text);
  if (value > UINT8_MAX) return sim_option_error(call, "Missing fill value between 0 and 255\n");
  call.sd.memory.fill = value;
  return SIM_RC_OK;
}

SIM_RC memory_mapfile(const sim_option_call &call) {
  unique_fd &file = call.sd.memory.map_file;
  if (file) return sim_option_error(call, "Duplicate memory-mapfile option\n");
  file.reset(open(call.arg, O_RDWR | O_CLOEXEC));
  if (file) return SIM_RC_OK;
  return sim_option_error(call, "Cannot open file `%s': %s\n", call.arg, std::strerror(errno));
}

std::string describe(const sim_core_place &place) {
  std::string text;
  if (place.space != 0) string_appendf(text, "0x%lx:", long{place.space});
  string_appendf(text, "0x%08lx", place.base);
  if (place.level != 0) string_appendf(text, "@0x%lx", long{place.level});
  return text;
}

SIM_RC memory_info(const sim_option_call &call) {
  sim_io_printf(call.sd, "Memory maps:\n");
  for (const sim_memopt &region : call.sd.memory.regions) {
    std::string line =
        concat(" memory", region.aliases.empty() ? " region " : " alias ", describe(region));
    string_appendf(line, ",0x%lx", region.nr_bytes);
    if (region.modulo != 0) string_appendf(line, "%%0x%lx", long{region.modulo});
    for (const sim_core_place &alias : region.aliases) line.append(",").append(describe(alias));
    sim_io_printf(call.sd, "%s\n", line.c_str());
  }
  return SIM_RC_OK;
}

using enum sim_argument;

constexpr sim_option memory_options[] = {
    {.name = "memory-delete",
     .argument = required,
     .argument_name = "ADDRESS|all",
     .help = "Delete memory at ADDRESS (all addresses)",
     .handler = memory_delete},
    {.name = "delete-memory",
     .argument = required,
     .argument_name = "ADDRESS",
     .handler = memory_delete},
    {.name = "memory-region",
     .argument = required,
     .argument_name = "ADDRESS,SIZE[,MODULO]",
     .help = "Add a memory region",
     .handler = memory_region},
    {.name = "memory-alias",
     .argument = required,
     .argument_name = "ADDRESS,SIZE{,ADDRESS}",
     .help = "Add memory shadow",
     .handler = memory_alias},
    {.name = "memory-size",
     .argument = required,
     .argument_name = "<size>[in bytes, Kb (k suffix), Mb (m suffix) or Gb (g suffix)]",
     .help = "Add memory at address zero",
     .handler = memory_size},
    {.name = "memory-fill",
     .argument = required,
     .argument_name = "VALUE",
     .help = "Fill subsequently added memory regions",
     .handler = memory_fill},
    {.name = "memory-clear",
     .help = "Clear subsequently added memory regions",
     .handler = memory_fill},
    {.name = "memory-mapfile",
     .argument = required,
     .argument_name = "FILE",
     .help = "Memory-map next memory region from file",
     .handler = memory_mapfile},
    {.name = "memory-info", .help = "List configurable memory regions", .handler = memory_info},
    {.name = "info-memory", .handler = memory_info},
};

SIM_RC sim_memory_init(sim_state &sd) {
  sd.memory.fill.reset();
  sd.memory.map_file.reset();
  return SIM_RC_OK;
}

}  // namespace

void sim_memory_unmapper::operator()(std::uint8_t *block) const { munmap(block, length); }

bool sim_memopt::starts_at(std::uint64_t address) const {
  return base == address ||
         std::ranges::find(aliases, address, &sim_core_place::base) != aliases.end();
}

void sim_memopt_install(sim_state &sd) {
  sim_add_option_table(sd.options, memory_options);
  sd.modules.uninstall.push_back(delete_all_regions);
  sd.modules.init.push_back(sim_memory_init);
}
