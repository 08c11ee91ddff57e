// The checker's findings about param_algo.xml, each shown by a small change to a clean file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TuningText.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using tuning_check_test::AlgoText;
using tuning_check_test::Check;
using tuning_check_test::LineOf;
using tuning_check_test::PQText;

// Changes the first occurrence only. If from is not in the text, find returns npos and replace
// throws std::out_of_range, so a pattern that no longer fits the generated file fails the test
// instead of leaving the file unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Takes the line number from the text itself, so expectations survive lines being added to the
// generated file. Pass the altered text, not the original, or the part may not be found.
std::string At(const std::string& text, const std::string& part, const std::string& finding) {
    return std::to_string(LineOf(text, part)) + ": " + finding;
}

// The other tests depend on this one: only because the unaltered files give no findings can they
// blame each finding on their own change.
TEST(AlgoFileCheck, GeneratedFilesAreClean) {
    const auto checked = Check(AlgoText(), PQText());
    EXPECT_THAT(checked.findings.All(), IsEmpty());
    EXPECT_EQ(checked.findings.ExitCode(), 0);
}

// Holds the tuning files in the source tree to the same standard: even a single warning fails
// here.
TEST(AlgoFileCheck, SampleTuningFilesAreClean) {
    TuningCheck::Findings findings = TuningCheck::CheckTuning(
        {EIS_SOURCE_DIR "/tuning/param_algo.xml", EIS_SOURCE_DIR "/tuning/param_pq.xml", ""},
        stdout);
    EXPECT_THAT(findings.All(), IsEmpty());
}

// One misspelt tag gives seven findings, because reading a section stops at its first missing
// item. The items behind it fall back to their defaults although they are present in the file. The
// missing item has no line of its own and is reported at the section's opening tag.
TEST(AlgoFileCheck, MisspeltItemIsUnknownAndKeepsTheDefault) {
    // The pattern runs from inside the opening tag to inside the closing one, so both are renamed
    // at once and the XML stays well-formed. The value changes to 1 to show that the default 0
    // applies all the same.
    const std::string algo = Replaced(AlgoText(), "ldcFlag>0</ldcFlag", "ldcFlg>1</ldcFlg");
    const auto checked = Check(algo, PQText());
    EXPECT_THAT(checked.Lines(checked.algoPath),
                ElementsAre(At(algo, "<ControlFlag>",
                               "warning: ldcFlag is missing from ControlFlag: the default 0 "
                               "applies"),
                            At(algo, "<ldcFlg>",
                               "warning: unknown element ldcFlg in ControlFlag is ignored (did "
                               "you mean 'ldcFlag'?)"),
                            At(algo, "<satFlag>",
                               "warning: satFlag is not read: reading ControlFlag stops at the "
                               "missing ldcFlag, so the default 0 applies"),
                            At(algo, "<disFlag>",
                               "warning: disFlag is not read: reading ControlFlag stops at the "
                               "missing ldcFlag, so the default 0 applies"),
                            At(algo, "<oisFlag>",
                               "warning: oisFlag is not read: reading ControlFlag stops at the "
                               "missing ldcFlag, so the default 1 applies"),
                            At(algo, "<gridCalMode>",
                               "warning: gridCalMode is not read: reading ControlFlag stops at "
                               "the missing ldcFlag, so the default 0 applies"),
                            At(algo, "<expoDirect>",
                               "warning: expoDirect is not read: reading ControlFlag stops at "
                               "the missing ldcFlag, so the default -1 applies")));
    // The exit code is 0 without findings, 1 when there are only warnings and 2 once there is an
    // error.
    EXPECT_EQ(checked.findings.ExitCode(), 1);
}

TEST(AlgoFileCheck, MissingSectionReportsTheDefaultsThatApply) {
    // Both tags are renamed, since a mismatched pair would be reported as broken XML and not as a
    // missing section.
    const std::string algo = Replaced(Replaced(AlgoText(), "<AlgoSolving>", "<AlgoSolvng>"),
                                      "</AlgoSolving>", "</AlgoSolvng>");
    const auto checked = Check(algo, PQText());
    EXPECT_THAT(checked.Lines(checked.algoPath),
                ElementsAre(At(algo, "<EISAlgoParams>",
                               "warning: section AlgoSolving is missing: the defaults apply "
                               "(calStepPre 1, calStepRec 3)"),
                            At(algo, "<AlgoSolvng>",
                               "warning: unknown element AlgoSolvng in param_algo.xml is ignored "
                               "(did you mean 'AlgoSolving'?)")));
}

// from is swapped for to in the clean file, and to then serves as the search text for the expected
// line, so it has to be distinctive.
struct ValueCase {
    const char* from;
    const char* to;
    const char* finding;
};

class AlgoValueText : public testing::TestWithParam<ValueCase> {};

