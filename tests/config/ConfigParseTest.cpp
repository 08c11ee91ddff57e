// The file reader: open, size, buffer, parse and root on every success and failure path, and
// hostile files that must neither crash nor leak the caller's buffer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/base/RetCode.h"
#include "config/AlgoXMLConfig.h"
#include "config/ConfigParse.h"
#include "config/ConfigTestSupport.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using config_test::FixturePath;
using config_test::Log;
using config_test::RecordingAllocator;
using config_test::ScratchDir;
using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// One failing read. The allocations field is also the expected number of frees, and errorLine
// leaves out the "[ReadConfig] " prefix that the test adds. The name becomes part of the test's
// name, so it must be unique and limited to characters that GoogleTest accepts there.
struct ReadCase {
    const char* name;
    const char* fixture;
    RetCode expected;
    const char* errorLine;
    int allocations;
};

class ReadConfigFailure : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadConfigFailure, ReportsCodeAndLineAndGivesTheBufferBack) {
    const ReadCase& c = GetParam();
    LogCapture capture;
    Config::ConfigParse reader(FixturePath(c.fixture).c_str(), RecordingAllocator());
    EXPECT_EQ(reader.ReadConfig(), c.expected);
    EXPECT_EQ(reader.RootElement(), nullptr);
    EXPECT_EQ(capture.Named(kLogError),
              std::vector<std::string>{std::string("[ReadConfig] ") + c.errorLine});
    EXPECT_EQ(Log().allocations, c.allocations);
    // A buffer handed out must come back although the read failed. Missing and Empty stop before
    // the allocation, so both counts are 0; NotXml fails after it, so both are 1.
    EXPECT_EQ(Log().frees, c.allocations);
    EXPECT_EQ(Log().badTags, 0);
}

