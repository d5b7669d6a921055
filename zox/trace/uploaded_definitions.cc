// Reading the definitions a target reports, and merging them into the local tracepoints and trace
// state variables.

#include "zox/trace/uploaded_definitions.h"

#include "pallum/hex.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/output/printing.h"
#include "zox/trace/trace_state_variable.h"
#include "zox/trace/tracepoint.h"

namespace {

/// A cursor over a definition's hexadecimal fields.
struct definition_reader {
  // The reader's own methods leave pos no greater than text.size(), so callers can pass it to
  // substr. The text is only viewed, so it must outlive the reader.
  std::string_view text;
  std::size_t pos = 0;

  // Reads digits up to the first character that is not hexadecimal and leaves that one unread:
  // "1f:" gives 1 * 16 + 15 = 31 with pos at the colon. An empty field gives 0, and past sixteen
  // digits only the low 64 bits remain.
  ULONGEST hex() {
    ULONGEST value = 0;
    while (pos < text.size() && hex_p(text[pos])) value = value * 16 + hex_value(text[pos++]);
    return value;
  }
  /// Steps over the separator after a field.
  void separator() {
    // Which character is skipped is not checked. At the end this does nothing, so missing trailing
    // fields read as 0.
    if (pos < text.size()) ++pos;
  }
  bool at_end() const { return pos >= text.size(); }
  // The end of the text reads as a null character, which matches none of the letters that
  // parse_tracepoint_definition looks for.
  char next() { return pos < text.size() ? text[pos++] : '\0'; }
};

/// A piece after its "A" or "S": number, address, then the text of the piece.
void parse_action_piece(definition_reader &in, uploaded_tp **list, bool stepping) {
  const int number = static_cast<int>(in.hex());
  in.separator();
  const ULONGEST address = in.hex();
  in.separator();
  // An action piece may come before its "T" piece; the record is then made here with default
  // fields, and the "T" piece fills them in later.
  uploaded_tp *record = get_uploaded_tp(number, address, list);
  std::vector<std::string> &pieces = stepping ? record->step_actions : record->actions;
  if (pieces.size() < max_uploaded_pieces) pieces.emplace_back(in.text.substr(in.pos));
}

// The target's number, the condition, the actions and the enabled state play no part in the match.
// One location at the address is enough, and the first tracepoint that fits wins.
breakpoint *find_matching_tracepoint(const uploaded_tp &definition) {
  for (breakpoint *t : all_tracepoints()) {
    if (t->type != definition.type || t->step_count != definition.step ||
        t->pass_count != definition.pass) {
      continue;
    }
    for (bp_location *loc = t->loc; loc; loc = loc->next) {
      if (loc->address == definition.addr) return t;
    }
  }
  return nullptr;
}

breakpoint *create_tracepoint_from_upload(const uploaded_tp &definition) {
  const std::string location = std::string("*") + paddress(target_zoxarch, definition.addr);
  create_tracepoint(location, definition.type == bp_fast_tracepoint, false,
                    definition.enabled != 0);
  set_tracepoint_count(breakpoint_count);
  // The new tracepoint is found by its number alone, so nothing may create another breakpoint
  // between the creation and this lookup. A null result goes back to the merge, which skips the
  // definition.
  breakpoint *t = get_tracepoint(breakpoint_count);
  if (t && definition.pass > 0) t->pass_count = definition.pass;
  if (!definition.cond.empty()) printf_filtered(_("Want to restore a condition\n"));
  if (!definition.actions.empty()) printf_filtered(_("Want to restore action list\n"));
  if (!definition.step_actions.empty()) printf_filtered(_("Want to restore action list\n"));
  return t;
}

trace_state_variable *create_tsv_from_upload(const uploaded_tsv &definition) {
  const std::string base = definition.name.empty() ? "__tsv" : definition.name;
  std::string candidate = definition.name.empty() ? "__tsv_0" : definition.name;
  // Tries names until one is free. With "__tsv_0" taken, the first pass builds "__tsv_0" again and
  // the second "__tsv_1". A named definition arrives here only after its own name was not found,
  // so it keeps that name.
  for (int counter = 0; find_trace_state_variable(candidate); ++counter) {
    candidate = base + "_" + std::to_string(counter);
  }
  trace_state_variable *variable = create_trace_state_variable(candidate);
  variable->initial_value = definition.initial_value;
  variable->builtin = definition.builtin;
  return variable;
}

}  // namespace

