// One named tuning value. Every tuning record is an ordered list of these; the order is the read
// order and the print order. Names are string literals owned by the record definitions.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "common/base/RetCode.h"

namespace Config {

// T is int32_t, float (32-bit) or std::string.
template <typename T>
struct EISXMLItem {
    const char* name;
    T value;
};

// Calls visit(item) on every item of a tuple of item references, in order, and stops at the first
// call that returns a non-zero code; returns that code (RC_Success when all succeeded).
template <typename Tuple, typename Visit>
RetCode VisitItems(Tuple&& items, Visit&& visit) {
    RetCode rc = RC_Success;
    std::apply([&](auto&... item) { (void)(((rc = visit(item)) == RC_Success) && ...); },
               std::forward<Tuple>(items));
    return rc;
}

// The items of a record, as a tuple of references (const or not, following the record).
template <typename Record>
auto ItemsOf(Record& record) {
    return std::remove_const_t<Record>::Tie(record);
}

}  // namespace Config
