// The target data cache and "info dcache".

#include "zox/target/dcache.h"

#include <algorithm>

#include "zox/arch/zoxarch.h"
#include "zox/base/scanning.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/target/memory_regions.h"
#include "zox/target/target.h"

namespace {

dcache the_cache;
bool dcache_enabled_p;

constexpr CORE_ADDR line_address(CORE_ADDR address) {
  return address & ~CORE_ADDR{dcache::line_size - 1};
}

void dcache_info(std::string_view args, bool) {
  const dcache &cache = target_dcache();
  if (!args.empty()) {
    const bool digits =
        std::all_of(args.begin(), args.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
      printf_filtered(_("Usage: info dcache [linenumber]\n"));
      return;
    }
    const auto wanted = static_cast<unsigned long>(leading_int(args));
    if (wanted >= cache.lines().size()) {
      printf_filtered(_("No such cache line exists.\n"));
      return;
    }
    const auto &[address, block] = *std::next(cache.lines().begin(), wanted);
    printf_filtered(_("Line %d: address %s [%d hits]\n"), static_cast<int>(wanted),
                    paddress(target_zoxarch, address), block.refs);
    for (int i = 0; i < dcache::line_size; ++i) {
      printf_filtered("%02x ", block.data[i]);
      if (i % 16 == 15 && i != dcache::line_size - 1) printf_filtered("\n");
    }
    printf_filtered("\n");
    return;
  }
  printf_filtered(_("Dcache line width %d, maximum size %d\n"), dcache::line_size,
                  dcache::max_lines);
  if (cache.owner() == null_ptid) {
    printf_filtered(_("No data cache available.\n"));
    return;
  }
  printf_filtered(_("Contains data for %s\n"), target_pid_to_str(cache.owner()).c_str());
  int index = 0, hits = 0;
  for (const auto &[address, block] : cache.lines()) {
    printf_filtered(_("Line %d: address %s [%d hits]\n"), index++,
                    paddress(target_zoxarch, address), block.refs);
    hits += block.refs;
  }
  printf_filtered(_("Cache state: %d active lines, %d hits\n"), index, hits);
}

}  // namespace

dcache &target_dcache() { return the_cache; }

void target_dcache_invalidate() { the_cache.invalidate(); }

void dcache::invalidate() {
  lines_.clear();
  oldest_.clear();
  owner_ = null_ptid;
}

dcache::line *dcache::hit(CORE_ADDR address) {
  auto found = lines_.find(line_address(address));
  if (found == lines_.end()) return nullptr;
  ++found->second.refs;
  return &found->second;
}

dcache::line &dcache::fresh_line(CORE_ADDR address) {
  if (static_cast<int>(lines_.size()) >= max_lines) {
    lines_.erase(oldest_.front());
    oldest_.pop_front();
  }
  const CORE_ADDR start = line_address(address);
  oldest_.push_back(start);
  line &block = lines_[start];
  block = line{.addr = start};
  return block;
}

bool dcache::fill(line &block) {
  int done = 0;
  while (done < line_size) {
    const CORE_ADDR at = block.addr + done;
    const mem_region &region = lookup_mem_region(at);
    int piece = line_size - done;
    if (region.hi != 0 && region.hi < block.addr + line_size) {
      piece = static_cast<int>(region.hi - at);
    }
    if (region.attrib.mode != MEM_WO) {
      const LONGEST got = target_read(&current_target, TARGET_OBJECT_RAW_MEMORY, nullptr,
                                      block.data.data() + done, at, piece);
      if (got < piece) return false;
    }
    done += piece;
  }
  return true;
}

void dcache::discard(CORE_ADDR address) {
  const CORE_ADDR start = line_address(address);
  if (lines_.erase(start)) oldest_.erase(std::find(oldest_.begin(), oldest_.end(), start));
}

int dcache::xfer_memory(target_ops *layer, CORE_ADDR address, zox_byte *buffer, int length,
                        bool write) {
  if (inferior_ptid != owner_) {
    invalidate();
    owner_ = inferior_ptid;
  }
  if (write) {
    const LONGEST written =
        target_write(layer, TARGET_OBJECT_RAW_MEMORY, nullptr, buffer, address, length);
    if (written <= 0) return static_cast<int>(written);
    length = static_cast<int>(written);
    update(address, buffer, length);
    return length;
  }
  for (int i = 0; i < length; ++i) {
    const CORE_ADDR at = address + i;
    line *block = hit(at);
    if (!block) {
      block = &fresh_line(at);
      if (!fill(*block)) {
        discard(at);
        return i;
      }
    }
    buffer[i] = block->data[at - block->addr];
  }
  return length;
}

void dcache::update(CORE_ADDR address, const zox_byte *buffer, int length) {
  for (int i = 0; i < length; ++i) {
    auto found = lines_.find(line_address(address + i));
    if (found != lines_.end()) found->second.data[address + i - found->first] = buffer[i];
  }
}

void _initialize_dcache() {
  add_setshow_boolean_cmd(
      "remotecache", class_support, dcache_enabled_p, setlist, showlist,
      {.set_doc = _("Set cache use for remote targets."),
       .show_doc = _("Show cache use for remote targets."),
       .help_doc = _("This used to enable the data cache for remote targets.  The cache\n"
                     "functionality is now controlled by the memory region system and the\n"
                     "\"stack-cache\" flag; \"remotecache\" now does nothing and\n"
                     "exists only for compatibility reasons."),
       .shown_as = _("Deprecated remotecache flag is %s.\n")});
  add_info("dcache", dcache_info,
           _("Print information on the dcache performance.\n"
             "With no arguments, this command prints the cache configuration and a\n"
             "summary of each line in the cache.  Use \"info dcache <lineno> to dump\"\n"
             "the contents of a given line."));
}
