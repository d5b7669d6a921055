// Completing Ada names.
//
// The user types source names; the tables hold encoded ones.  So the typed text is encoded
// before it is compared, and a completion is offered in the source form unless the user typed
// an encoded name ("__") or a verbatim one ("<...>").  A plain word also completes to names
// whose last component starts with it.

#include <cctype>
#include <unordered_set>

#include "zox/base/errors.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"

namespace {

struct completion_request {
  std::string text;  ///< What linkage names must start with.
  bool verbatim = false;
  bool encoded = false;
  bool wild = false;
};

completion_request make_request(std::string_view typed) {
  completion_request request;
  if (typed.starts_with('<')) {
    request.verbatim = request.encoded = true;
    request.text = std::string(typed.substr(1));
    return request;
  }
  request.text = ada_encode(typed);
  for (char &c : request.text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  request.encoded = typed.find("__") != std::string_view::npos;
  request.wild = typed.find('.') == std::string_view::npos && !request.encoded;
  return request;
}

bool has_upper_case(std::string_view name) {
  for (char c : name)
    if (std::isupper(static_cast<unsigned char>(c))) return true;
  return false;
}

/// The completion a linkage name offers, or nothing.
std::optional<std::string> match_name(std::string_view linkage, const completion_request &request) {
  if (linkage.starts_with(request.text)) {
    // Upper case belongs to the compiler's own encodings, which only a verbatim text reaches.
    bool acceptable = request.verbatim || !has_upper_case(linkage);
    if (acceptable && !request.encoded)
      acceptable = ada_decode(linkage).starts_with('<') == request.verbatim;
    if (acceptable) {
      if (request.verbatim) return "<" + std::string(linkage) + ">";
      return request.encoded ? std::string(linkage) : ada_decode(linkage);
    }
  }
  if (request.wild) {
    std::string decoded = ada_decode(linkage);
    size_t dot = decoded.rfind('.');
    std::string_view last =
        std::string_view(decoded).substr(dot == std::string::npos ? 0 : dot + 1);
    if (!decoded.starts_with('<') && last.starts_with(request.text)) return decoded;
  }
  return std::nullopt;
}

class completion_collector {
public:
  completion_collector(std::string_view text, std::string_view word)
      : request_(make_request(text)), text_(text), word_(word) {}

  void offer(const char *linkage) {
    if (!linkage) return;
    std::optional<std::string> match = match_name(linkage, request_);
    if (!match) return;
    std::string adjusted = adjust_to_word(*match);
    if (seen_.insert(adjusted).second) list_.push_back(std::move(adjusted));
  }

  std::vector<std::string> take() { return std::move(list_); }

private:
  /// Completions replace the word being completed, which may start before or after the text.
  std::string adjust_to_word(const std::string &completion) const {
    const char *text_start = text_.data();
    const char *word_start = word_.data();
    if (word_start == text_start) return completion;
    if (word_start > text_start) {
      size_t skip = static_cast<size_t>(word_start - text_start);
      return skip < completion.size() ? completion.substr(skip) : std::string();
    }
    return std::string(word_start, text_start) + completion;
  }

  completion_request request_;
  std::string_view text_, word_;
  std::unordered_set<std::string> seen_;
  std::vector<std::string> list_;
};

}  // namespace

std::vector<std::string> ada_make_symbol_completion_list(std::string_view text,
                                                         std::string_view word) {
  completion_collector collector(text, word);
  for (objfile *file : all_objfiles()) {
    for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next) {
      poll_quit();
      if (pst->readin) continue;
      for (auto slice : {pst->global_symbols(), pst->static_symbols()})
        for (const partial_symbol *psym : slice) collector.offer(psym->ginfo.name);
    }
    for (minimal_symbol &msymbol : objfile_msymbols(file)) {
      poll_quit();
      collector.offer(msymbol.ginfo.name);
    }
  }
  const block *outermost = nullptr;
  for (const block *b = get_selected_block(nullptr); b; b = b->superblock) {
    for (symbol *sym : block_symbols(b->dict)) collector.offer(sym->ginfo.name);
    outermost = b;
  }
  for (int index : {GLOBAL_BLOCK, STATIC_BLOCK})
    for (objfile *file : all_objfiles())
      for (symtab *s = file->symtabs; s; s = s->next) {
        poll_quit();
        if (!s->primary || !s->blockvector) continue;
        const block *b = s->blockvector->blocks[index];
        if (index == STATIC_BLOCK && b == outermost) continue;
        for (symbol *sym : block_symbols(b->dict)) collector.offer(sym->ginfo.name);
      }
  return collector.take();
}