// Finds or makes the record for a number and address together; one number at two addresses gives
// two records. New records go to the front, so the list runs from the newest to the oldest.
uploaded_tp *get_uploaded_tp(int number, ULONGEST address, uploaded_tp **list) {
  for (uploaded_tp *each = *list; each; each = each->next.get()) {
    if (each->number == number && each->addr == address) return each;
  }
  auto made = std::make_unique<uploaded_tp>();
  made->number = number;
  made->addr = address;
  // The new record takes ownership of the old head before *list is replaced. The head itself is
  // held by a raw pointer, so the list needs free_uploaded_tps in the end.
  made->next.reset(*list);
  *list = made.release();
  return *list;
}

// Here the number alone identifies a record, so a second definition with the same number
// overwrites the first one's fields.
uploaded_tsv *get_uploaded_tsv(int number, uploaded_tsv **list) {
  for (uploaded_tsv *each = *list; each; each = each->next.get()) {
    if (each->number == number) return each;
  }
  auto made = std::make_unique<uploaded_tsv>();
  made->number = number;
  made->next.reset(*list);
  *list = made.release();
  return *list;
}

// A target may report any number of definitions, so the lists are freed without recursion.
void free_uploaded_tps(uploaded_tp **list) {
  for (uploaded_tp *each = *list; each;) {
    // The rest of the list is detached before the delete; otherwise destroying this record would
    // destroy its successors through next and leave the loop with a dangling pointer.
    uploaded_tp *next = each->next.release();
    delete each;
    each = next;
  }
  *list = nullptr;
}

void free_uploaded_tsvs(uploaded_tsv **list) {
  for (uploaded_tsv *each = *list; each;) {
    uploaded_tsv *next = each->next.release();
    delete each;
    each = next;
  }
  *list = nullptr;
}

// "T2:401000:E:0:a" gives number 2, address 0x401000, enabled, step 0 and pass 10. The record is
// looked up only after the whole piece has been read, so a malformed "T" piece raises its error
// with the list unchanged.
void parse_tracepoint_definition(std::string_view text, uploaded_tp **list) {
  definition_reader in{text};
  const char kind = in.next();
  if (kind == 'A' || kind == 'S') return parse_action_piece(in, list, kind == 'S');
  if (kind != 'T') error(_("Invalid tracepoint piece"));
  const int number = static_cast<int>(in.hex());
  in.separator();
  const ULONGEST address = in.hex();
  in.separator();
  const bool enabled = in.next() == 'E';
  in.separator();
  const int step = static_cast<int>(in.hex());
  in.separator();
  const int pass = static_cast<int>(in.hex());
  int type = bp_tracepoint;
  std::string condition;
  while (!in.at_end()) {
    in.separator();
    const char field = in.next();
    if (field == 'F') {
      type = bp_fast_tracepoint;
      in.hex();  // the size is not kept
    } else if (field == 'X') {
      const ULONGEST length = in.hex();
      in.separator();
      // The condition's text is twice its byte count; a count past the definition's end is
      // damage, not a reason to read on.
      if (length > (text.size() - in.pos) / 2) error(_("Invalid tracepoint piece"));
      // The check above halves the remaining text instead of doubling length, so 2 * length cannot
      // overflow here. For "X3,aabbcc" the six characters after the comma are taken.
      condition = std::string(text.substr(in.pos, 2 * length));
      in.pos += 2 * length;
    } else {
      warning(_("Unrecognized char '%c' in tracepoint definition, skipping rest"), field);
      // The fields read before the unknown one are kept and still stored below.
      break;
    }
  }
  // This may be a record that an action piece made earlier; its action lists are left as they are.
  uploaded_tp *record = get_uploaded_tp(number, address, list);
  record->type = type;
  record->enabled = enabled;
  record->step = step;
  record->pass = pass;
  record->cond = std::move(condition);
}

