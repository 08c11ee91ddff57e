/*
 * Each reader finds one named child or attribute, converts its text into the item and reports a
 * code that makes the section parsers stop at the first failure. Child values are lenient, keeping
 * their default when the text is no number, whereas attributes are strict because they become tree
 * keys.
 */
#include "config/XMLElementReader.h"

#include <tinyxml2.h>

#include "common/base/Log.h"
#include "config/NumberText.h"

namespace Config {
namespace {

// Typed as a void pointer because %p requires one; it is printed whether the parent or the child
// was absent.
const void* const kNoElement = nullptr;

// Passing a null parent through as a null child lets the readers cover both cases with one check.
const tinyxml2::XMLElement* ChildOf(const tinyxml2::XMLElement* parent, const char* name) {
    return parent != nullptr ? parent->FirstChildElement(name) : nullptr;
}

}  // namespace

RetCode GetXMLIntValue(const tinyxml2::XMLElement* parent, EISXMLItem<int32_t>& item) {
    const tinyxml2::XMLElement* child = ChildOf(parent, item.name);
    if (child == nullptr) {
        EIS_LOGE("param[%p]", kNoElement);
        return RC_NullPointer;
    }
    // The result is deliberately unused: an item holding 5 still holds 5 after the text "abc".
    TextToInt32(child->GetText(), &item.value);
    EIS_LOGD_IF(WorkflowOpen(), "%s,%d", item.name, item.value);
    return RC_Success;
}

RetCode GetXMLFloatValue(const tinyxml2::XMLElement* parent, EISXMLItem<float>& item) {
    const tinyxml2::XMLElement* child = ChildOf(parent, item.name);
    if (child == nullptr) {
        EIS_LOGE("param[%p]", kNoElement);
        return RC_NullPointer;
    }
    TextToFloat(child->GetText(), &item.value);
    EIS_LOGD_IF(WorkflowOpen(), "%s,%f", item.name, static_cast<double>(item.value));
    return RC_Success;
}

RetCode GetXMLString(const tinyxml2::XMLElement* parent, EISXMLItem<std::string>& item) {
    const tinyxml2::XMLElement* child = ChildOf(parent, item.name);
    if (child == nullptr) {
        EIS_LOGE("param = %p", kNoElement);
        return RC_NullPointer;
    }
    const char* text = child->GetText();
    // Building a std::string from null is undefined, and GetText returns null for an empty
    // element.
    item.value = text != nullptr ? text : "";
    EIS_LOGD_IF(WorkflowOpen(), "%s = %s", item.name, item.value.c_str());
    return RC_Success;
}

RetCode GetXMLIntAttribute(const tinyxml2::XMLElement* parent, EISXMLItem<int32_t>& item) {
    if (parent == nullptr) {
        EIS_LOGE("param[%p]", kNoElement);
        return RC_NullPointer;
    }
    const char* text = parent->Attribute(item.name);
    // The tinyxml2 code reaches only the log; callers see RC_Error for both causes.
    int result = tinyxml2::XML_SUCCESS;
    if (text == nullptr) {
        result = tinyxml2::XML_NO_ATTRIBUTE;
    } else if (!TextToInt32(text, &item.value)) {
        result = tinyxml2::XML_WRONG_ATTRIBUTE_TYPE;
    }
    if (result != tinyxml2::XML_SUCCESS) {
        EIS_LOGE("result[%d]", result);
        return RC_Error;
    }
    return RC_Success;
}

}  // namespace Config
