// Writing the output: the placed statements become the library's link orders, and it does the rest.
#pragma once

void jovwrite();

/// For --split-by-reloc and --split-by-file: moves link orders into further output sections.
void split_output_sections();
