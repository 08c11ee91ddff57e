// Which entries of a keyed section a lookup can select. A lookup walks the keys in order and at
// each level takes the child of the exact key, else the -1 child, never going back; so an entry
// is out of reach only when a key value is one the library never asks for, or when its -1 sits
// beside entries for every value the library can ask for at that level.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "config/AttributeList.h"
#include "tools/tuning_check/ElementCheck.h"

namespace TuningCheck {

// One entry the library stores: the line of its element and its keys in tree-level order.
struct KeyedEntry {
    int line;
    std::vector<Config::Attribute> keys;
};

// The values the per-frame lookup can ask for at the key `key` of `section`; empty when any
// 32-bit value can come (camera, sensor mode, scene and the like come from the caller).
std::set<int32_t> LookupKeyValues(const std::string& section, const std::string& key);

// The resolution key a lookup uses for a resolution kind: the kind when it is 0..9, else -1; the
// EIS and OIS lookups (`croppedShareKind2`) take the cropped kinds 2 to 5 under the 1080p kind 2,
// the override both of their callers pass.
int32_t LookupResolutionKey(int32_t resolutionType, bool croppedShareKind2);

// Warnings for entries with the keys of an earlier one (the later replaces it) and for entries
// that no lookup can select.
void CheckSelection(const std::string& section, const std::vector<KeyedEntry>& entries,
                    Where where);

}  // namespace TuningCheck
