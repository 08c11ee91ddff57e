// Tuning files for the checker tests, written from the records' own item lists and defaults so
// that a test states only what it changes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "config/AlgoXMLConfig.h"
#include "config/PQXMLConfig.h"
#include "config/SectionReader.h"
#include "tools/tuning_check/ItemText.h"
#include "tools/tuning_check/TuningCheck.h"

namespace tuning_check_test {

// The item elements of a record at its defaults, one per line.
template <typename Record>
std::string ItemLines(Record record) {
    std::string text;
    std::apply(
        [&text](const auto&... item) {
            auto line = [&text](const auto& one) {
                std::string value = TuningCheck::ValueText(one.value);
                if (value.front() == '"') {
                    value = value.substr(1, value.size() - 2);
                }
                text += "    <" + std::string(one.name) + ">" + value + "</" + one.name + ">\n";
            };
            (line(item), ...);
        },
        Config::FileItemsOf(record));
    return text;
}

// An entry of a keyed section with the given attribute text (every key -1 when empty).
template <typename T>
std::string KeyedEntry(const std::string& section, std::string keys = "") {
    if (keys.empty()) {
        typename T::Attributes any;
        std::apply(
            [&keys](const auto&... key) {
                ((keys += std::string(" ") + key.name + "=\"-1\""), ...);
            },
            Config::ItemsOf(any));
    } else {
        keys = " " + keys;
    }
    return "  <" + section + keys + ">\n" + ItemLines(T()) + "  </" + section + ">\n";
}

template <typename Record>
std::string FlatSection(const std::string& section) {
    return "  <" + section + ">\n" + ItemLines(Record()) + "  </" + section + ">\n";
}

// param_algo.xml with every section at its defaults, but smoothing kind 1 (a start refuses the
// default 0).
inline std::string AlgoText(const std::string& extra = "") {
    Config::AlgoXMLConfig c;
    std::string text = "<EISAlgoParams>\n" + FlatSection<Config::ControlFlagParams>("ControlFlag");
    text.replace(text.find("<algoType>0<"), 12, "<algoType>1<");
    text += FlatSection<Config::AlgoSolvingParams>(c.algoSolving.name) +
            FlatSection<Config::RatioThreshParams>(c.ratioThresh.name) +
            FlatSection<Config::AbnormalJudgeParams>(c.abnormalJudge.name) +
            FlatSection<Config::MotionStatusParams>(c.motionStatus.name) +
            FlatSection<Config::ResolutionSizeParams>(c.defaultResolutionSize.name);
    return text + extra + "</EISAlgoParams>\n";
}

// param_pq.xml with one catch-all entry in each keyed section and both flat sections, then
// `extra` (further elements) before the end.
inline std::string PQText(const std::string& extra = "") {
    using namespace Config;
    return "<EISPQParams>\n" + KeyedEntry<AFParams>("AF") + KeyedEntry<ExpoParams>("ExposureTime") +
           KeyedEntry<OISSensorParams>("OISSensor") + KeyedEntry<EISParams>("EIS") +
           KeyedEntry<DistortParams>("DistortCorrection") +
           KeyedEntry<RecedeStabilizationParams>("RecedeStabilization") +
           KeyedEntry<ScalingModeParams>("ScalingMode") +
           KeyedEntry<RecedePadFreeParams>("RecedePadFree") +
           KeyedEntry<PathSmooth5DParams>("PathSmooth5D") +
           KeyedEntry<PathSmooth3DParams>("PathSmooth3D") +
           KeyedEntry<OISServeOnParams>("OISServeOn") + KeyedEntry<DisFitParams>("DisFit") +
           FlatSection<FaceDeformationParams>("FaceDeformation") +
           FlatSection<FaceStabilizationParams>("FaceStabilization") + extra + "</EISPQParams>\n";
}

// Line (from 1) of the first line of `text` holding `part`.
inline int LineOf(const std::string& text, const std::string& part) {
    const size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

struct Checked {
    TuningCheck::Findings findings;
    std::string table;
    std::string algoPath, pqPath, devicePath;

    // Findings as "line: level: text" for one file.
    std::vector<std::string> Lines(const std::string& path) const {
        std::vector<std::string> lines;
        for (const TuningCheck::Finding& f : findings.Sorted()) {
            if (f.file == path) {
                lines.push_back(std::to_string(f.line) + ": " +
                                (f.level == TuningCheck::Level::Error ? "error" : "warning") +
                                ": " + f.text);
            }
        }
        return lines;
    }
};

inline std::string WriteScratch(const std::string& name, const std::string& text) {
    static const std::string dir = [] {
        char pattern[] = "/tmp/eis_tuning_check_XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

inline Checked Check(const std::string& algo, const std::string& pq,
                     const std::string& device = "") {
    Checked out;
    out.algoPath = WriteScratch("param_algo.xml", algo);
    out.pqPath = WriteScratch("param_pq.xml", pq);
    if (!device.empty()) {
        out.devicePath = WriteScratch("device.xml", device);
    }
    char* table = nullptr;
    size_t size = 0;
    std::FILE* tableOut = open_memstream(&table, &size);
    out.findings = TuningCheck::CheckTuning({out.algoPath, out.pqPath, out.devicePath}, tableOut);
    std::fclose(tableOut);
    out.table = table;
    std::free(table);
    return out;
}

}  // namespace tuning_check_test