// A missing file and one that does not parse return the same RC_OpenFailed, so the log line is
// what tells them apart. EIS_TEST_DATA_DIR must be a string literal, since it is joined to its
// neighbours at compile time.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadConfigFailure,
    ::testing::Values(ReadCase{"Missing", "no_such_file.xml", RC_OpenFailed, "open failed", 0},
                      ReadCase{"Empty", "empty.xml", RC_Error, "fileSize 0", 0},
                      ReadCase{"NotXml", "not_xml.xml", RC_OpenFailed,
                               "xml " EIS_TEST_DATA_DIR
                               "/config/not_xml.xml open failed! Error code 7",
                               1}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(ReadConfig, ReadsTheFileOnceIntoABufferOfItsSize) {
    const std::string path = FixturePath("root_only.xml");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    Config::ConfigParse reader(path.c_str(), RecordingAllocator());
    ASSERT_EQ(reader.ReadConfig(), RC_Success);
    ASSERT_NE(reader.RootElement(), nullptr);
    EXPECT_STREQ(reader.RootElement()->Name(), "Root");
    // The request is exactly the file's size, with no extra byte for a terminator.
    EXPECT_EQ(Log().lastSize, static_cast<uint32_t>(info.st_size));
    // A second read succeeds from the document already held: the counts below stay at one
    // allocation and one free.
    EXPECT_EQ(reader.ReadConfig(), RC_Success);
    EXPECT_EQ(Log().allocations, 1);
    EXPECT_EQ(Log().frees, 1);
    EXPECT_EQ(Log().badTags, 0);
}

TEST(ReadConfig, RefusedOrMissingAllocatorIsAnError) {
    LogCapture capture;
    qta_algo_mem_allocator_t allocator = RecordingAllocator();
    // This must follow RecordingAllocator(), which resets the whole log and would clear the flag
    // again.
    Log().refuse = true;
    Config::ConfigParse refused(FixturePath("root_only.xml").c_str(), allocator);
    EXPECT_EQ(refused.ReadConfig(), RC_Error);
    // A refused allocation leaves nothing to give back, so the free entry must not be called with
    // the null result.
    EXPECT_EQ(Log().frees, 0);

    // With null entries there is nothing to call, so the reader has to notice that before
    // allocating. The outcome matches a refusal, in both code and log line.
    Config::ConfigParse noEntries(FixturePath("root_only.xml").c_str(),
                                  qta_algo_mem_allocator_t{nullptr, nullptr, nullptr});
    EXPECT_EQ(noEntries.ReadConfig(), RC_Error);
    EXPECT_EQ(capture.Named(kLogError),
              (std::vector<std::string>{"[ReadConfig] tempBuffer malloc",
                                        "[ReadConfig] tempBuffer malloc"}));
}

TEST(ReadConfig, NullPathFailsToOpen) {
    Config::ConfigParse reader(nullptr, RecordingAllocator());
    EXPECT_EQ(reader.ReadConfig(), RC_OpenFailed);
}

// The text is well formed, so parsing passes and the failure comes one step later, when no root
// element is found. It has its own code, RC_RWFailed, and the buffer is returned on this path too.
TEST(ReadConfig, DeclarationOrCommentWithoutElementHasNoRoot) {
    ScratchDir dir;
    LogCapture capture;
    Config::ConfigParse reader(
        dir.Write("decl.xml", "<?xml version=\"1.0\"?>\n<!-- x -->\n").c_str(),
        RecordingAllocator());
    EXPECT_EQ(reader.ReadConfig(), RC_RWFailed);
    EXPECT_EQ(capture.Named(kLogError),
              std::vector<std::string>{"[ReadConfig] xml find RootElement failed!"});
    EXPECT_EQ(Log().frees, Log().allocations);
}

// Only a regular file is read. A FIFO without a writer would hold a blocking open forever, and a
// directory or a device would be read as if it were a file: each fails like a missing file,
// before any buffer is asked for.
TEST(ReadConfigHostile, NonRegularFilesFailLikeAMissingOne) {
    ScratchDir dir;
    ASSERT_EQ(mkdir(dir.Path("folder.xml").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.Path("fifo.xml").c_str(), 0600), 0);
    for (const std::string& path : {dir.Path("folder.xml"), dir.Path("fifo.xml"),
                                    std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        // A capture and an allocator made inside the loop give each path its own log and counts,
        // so one path's error line cannot satisfy the check of the next.
        LogCapture capture;
        Config::ConfigParse reader(path.c_str(), RecordingAllocator());
        EXPECT_EQ(reader.ReadConfig(), RC_OpenFailed);
        EXPECT_EQ(reader.RootElement(), nullptr);
        EXPECT_EQ(capture.Texts(kLogError), std::vector<std::string>{"open failed"});
        EXPECT_EQ(Log().allocations, 0);
    }
}

// A symbolic link to a tuning file is read as the file.
TEST(ReadConfigHostile, LinkToARegularFileIsRead) {
    ScratchDir dir;
    ASSERT_EQ(symlink(FixturePath("root_only.xml").c_str(), dir.Path("link.xml").c_str()), 0);
    Config::ConfigParse reader(dir.Path("link.xml").c_str(), RecordingAllocator());
    EXPECT_EQ(reader.ReadConfig(), RC_Success);
    EXPECT_NE(reader.RootElement(), nullptr);
}

// A (sparse) file beyond the 32-bit size count is refused before any buffer is asked for,
// rather than read as a wrapped-around size.
TEST(ReadConfigHostile, FileBeyondThirtyTwoBitSizeIsRefused) {
    ScratchDir dir;
    const std::string path = dir.Write("huge.xml", "<Root/>");
    // Cut to 32 bits, this size would be 7, exactly the length of "<Root/>". A reader that let the
    // size wrap would find a valid document and succeed, so the test would catch it.
    if (truncate(path.c_str(), (1LL << 32) + 7) != 0) {
        GTEST_SKIP() << "file system without sparse files";
    }
    LogCapture capture;
    Config::ConfigParse reader(path.c_str(), RecordingAllocator());
    EXPECT_EQ(reader.ReadConfig(), RC_Error);
    // The size that does not fit is reported as -1, unlike the 0 of an empty file, although both
    // return RC_Error.
    EXPECT_EQ(capture.Named(kLogError), std::vector<std::string>{"[ReadConfig] fileSize -1"});
    EXPECT_EQ(Log().allocations, 0);
}

TEST(ReadConfigHostile, DeepNestingIsAParseErrorNotAStackOverflow) {
    ScratchDir dir;
    std::string text;
    // The tags match, so depth is the sole reason to fail. The text is 700,000 bytes: 100,000
    // times three for the opening tags and four for the closing ones.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    Config::ConfigParse reader(dir.Write("deep.xml", text).c_str(), RecordingAllocator());
    EXPECT_EQ(reader.ReadConfig(), RC_OpenFailed);
    EXPECT_EQ(Log().frees, 1);
}

TEST(ReadConfigHostile, BinaryGarbageWithEmbeddedZerosFails) {
    ScratchDir dir;
    // The length is given because a plain literal would end at the zero byte. It is 6 for the root
    // tag, 3 for the raw bytes and 13 for the section tag, 22 in all.
    std::string text("<Root>\0\xff\xfe<ControlFlag>", 22);
    Config::ConfigParse reader(dir.Write("binary.xml", text).c_str(), RecordingAllocator());
    Config::AlgoXMLConfig config;
    EXPECT_NE(reader.Parse(config), RC_Success);
    // The value 1 is the default of oisFlag, so the failed parse has left the record as
    // constructed.
    EXPECT_EQ(config.controlFlag.params.oisFlag.value, 1);
    EXPECT_EQ(Log().frees, Log().allocations);
}

}  // namespace
