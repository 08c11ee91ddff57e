// A tree of records keyed by attribute values: level d is keyed by the d-th attribute of the
// section, -1 stands for any value, and records sit at the end of full paths. Lookups fall back
// to the -1 child level by level without backtracking, and leave -1 placeholders where a path is
// missing, so repeating a failed lookup adds nothing. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "common/base/Log.h"
#include "config/AttributeList.h"

namespace Config {

inline constexpr int32_t kAnyKey = -1;

template <typename T>
class TreeNode {
  public:
    TreeNode(const char* name, int32_t value) : m_name(name), m_value(value) {}
    virtual ~TreeNode() {
        m_params.reset();
        m_children.clear();
    }
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    // The child for `key`, created if absent; null when allocation failed.
    TreeNode* InsertChild(const char* name, int32_t key) {
        auto found = m_children.find(key);
        return found != m_children.end() ? found->second.get() : AddChild(name, key, "InsertChild");
    }

    // Creates the path of `list` and stores a copy of `record` at its end.
    void InsertLeaf(const AttributeList& list, const T& record) {
        TreeNode* node = this;
        for (const Attribute& attribute : list) {
            node = node->InsertChild(attribute.name, attribute.value);
            if (node == nullptr) {
                EIS_LOGE("InsertLeaf failed!");
                return;
            }
        }
        node->SetParams(record);
    }

    // Stores a copy of `record` here; a second call overwrites the first.
    void SetParams(const T& record) {
        try {
            if (m_params == nullptr) {
                m_params.reset(new (std::nothrow) T());
                if (m_params == nullptr) {
                    EIS_LOGE("malloc failed");
                    return;
                }
            }
            *m_params = record;
        } catch (const std::bad_alloc&) {
            EIS_LOGE("malloc failed");
        }
    }

    // The child for `key`, else the -1 child (created empty if absent); null when allocation
    // failed.
    TreeNode* GetChild(const char* name, int32_t key) {
        auto found = m_children.find(key);
        if (found != m_children.end()) {
            return found->second.get();
        }
        EIS_LOGD_IF(WorkflowOpen(), "([%s] has not child[%d], use (%s, %d)->", m_name.c_str(), key,
                    name, kAnyKey);
        found = m_children.find(kAnyKey);
        return found != m_children.end() ? found->second.get()
                                         : AddChild(name, kAnyKey, "GetChild");
    }

    // The record at the end of the walk along `list`, or null; it stays owned by the tree.
    const T* FindByAttributes(const AttributeList& list) {
        TreeNode* node = this;
        for (const Attribute& attribute : list) {
            EIS_LOGD_IF(WorkflowOpen(), "(%s=%d)->", node->m_name.c_str(), node->m_value);
            node = node->GetChild(attribute.name, attribute.value);
            if (node == nullptr) {
                return nullptr;
            }
        }
        EIS_LOGD_IF(WorkflowOpen(), "(%s=%d):", node->m_name.c_str(), node->m_value);
        const T* params = node->GetParams();
        if (params == nullptr) {
            EIS_LOGD_IF(WorkflowOpen(), "has not set params!");
            return nullptr;
        }
        params->Print();
        return params;
    }

    // This node's record, or null (with a debug line).
    const T* GetParams() const {
        if (m_params == nullptr) {
            EIS_LOGD_IF(WorkflowOpen(), "(%s,%d) has not set params return invalide params",
                        m_name.c_str(), m_value);
        }
        return m_params.get();
    }

    const std::string& Name() const { return m_name; }
    int32_t Value() const { return m_value; }
    // This node and every node below it.
    size_t NodeCount() const {
        size_t count = 1;
        for (const auto& child : m_children) {
            count += child.second->NodeCount();
        }
        return count;
    }

  private:
    TreeNode* AddChild(const char* name, int32_t key, const char* function) {
        try {
            std::unique_ptr<TreeNode> child(new (std::nothrow) TreeNode(name, key));
            if (child != nullptr) {
                return m_children.emplace(key, std::move(child)).first->second.get();
            }
        } catch (const std::bad_alloc&) {
        }
        EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, function, "malloc failed");
        return nullptr;
    }

    std::string m_name;
    int32_t m_value;
    std::unique_ptr<T> m_params;
    std::map<int32_t, std::unique_ptr<TreeNode>> m_children;
};

}  // namespace Config
