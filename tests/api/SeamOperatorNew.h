// Global operator new and delete routed through the allocation seam, for the fault-injection
// tests of whole calls (SeamOperatorNew.cpp replaces them in the program it is linked into).
#pragma once

#include <cstdint>

// Blocks handed out by operator new and not yet deleted.
int64_t LiveOperatorNewBlocks();
