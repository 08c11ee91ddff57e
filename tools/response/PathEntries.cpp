/*
 * Turns a tuning file into a flat list of path-smoothing entries, kept in file order.
 * ReadPathEntries walks the children of the root and hands each matching element to GyroEntry or
 * FeatureEntry. Both go through ReadRecord for the keys and values, then sort the weights into one
 * AxisWeights per axis. A problem inside one element marks that entry incomplete, while a file
 * that cannot be read sets the error text and gives no entries.
 */
#include "tools/response/PathEntries.h"

#include "config/ConfigParse.h"
#include "config/MallocAllocator.h"
#include "config/PQKeyedParams.h"
#include "config/SectionReader.h"

namespace Response {
namespace {

// The callers pass wr first, but the aggregate takes it last, after a fourth weight fixed at zero,
// so the order here matters.
AxisWeights Axis(float wr, float w1, float w2, float w3) {
    return AxisWeights{w1, w2, w3, 0.0f, wr};
}

template <typename Record>
bool ReadRecord(const tinyxml2::XMLElement* element, const char* section, PathEntry& entry,
                Record& record) {
    typename Record::Attributes keys;
    // The && skips the items once the keys fail, and the weights then stay as the record was
    // constructed. The entry is still filled in below, so a caller can name its line and keys.
    const bool read =
        Config::ReadKeys(element, Record::Attributes::Tie(keys), section) == RC_Success &&
        Config::ReadItems(element, Record::Tie(record), section) == RC_Success;
    entry.section = section;
    entry.line = element->GetLineNum();
    entry.cameraIndex = keys.cameraIndex.value;
    entry.algoType = keys.algoType.value;
    entry.stabMode = keys.stabMode.value;
    entry.complete = read;
    return read;
}

PathEntry GyroEntry(const tinyxml2::XMLElement* element) {
    PathEntry entry;
    Config::PathSmooth3DParams r;
    ReadRecord(element, "PathSmooth3D", entry, r);
    entry.axisCount = 3;
    entry.axes[0] = Axis(r.wQrX3D.value, r.wQ1X3D.value, r.wQ2X3D.value, r.wQ3X3D.value);
    entry.axes[1] = Axis(r.wQrY3D.value, r.wQ1Y3D.value, r.wQ2Y3D.value, r.wQ3Y3D.value);
    entry.axes[2] = Axis(r.wQrZ3D.value, r.wQ1Z3D.value, r.wQ2Z3D.value, r.wQ3Z3D.value);
    return entry;
}

PathEntry FeatureEntry(const tinyxml2::XMLElement* element) {
    PathEntry entry;
    Config::PathSmooth5DParams r;
    ReadRecord(element, "PathSmooth5D", entry, r);
    entry.axisCount = 2;
    entry.axes[0] = Axis(r.wQrX5D.value, r.wQ1X5D.value, r.wQ2X5D.value, r.wQ3X5D.value);
    entry.axes[1] = Axis(r.wQrY5D.value, r.wQ1Y5D.value, r.wQ2Y5D.value, r.wQ3Y5D.value);
    return entry;
}

}  // namespace

std::vector<PathEntry> ReadPathEntries(const std::string& pqPath, std::string& error) {
    Config::ConfigParse reader(pqPath.c_str(), Config::kMallocAllocator);
    const RetCode rc = reader.ReadConfig();
    std::vector<PathEntry> entries;
    // A root is needed as well as a success code, because the loop below dereferences it.
    if (rc != RC_Success || reader.RootElement() == nullptr) {
        error = pqPath + ": cannot be read as a tuning file (" + RetCodeToString(rc) + ")";
        return entries;
    }
    for (const tinyxml2::XMLElement* e = reader.RootElement()->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        if (name == "PathSmooth3D") {
            entries.push_back(GyroEntry(e));
        } else if (name == "PathSmooth5D") {
            entries.push_back(FeatureEntry(e));
        }
    }
    return entries;
}

}  // namespace Response