// Expects exactly one finding: unlike a missing item, a bad value does not stop the reading of the
// items after it.
TEST_P(AlgoValueText, IsReportedAtItsLine) {
    const std::string algo = Replaced(AlgoText(), GetParam().from, GetParam().to);
    const auto checked = Check(algo, PQText());
    EXPECT_THAT(checked.Lines(checked.algoPath),
                ElementsAre(At(algo, GetParam().to, GetParam().finding)));
}

// Text that begins with a number is used up to where the number ends, with a warning: "3.7" gives
// 3 and "1352 px" gives 1352. Text without a number, an empty element and a value out of range are
// errors, and the default applies: 99999999999 exceeds 2147483647, and 1e999 overflows a double.
// algoType 4 is a readable number, but it names no smoothing kind, so it fails the start rather
// than falling back.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlgoValueText,
    testing::Values(
        ValueCase{"<calStepRec>3<", "<calStepRec>three<",
                  "error: calStepRec \"three\" is not an integer: the default 3 applies"},
        ValueCase{"<calStepRec>3<", "<calStepRec>3.7<", "warning: calStepRec \"3.7\" is read as 3"},
        ValueCase{"<calStepRec>3<", "<calStepRec>99999999999<",
                  "error: calStepRec \"99999999999\" is outside the 32-bit integer range: the "
                  "default 3 applies"},
        ValueCase{"<calStepRec>3<", "<calStepRec><",
                  "error: calStepRec has no value: the default 3 applies"},
        ValueCase{"<width>2400<", "<width>1e999<",
                  "error: width \"1e999\" is not a finite number: the default 2400 applies"},
        ValueCase{"<height>1352<", "<height>1352 px<",
                  "warning: height \"1352 px\" is read as 1352"},
        ValueCase{"<algoType>1<", "<algoType>4<",
                  "error: algoType 4 is no smoothing kind (1, 2 or 3): the stream start fails"}));

TEST(AlgoFileCheck, RepeatedSectionIsIgnored) {
    const std::string algo = AlgoText("  <RatioThresh>\n  </RatioThresh>\n");
    const auto checked = Check(algo, PQText());
    // The line break and closing tag in the search text pick out the inserted empty section; the
    // bare tag finds the first one, which is the one that counts.
    EXPECT_THAT(checked.Lines(checked.algoPath),
                ElementsAre(At(algo, "  <RatioThresh>\n  </",
                               "warning: a further section RatioThresh is ignored: only the "
                               "first (line " +
                                   std::to_string(LineOf(algo, "<RatioThresh>")) + ") is read")));
}

TEST(AlgoFileCheck, BrokenXmlIsAnErrorAtItsLine) {
    const std::string algo = "<EISAlgoParams>\n  <ControlFlag>\n</EISAlgoParams>\n";
    const auto checked = Check(algo, PQText());
    ASSERT_EQ(checked.Lines(checked.algoPath).size(), 1u);
    EXPECT_THAT(checked.Lines(checked.algoPath)[0],
                testing::StartsWith("2: error: the file is not well-formed XML"));
    EXPECT_THAT(checked.Lines(checked.algoPath)[0],
                testing::EndsWith("(RC_OpenFailed): the stream start fails"));
    EXPECT_EQ(checked.findings.ExitCode(), 2);
}

TEST(AlgoFileCheck, MissingFileIsAnError) {
    // Calls CheckTuning with paths directly, because Check takes the contents of files and so
    // cannot stand for a missing one. Both absent files are reported, which makes two findings.
    TuningCheck::Findings findings = TuningCheck::CheckTuning(
        {"/nonexistent/param_algo.xml", "/nonexistent/param_pq.xml", ""}, stdout);
    ASSERT_EQ(findings.All().size(), 2u);
    EXPECT_EQ(findings.All()[0].text,
              "the file cannot be opened (RC_OpenFailed): the stream start fails");
    EXPECT_EQ(findings.ExitCode(), 2);
}

}  // namespace

namespace {

// Files keep the order in which they were first reported, so b.xml precedes a.xml, while lines
// within a file are sorted: 3 comes before 7.
TEST(Findings, PrintOneEditorLineEachByFileThenLine) {
    TuningCheck::Findings findings;
    findings.Warn("b.xml", 9, "later file");
    findings.Error("a.xml", 7, "second");
    findings.Warn("a.xml", 3, "first");
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    findings.Print(out);
    // The stream must be closed before text is read, since open_memstream sets the pointer and
    // size only on a flush or close. The buffer then belongs to the caller, hence the free below.
    std::fclose(out);
    EXPECT_EQ(std::string(text),
              "b.xml:9: warning: later file\na.xml:3: warning: first\na.xml:7: error: second\n");
    std::free(text);
    EXPECT_EQ(findings.ExitCode(), 2);
}

}  // namespace
