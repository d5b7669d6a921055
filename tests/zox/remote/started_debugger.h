// The debugger brought up once for all the tests of this program, with its command tables and its
// serial interfaces.

#pragma once

void start_debugger();
