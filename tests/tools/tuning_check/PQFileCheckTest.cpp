// The checker's findings about param_pq.xml: entries the library cannot read, entries no lookup
// selects, duplicate keys, unknown names, and missing sections.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TuningText.h"

namespace {

using testing::ElementsAre;
using tuning_check_test::AlgoText;
using tuning_check_test::Check;
using tuning_check_test::KeyedEntry;
using tuning_check_test::LineOf;
using tuning_check_test::PQText;

// Builds the expected text in the "line: level: text" form that Checked::Lines returns. LineOf
// takes the first occurrence, so `part` must be in `text` and first appear on the line the finding
// is expected at.
std::string At(const std::string& text, const std::string& part, const std::string& finding) {
    return std::to_string(LineOf(text, part)) + ": " + finding;
}

// Keeps only the findings filed under param_pq.xml, so one about param_algo.xml would not show
// here. The tests match the whole list, so an extra finding fails them just as a missing one does.
std::vector<std::string> PQFindings(const std::string& pq) {
    const auto checked = Check(AlgoText(), pq);
    return checked.Lines(checked.pqPath);
}

// `keys` must not be empty: KeyedEntry would then write every key as -1, the same keys as the
// catch-all entry already in PQText.
std::string EIS(const std::string& keys) {
    return KeyedEntry<Config::EISParams>("EIS", keys);
}

TEST(PQFileCheck, RequiredSectionMissingFailsTheStart) {
    std::string pq = PQText();
    const size_t from = pq.find("  <AF ");
    // Cuts from the AF element up to the next section, so it relies on PQText writing ExposureTime
    // directly after AF. With no AF element left to point at, the finding is expected at the root
    // element's line.
    pq.erase(from, pq.find("  <ExposureTime") - from);
    EXPECT_THAT(PQFindings(pq),
                ElementsAre(At(pq, "<EISPQParams>",
                               "error: required section AF is missing: the stream start fails")));
}

TEST(PQFileCheck, OptionalSectionMissingUsesTheDefaults) {
    std::string pq = PQText();
    const size_t from = pq.find("  <OISServeOn ");
    // The same cut as for AF, here relying on DisFit following OISServeOn in PQText.
    pq.erase(from, pq.find("  <DisFit") - from);
    EXPECT_THAT(PQFindings(pq), ElementsAre(At(pq, "<EISPQParams>",
                                               "warning: section OISServeOn is missing: every "
                                               "lookup uses the defaults (expoThresh 5000)")));
}

TEST(PQFileCheck, EntryWithoutAKeyFailsTheStartInARequiredSection) {
    // Five of the six EIS keys are given and camera_scene is left out. The catch-all EIS entry
    // before it is complete, yet one unreadable entry is enough to fail the whole file.
    const std::string broken =
        EIS("camera_index=\"1\" gyro_sensor=\"0\" sensor_mode=\"0\" resolution=\"2\" fps=\"1\"");
    const std::string pq = PQText(broken);
    EXPECT_THAT(PQFindings(pq),
                ElementsAre(At(pq, "camera_index=\"1\"",
                               "error: EIS entry: the key attribute camera_scene is missing: the "
                               "file cannot be read, the stream start fails")));
}

TEST(PQFileCheck, EntryWithoutAnItemDropsTheRestOfAnOptionalSection) {
    std::string incomplete = KeyedEntry<Config::DisFitParams>("DisFit", "camera_index=\"3\"");
    // Erases from the item to the end of the string, which takes the closing tag too; the next
    // line puts it back so that the XML stays well formed.
    incomplete.erase(incomplete.find("    <posNumClearThresh>"));
    incomplete += "  </DisFit>\n";
    // The camera 4 entry is the "1" in the expected message. The catch-all DisFit entry stands
    // before the broken one and is not counted.
    const std::string pq =
        PQText(incomplete + KeyedEntry<Config::DisFitParams>("DisFit", "camera_index=\"4\""));
    EXPECT_THAT(PQFindings(pq), ElementsAre(At(pq, "camera_index=\"3\"",
                                               "warning: DisFit entry: the item "
                                               "posNumClearThresh is missing: this entry and the "
                                               "1 DisFit entries after it are not read")));
}

TEST(PQFileCheck, LaterEntryWithTheSameKeysReplacesTheEarlier) {
    const std::string keys =
        "camera_index=\"0\" gyro_sensor=\"0\" sensor_mode=\"0\" resolution=\"2\" fps=\"1\" "
        "camera_scene=\"-1\"";
    // Both entries have identical text, so LineOf could only find the first. The XML comment marks
    // a unique line, and the second entry starts on the line after it.
    const std::string pq = PQText(EIS(keys) + "  <!-- again -->\n" + EIS(keys));
    EXPECT_THAT(PQFindings(pq),
                ElementsAre(std::to_string(LineOf(pq, "<!-- again -->") + 1) +
                            ": warning: EIS entry with the same keys as the entry at line " +
                            std::to_string(LineOf(pq, keys)) +
                            ", which it replaces (the later entry wins)"));
}

struct UnselectedCase {
    // Becomes the suffix of the generated test's name, so it must be unique among the cases and a
    // valid gtest name, without spaces or punctuation.
    const char* name;
    std::string before;      // entries added to the clean file first
    std::string unselected;  // then this one, which no lookup selects
    // The full finding text after "warning: ", compared exactly.
    const char* because;
};

class NeverSelected : public testing::TestWithParam<UnselectedCase> {};

TEST_P(NeverSelected, IsReportedAtTheEntry) {
    // The marker gives the entry's line even when `before` holds a similar entry. The entries in
    // `before` must draw no finding themselves, since exactly one is expected.
    const std::string pq =
        PQText(GetParam().before + "  <!-- unselected -->\n" + GetParam().unselected);
    EXPECT_THAT(PQFindings(pq), ElementsAre(std::to_string(LineOf(pq, "<!-- unselected -->") + 1) +
                                            ": warning: " + GetParam().because));
}

// The fps key holds a kind, not a rate, so 30 matches nothing. In the last case the walk enters
// camera 0, finds the exact stabMode=1 there and takes it; since it does not go back, the
// stabMode=-1 entry is out of reach even for resolutions other than 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeverSelected,
    testing::Values(
        UnselectedCase{"FrameRateKindNeverAsked", "",
                       EIS("camera_index=\"0\" gyro_sensor=\"0\" sensor_mode=\"0\" "
                           "resolution=\"2\" fps=\"30\" camera_scene=\"-1\""),
                       "EIS entry is never selected: the lookup never asks for fps=30 (only for "
                       "-1, 1, 2 or 3)"},
        UnselectedCase{"CroppedResolutionLookedUpAsKind2", "",
                       EIS("camera_index=\"0\" gyro_sensor=\"0\" sensor_mode=\"0\" "
                           "resolution=\"3\" fps=\"1\" camera_scene=\"-1\""),
                       "EIS entry is never selected: the lookup never asks for resolution=3 "
                       "(only for -1, 0, 1, 2, 6, 7, 8 or 9)"},
        UnselectedCase{"WildcardBesideTheOnlyStabilisationMode",
                       KeyedEntry<Config::ScalingModeParams>(
                           "ScalingMode", "camera_index=\"0\" stabMode=\"1\" resolution=\"2\""),
                       KeyedEntry<Config::ScalingModeParams>(
                           "ScalingMode", "camera_index=\"0\" stabMode=\"-1\" resolution=\"-1\""),
                       "ScalingMode entry is never selected: the lookup asks only for stabMode=1, "
                       "and entries beside this one have it, so stabMode=-1 is never taken"}),
    [](const testing::TestParamInfo<UnselectedCase>& info) { return info.param.name; });

