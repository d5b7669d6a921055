// The passes that lead from the statement tree to a link in which everything has its address.
#pragma once

/// Opens the output, loads the inputs, places and sizes their sections and sets the entry point.
/// The emulation's hooks and the library rely on the order of the passes.
void lang_process();
