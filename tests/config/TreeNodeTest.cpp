// Keyed trees: exact keys first, -1 fall-back per level without backtracking, placeholders that
// stay, last insert wins, and the path-tracing lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigTestSupport.h"
#include "config/KeyedParams.h"
#include "config/PQTreeNodes.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using config_test::WorkflowLines;
using eis::platform::kLogDebug;
using eis::platform::testing::LogCapture;

// The table name serves as a label, so a test can tell by a string which record a search returned.
Config::DistortParams DistortNamed(const char* name) {
    Config::DistortParams params;
    params.ldcTableName.value = name;
    return params;
}

// Stores a record two levels deep, camera first and lens second. Passing -1 for either creates the
// fall-back branch of that level.
void InsertDistort(Config::DistortTreeNode& tree, int32_t camera, int32_t lens, const char* name) {
    Config::DistortAttributes keys;
    keys.cameraIndex.value = camera;
    keys.cameraLensType.value = lens;
    Config::InsertParams(tree, keys, DistortNamed(name));
}

// The tree is not const because a search that fails may add placeholder nodes. A null result
// becomes "(none)", so results compare as plain strings.
std::string Found(Config::DistortTreeNode& tree, int32_t camera, int32_t lens) {
    const Config::DistortParams* found = Config::FindParams(tree, camera, lens);
    return found != nullptr ? found->ldcTableName.value : "(none)";
}

// The first miss leaves the root, a -1 camera node and a -1 lens node below it, three in all.
// Later misses, even with other keys, fall back onto the same chain and add nothing.
TEST(TreeNode, EmptyTreeLeavesOneChainOfPlaceholders) {
    Config::DistortTreeNode tree("DistortCorrection", 0);
    EXPECT_EQ(Found(tree, 3, 4), "(none)");
    EXPECT_EQ(tree.NodeCount(), 3u);
    EXPECT_EQ(Found(tree, 3, 4), "(none)");
    EXPECT_EQ(Found(tree, 5, 6), "(none)");
    EXPECT_EQ(tree.NodeCount(), 3u);
}

TEST(TreeNode, FallsBackPerLevel) {
    Config::DistortTreeNode tree("DistortCorrection", 0);
    InsertDistort(tree, 1, -1, "one-any");
    InsertDistort(tree, -1, 7, "any-seven");
    struct Query {
        int32_t camera, lens;
        const char* expected;
    };
    // For 1,7 the exact camera wins at the first level and its -1 lens answers, although any-seven
    // matches the lens. For 2,8 the search enters the -1 camera, which has neither lens 8 nor a -1
    // lens.
    for (const Query& q : {Query{1, 7, "one-any"}, Query{2, 7, "any-seven"}, Query{1, 8, "one-any"},
                           Query{-1, 7, "any-seven"}, Query{2, 8, "(none)"}}) {
        EXPECT_EQ(Found(tree, q.camera, q.lens), q.expected) << q.camera << "," << q.lens;
    }
}

TEST(TreeNode, NeverBacktracksOutOfAnExactBranch) {
    Config::ScalingModeTreeNode tree("ScalingMode", 0);
    Config::ScalingModeParams first;
    first.scaleMode.value = 1;
    Config::ScalingModeParams second;
    second.scaleMode.value = 2;
    Config::ScalingModeAttributes keys;
    keys.cameraIndex.value = 0;
    keys.stabMode.value = 1;
    keys.resolution.value = 2;
    Config::InsertParams(tree, keys, first);
    Config::InsertParams(tree, Config::ScalingModeAttributes(), second);
    // Seven nodes: the root and three levels for each of the two disjoint key paths.
    const size_t built = tree.NodeCount();

    ASSERT_NE(Config::FindParams(tree, 0, 1, 2), nullptr);
    EXPECT_EQ(Config::FindParams(tree, 0, 1, 2)->scaleMode.value, 1);
    // Camera 5 leads into the -1 branch, and both lower levels fall back as well. Nothing is
    // added, because a full path exists.
    ASSERT_NE(Config::FindParams(tree, 5, 1, 2), nullptr);
    EXPECT_EQ(Config::FindParams(tree, 5, 1, 2)->scaleMode.value, 2);
    EXPECT_EQ(tree.NodeCount(), built);

    // Camera 0 matches exactly but has no stabMode 3 and no -1 child. The search does not return
    // to the all -1 entry; it adds a placeholder for stabMode and one for resolution, hence built
    // + 2.
    EXPECT_EQ(Config::FindParams(tree, 0, 3, 2), nullptr);
    const size_t withPlaceholders = tree.NodeCount();
    EXPECT_EQ(withPlaceholders, built + 2);
    EXPECT_EQ(Config::FindParams(tree, 0, 3, 2), nullptr);
    // Different missing keys reach the same two placeholders.
    EXPECT_EQ(Config::FindParams(tree, 0, 4, 9), nullptr);
    EXPECT_EQ(tree.NodeCount(), withPlaceholders);
    // The placeholders do not change what existing paths return.
    EXPECT_EQ(Config::FindParams(tree, 0, 1, 2)->scaleMode.value, 1);
}

TEST(TreeNode, LaterInsertWithTheSameKeysWins) {
    Config::DistortTreeNode tree("DistortCorrection", 0);
    InsertDistort(tree, 0, 0, "first");
    InsertDistort(tree, 0, 0, "second");
    EXPECT_EQ(Found(tree, 0, 0), "second");
    // The second insert reuses the nodes of the first and replaces the record, so the count stays
    // at root, camera and lens.
    EXPECT_EQ(tree.NodeCount(), 3u);
}

TEST(TreeNode, InsertChildReturnsTheExistingChild) {
    Config::DistortTreeNode tree("DistortCorrection", 0);
    Config::TreeNode<Config::DistortParams>* child = tree.InsertChild("camera_index", 4);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Name(), "camera_index");
    EXPECT_EQ(child->Value(), 4);
    EXPECT_EQ(tree.InsertChild("camera_index", 4), child);
    // A node made by InsertChild alone carries no record yet.
    EXPECT_EQ(child->GetParams(), nullptr);
}

TEST(TreeNode, TracesThePathWhileTheSwitchIsOn) {
    Config::DistortTreeNode tree("DistortCorrection", 0);
    InsertDistort(tree, -1, 7, "any-seven");
    WorkflowLines on;
    // Starts after the insert, so the lines come from the search alone.
    LogCapture capture;
    ASSERT_EQ(Found(tree, 2, 7), "any-seven");
    std::vector<std::string> lines = capture.Texts(kLogDebug);
    ASSERT_EQ(lines.size(), 5u);
    // One line for the root, one for the missing camera 2, one for the -1 node taken instead, one
    // for the lens leaf, and last the record itself.
    EXPECT_EQ(lines[0], "(DistortCorrection=0)->");
    EXPECT_EQ(lines[1], "([DistortCorrection] has not child[2], use (camera_index, -1)->");
    EXPECT_EQ(lines[2], "(camera_index=-1)->");
    EXPECT_EQ(lines[3], "(camera_lensType=7):");
    EXPECT_EQ(lines[4],
              "param_pq.xml ldcCaliWidth:4096, ldcCaliHeight:3072, ldcTableWidth:35, "
              "ldcTableHeight:27, ldcTableName:any-seven");

    capture.Clear();
    EXPECT_EQ(Found(tree, 2, 8), "(none)");
    lines = capture.Texts(kLogDebug);
    // Guards the unsigned size() - 2 below, which would wrap around for fewer than two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "(camera_lensType,-1) has not set params return invalide params");
    EXPECT_EQ(lines.back(), "has not set params!");
}

}  // namespace
