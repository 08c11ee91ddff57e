/*
 * Turns the sections of param_pq.xml into stored parameters. A keyed parser walks the elements of
 * its section, reads the selection keys from the attributes and the items from the child elements,
 * then files the record in a tree under those keys. A flat parser fills the caller's record
 * directly from the first element of its section. Public functions only pick the record type,
 * through the argument they are given, and the name that log lines carry.
 */
#include "config/PQSectionParse.h"

#include "config/KeyedParams.h"
#include "config/SectionReader.h"

namespace Config {
namespace {

// Extra debug output once an element's items are read; only the distortion record has one.
template <typename Record>
void AfterItemsRead(const Record&) {}

// This non-template overload wins over the generic one for DistortParams. It must stay declared
// above ParseKeyedElement: below it, the empty template would be chosen without any error.
void AfterItemsRead(const DistortParams& params) {
    // The public parser's name is spelled out because __func__ would give the helper's name here.
    EIS_LOG_FN(::eis::platform::kLogDebug, EIS_TAG_ALGO, "DistortParamsXMLParse",
               "params.ldcTableName %s", params.ldcTableName.value.c_str());
}

template <typename T>
RetCode ParseKeyedElement(const tinyxml2::XMLElement* element, TreeNode<T>& tree,
                          const char* function) {
    typename T::Attributes keys;
    // A new record per element, so an item whose child holds no number keeps its default rather
    // than the previous element's value.
    T record;
    RetCode rc = ReadKeys(element, ItemsOf(keys), function);
    if (rc != RC_Success) {
        return rc;
    }
    keys.Print();
    rc = ReadItems(element, ItemsOf(record), function);
    if (rc != RC_Success) {
        return rc;
    }
    if (WorkflowOpen()) {
        AfterItemsRead(record);
    }
    record.Print();
    // Reached only when all keys and items were read, so a failed element leaves nothing in the
    // tree.
    InsertParams(tree, keys, record);
    return RC_Success;
}

// Every element of the section, in document order, until the first that cannot be read.
template <typename T>
RetCode ParseKeyedSection(XMLRoot root, TreeNode<T>& tree, const char* section,
                          const char* function) {
    const tinyxml2::XMLElement* element = FindSection(root, section, function);
    if (element == nullptr) {
        return RC_NullPointer;
    }
    // Siblings with other names are skipped, so elements of one section need not be adjacent.
    for (; element != nullptr; element = element->NextSiblingElement(section)) {
        const RetCode rc = ParseKeyedElement(element, tree, function);
        if (rc != RC_Success) {
            return rc;
        }
    }
    return RC_Success;
}

}  // namespace

RetCode AFParamsXMLParse(XMLRoot root, AFTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode ExpoParamsXMLParse(XMLRoot root, ExpoTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode OISSensorXMLParse(XMLRoot root, OISSensorTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode EISParamsXMLParse(XMLRoot root, EISTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode DistortParamsXMLParse(XMLRoot root, DistortTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode RecedeStabilizationParamsXMLParse(XMLRoot root, RecedeStabilizationTreeNode& tree,
                                          const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode ScalingModeParamsXMLParse(XMLRoot root, ScalingModeTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode RecedePadFreeParamsXMLParse(XMLRoot root, RecedePadFreeTreeNode& tree,
                                    const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode PathSmooth5DParamsXMLParse(XMLRoot root, PathSmooth5DTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode PathSmooth3DParamsXMLParse(XMLRoot root, PathSmooth3DTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode OISServeOnParamsXMLParse(XMLRoot root, OISServeOnTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

RetCode DisFitParamsXMLParse(XMLRoot root, DisFitTreeNode& tree, const char* section) {
    return ParseKeyedSection(root, tree, section, __func__);
}

// Items are written straight into `params`: if panningCoeff is missing, the two items read before
// it keep their new values although the call fails.
RetCode FaceDeformationParamsXMLParse(XMLRoot root, FaceDeformationParams& params,
                                      const char* section) {
    return ParseFlatSection(root, params, section, __func__);
}

RetCode FaceStabilizationParamsXMLParse(XMLRoot root, FaceStabilizationParams& params,
                                        const char* section) {
    // Without a FileTie in the record, all eleven items need a child element.
    return ParseFlatSection(root, params, section, __func__);
}

// An empty marginRelaxStart element succeeds and keeps the current value; a missing one gives
// RC_NullPointer.
RetCode MarginRelaxParamsXMLParse(XMLRoot root, MarginRelaxParams& params, const char* section) {
    return ParseFlatSection(root, params, section, __func__);
}

}  // namespace Config