// "1:a:0:666f6f" gives number 1, initial value 10, builtin 0 and the name "foo".
void parse_tsv_definition(std::string_view text, uploaded_tsv **list) {
  definition_reader in{text};
  const int number = static_cast<int>(in.hex());
  in.separator();
  // The digits carry the value's two's complement bits, so sixteen f digits read as -1.
  const LONGEST initial = static_cast<LONGEST>(in.hex());
  in.separator();
  const int builtin = static_cast<int>(in.hex());
  in.separator();
  std::string name;
  const std::string_view encoded = text.substr(in.pos);
  // Two digits make one character. A lone last digit is dropped, and a character that is not
  // hexadecimal ends the name.
  for (std::size_t i = 0; i + 1 < encoded.size(); i += 2) {
    if (!hex_p(encoded[i]) || !hex_p(encoded[i + 1])) break;
    name += static_cast<char>(hex_value(encoded[i]) * 16 + hex_value(encoded[i + 1]));
  }
  uploaded_tsv *record = get_uploaded_tsv(number, list);
  record->initial_value = initial;
  record->builtin = builtin;
  record->name = std::move(name);
}

void merge_uploaded_tracepoints(uploaded_tp **list) {
  for (uploaded_tp *definition = *list; definition; definition = definition->next.get()) {
    const char *address = paddress(target_zoxarch, definition->addr);
    breakpoint *t = find_matching_tracepoint(*definition);
    if (t) {
      printf_filtered(_("Assuming tracepoint %d is same as target's tracepoint %d at %s.\n"),
                      t->number, definition->number, address);
    } else if ((t = create_tracepoint_from_upload(*definition))) {
      printf_filtered(_("Created tracepoint %d for target's tracepoint %d at %s.\n"), t->number,
                      definition->number, paddress(target_zoxarch, definition->addr));
    } else {
      printf_filtered(
          _("Failed to create tracepoint for target's tracepoint %d at %s, skipping it.\n"),
          definition->number, address);
      continue;
    }
    // Reached for matched and created tracepoints alike; it ties the local tracepoint to the
    // target's number.
    t->target_number = definition->number;
  }
  // The records are gone and *list is null after this, so pointers from get_uploaded_tp must not
  // be kept across a merge.
  free_uploaded_tps(list);
}

void merge_uploaded_trace_state_variables(uploaded_tsv **list) {
  // Local numbers are cleared first, so that 0 marks the variables no definition has claimed when
  // the last loop runs.
  for (trace_state_variable &variable : tvariables) variable.number = 0;
  int highest = 0;
  for (uploaded_tsv *definition = *list; definition; definition = definition->next.get()) {
    trace_state_variable *variable =
        definition->name.empty() ? nullptr : find_trace_state_variable(definition->name);
    if (variable) {
      printf_filtered(_("Assuming trace state variable $%s is same as target's variable %d.\n"),
                      variable->name.c_str(), definition->number);
    } else {
      variable = create_tsv_from_upload(*definition);
      printf_filtered(_("Created trace state variable $%s for target's variable %d.\n"),
                      variable->name.c_str(), definition->number);
    }
    variable->number = definition->number;
    highest = std::max(highest, definition->number);
  }
  for (trace_state_variable &variable : tvariables) {
    // Unclaimed variables are numbered after the target's highest, so they cannot collide with its
    // numbers: if the target uses 1 and 4, they get 5, 6 and so on.
    if (variable.number == 0) variable.number = ++highest;
  }
  free_uploaded_tsvs(list);
}
