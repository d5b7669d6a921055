// The stub's questions about the program's symbol file: "qOffsets" (the sections' relocation on
// the target) and "qSymbol" (addresses of symbols the stub needs, asked one name at a time).

#pragma once

/// Relocates the symbol file by the stub's offsets; quiet when it gives none.
void get_offsets();
/// Answers the stub's symbol questions until it has none left.
void remote_check_symbols();