TEST(PQFileCheck, WildcardBehindAnExactKeyStaysSelectable) {
    // The exact key wins at each level whatever the order, so an earlier -1 hides nothing.
    const std::string pq =
        PQText(KeyedEntry<Config::AFParams>("AF", "camera_index=\"7\"") +
               KeyedEntry<Config::ScalingModeParams>(
                   "ScalingMode", "camera_index=\"0\" stabMode=\"1\" resolution=\"-1\""));
    // PQText puts its catch-all entries first. Camera 7 still takes its own AF entry and other
    // cameras the -1 one. Under camera 0, stabMode=1 is the only mode present and its
    // resolution=-1 accepts what has no exact match, so nothing is reported.
    EXPECT_THAT(PQFindings(pq), testing::IsEmpty());
}

TEST(PQFileCheck, UnknownAttributeAndKeyTextAreReported) {
    // KeyedEntry copies the attribute text as given, so one entry can carry both a key that is not
    // a whole number and an attribute AF does not have. Each gets its own warning at the same
    // line.
    const std::string pq =
        PQText(KeyedEntry<Config::AFParams>("AF", "camera_index=\"1.5\" lens=\"0\""));
    EXPECT_THAT(
        PQFindings(pq),
        ElementsAre(
            At(pq, "camera_index=\"1.5\"", "warning: the key camera_index=\"1.5\" is read as 1"),
            At(pq, "camera_index=\"1.5\"", "warning: unknown attribute lens of AF is ignored")));
}

TEST(PQFileCheck, ItemThatIsNeverReadIsReported) {
    std::string pq = PQText();
    // The value 9 differs from the 4 in the expected message, which shows that the element has no
    // effect.
    const std::string item = "<rotationLatencyForMainAxis>9</rotationLatencyForMainAxis>";
    // Goes in after the indentation of the existing item, which moves to a line of its own. The
    // searched name must match the record's spelling exactly: if find fails, insert throws
    // std::out_of_range.
    pq.insert(pq.find("<faceDeformationThreshlod>"), item + "\n    ");
    EXPECT_THAT(PQFindings(pq), ElementsAre(At(pq, item,
                                               "warning: rotationLatencyForMainAxis is never "
                                               "read from the file: it stays 4")));
}

TEST(PQFileCheck, TableNameOutsideTheTuningFolderFailsTheStart) {
    std::string pq = PQText();
    // Ends with the "<" of the closing tag so that the whole value has to match, not just its
    // beginning. Only the first occurrence is replaced, hence a single finding.
    const std::string from = "<ldcTableName>calibration<";
    pq.replace(pq.find(from), from.size(), "<ldcTableName>../calibration<");
    EXPECT_THAT(PQFindings(pq),
                ElementsAre(At(pq, "../calibration",
                               "error: ldcTableName \"../calibration\" leaves the tuning folder "
                               "(empty, absolute or with a \"..\" part): a stream start that "
                               "selects this entry fails")));
    // A subfolder of the tuning folder is inside it.
    pq = PQText();
    // Works on a freshly built text, so `from` is found again at the same entry. A slash in the
    // name is accepted as long as no part is "..".
    pq.replace(pq.find(from), from.size(), "<ldcTableName>sub/calibration<");
    EXPECT_THAT(PQFindings(pq), testing::IsEmpty());
}

}  // namespace
