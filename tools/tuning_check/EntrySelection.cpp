/*
 * Finds stored entries that no lookup reaches, by comparing their keys with the values a lookup
 * can ask for at each level. CheckSelection first gathers the entries by key values, a later
 * duplicate taking the place of the earlier one, and then tests the survivors against that
 * complete map. The value sets come from LookupKeyValues, where an empty set means no limit, so an
 * unlisted key can hide a warning but not cause one.
 */
#include "tools/tuning_check/EntrySelection.h"

#include <algorithm>
#include <map>

#include "config/SelectionKeys.h"
#include "config/TreeNode.h"

namespace TuningCheck {
namespace {

using KeyValues = std::vector<int32_t>;

// The frame-rate kinds the request can give: dynamic, 30 fps, 60 fps, any other rate.
std::set<int32_t> FpsKinds() {
    return {Config::GetFpsType(1, 30), Config::GetFpsType(0, 30), Config::GetFpsType(0, 60),
            Config::GetFpsType(0, 24)};
}

std::set<int32_t> ResolutionKeys(bool croppedShareKind2) {
    std::set<int32_t> keys;
    // -1 and 10 lie just outside the kinds 0 to 9 and bring in the key -1. That makes 11 keys, or
    // 8 when kinds 2 to 5 share one.
    for (int32_t kind = -1; kind <= 10; ++kind) {
        keys.insert(LookupResolutionKey(kind, croppedShareKind2));
    }
    return keys;
}

std::string ListText(const std::set<int32_t>& values) {
    std::string text;
    size_t left = values.size();
    for (int32_t value : values) {
        --left;
        // `left` counts the values still to come: 1, 2 and 3 become "1, 2 or 3".
        text += std::to_string(value) + (left > 1 ? ", " : left == 1 ? " or " : "");
    }
    return text;
}

KeyValues ValuesOf(const KeyedEntry& entry) {
    KeyValues values;
    for (const Config::Attribute& key : entry.keys) {
        values.push_back(key.value);
    }
    return values;
}

// The key values at `level` of the stored entries that share the first `level` keys of `values`.
std::set<int32_t> Siblings(const std::map<KeyValues, int>& stored, const KeyValues& values,
                           size_t level) {
    std::set<int32_t> siblings;
    for (const auto& [other, line] : stored) {
        // At level 0 the compared range is empty, so all stored entries match. Entries need
        // equally many keys, or `other[level]` would run past the end.
        if (std::equal(values.begin(), values.begin() + static_cast<long>(level), other.begin())) {
            siblings.insert(other[level]);
        }
    }
    return siblings;
}

// Why the stored entry with `values` is never selected, or "".
std::string UnreachableBecause(const std::string& section, const KeyedEntry& entry,
                               const std::map<KeyValues, int>& stored) {
    const KeyValues values = ValuesOf(entry);
    for (size_t level = 0; level < values.size(); ++level) {
        const std::string key = entry.keys[level].name;
        const std::set<int32_t> asked = LookupKeyValues(section, key);
        const int32_t value = values[level];
        // -1 can itself be asked for: resolution kind 10 gives the key -1, so a -1 resolution
        // entry passes here.
        if (asked.empty() || asked.count(value) != 0) {
            continue;
        }
        if (value != Config::kAnyKey) {
            return "the lookup never asks for " + key + "=" + std::to_string(value) +
                   " (only for " + ListText(asked) + ")";
        }
        // With algoType 1, 2 and 3 all stored beside it, a -1 entry is shadowed; with only 1 and
        // 2, a lookup for 3 still takes it. std::includes needs sorted ranges, which the sets
        // give.
        const std::set<int32_t> siblings = Siblings(stored, values, level);
        if (std::includes(siblings.begin(), siblings.end(), asked.begin(), asked.end())) {
            return "the lookup asks only for " + key + "=" + ListText(asked) +
                   ", and entries beside this one have " + (asked.size() > 1 ? "each" : "it") +
                   ", so " + key + "=-1 is never taken";
        }
    }
    return "";
}

}  // namespace

int32_t LookupResolutionKey(int32_t resolutionType, bool croppedShareKind2) {
    const int32_t key = Config::GetResolutionType(resolutionType);
    return croppedShareKind2 && key >= 2 && key <= 5 ? 2 : key;
}

std::set<int32_t> LookupKeyValues(const std::string& section, const std::string& key) {
    // These groups have to match the flag PrintStream passes to LookupResolutionKey: true for EIS
    // and OISSensor, false for ScalingMode and RecedePadFree.
    const bool frameKeyed = section == "EIS" || section == "OISSensor";
    const bool cropKeyed = section == "ScalingMode" || section == "RecedePadFree";
    if (key == "fps") {
        return FpsKinds();
    }
    if (key == "resolution" && (frameKeyed || cropKeyed)) {
        return ResolutionKeys(frameKeyed);
    }
    if (key == "stabMode" && cropKeyed) {
        return {1};  // the per-frame flow looks these two up for standard video only
    }
    if (key == "algoType") {
        return {1, 2, 3};  // a start with another smoothing kind fails
    }
    return {};
}

void CheckSelection(const std::string& section, const std::vector<KeyedEntry>& entries,
                    Where where) {
    std::map<KeyValues, int> stored;
    for (const KeyedEntry& entry : entries) {
        auto [at, inserted] = stored.emplace(ValuesOf(entry), entry.line);
        if (!inserted) {
            where.findings.Warn(where.file, entry.line,
                                section + " entry with the same keys as the entry at line " +
                                    std::to_string(at->second) +
                                    ", which it replaces (the later entry wins)");
            at->second = entry.line;
        }
    }
    // Needs a second pass, because an entry further down can be the one that shadows an earlier
    // -1.
    for (const KeyedEntry& entry : entries) {
        if (stored.at(ValuesOf(entry)) != entry.line) {
            continue;  // replaced, reported above
        }
        const std::string because = UnreachableBecause(section, entry, stored);
        if (!because.empty()) {
            where.findings.Warn(where.file, entry.line,
                                section + " entry is never selected: " + because);
        }
    }
}

}  // namespace TuningCheck
