// Root classes of the twelve keyed trees; nodes below a root are plain TreeNode<T>.
#pragma once

#include <cstdint>

#include "config/PQKeyedParams.h"
#include "config/TreeNode.h"

namespace Config {

// Inside each class the bare name TreeNode means TreeNode<Record>, so the constructor passes name
// and value straight to that base. AddChild creates plain TreeNode<Record> objects, so a Root type
// can only be the top of a tree and must not be expected from InsertChild or GetChild. The body
// ends without a semicolon because each use below supplies it.
#define EIS_KEYED_TREE_ROOT(Root, Record)                                \
    class Root final : public TreeNode<Record> {                         \
      public:                                                            \
        Root(const char* name, int32_t value) : TreeNode(name, value) {} \
    }

EIS_KEYED_TREE_ROOT(AFTreeNode, AFParams);
EIS_KEYED_TREE_ROOT(ExpoTreeNode, ExpoParams);
EIS_KEYED_TREE_ROOT(OISSensorTreeNode, OISSensorParams);
EIS_KEYED_TREE_ROOT(EISTreeNode, EISParams);
EIS_KEYED_TREE_ROOT(DistortTreeNode, DistortParams);
EIS_KEYED_TREE_ROOT(RecedeStabilizationTreeNode, RecedeStabilizationParams);
EIS_KEYED_TREE_ROOT(ScalingModeTreeNode, ScalingModeParams);
EIS_KEYED_TREE_ROOT(RecedePadFreeTreeNode, RecedePadFreeParams);
EIS_KEYED_TREE_ROOT(PathSmooth5DTreeNode, PathSmooth5DParams);
EIS_KEYED_TREE_ROOT(PathSmooth3DTreeNode, PathSmooth3DParams);
EIS_KEYED_TREE_ROOT(OISServeOnTreeNode, OISServeOnParams);
EIS_KEYED_TREE_ROOT(DisFitTreeNode, DisFitParams);

#undef EIS_KEYED_TREE_ROOT

}  // namespace Config
