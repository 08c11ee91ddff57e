// Insert into and look up in a keyed tree by the values of its key record.
#pragma once

#include <cstdint>
#include <tuple>

#include "config/AttributeList.h"
#include "config/EISXMLItem.h"
#include "config/TreeNode.h"

namespace Config {

// The keys of a key record, in item (= tree level) order.
template <typename Attributes>
AttributeList MakeAttributeList(const Attributes& keys) {
    static_assert(std::tuple_size_v<decltype(ItemsOf(keys))> <= AttributeList::kMaxLevels);
    AttributeList list;
    std::apply([&list](const auto&... key) { (list.Append(key.name, key.value), ...); },
               ItemsOf(keys));
    return list;
}

template <typename T>
void InsertParams(TreeNode<T>& root, const typename T::Attributes& keys, const T& record) {
    root.InsertLeaf(MakeAttributeList(keys), record);
}

// One key value per level, in key record order. The record stays owned by the tree: copy the
// values out at once.
template <typename T, typename... Keys>
const T* FindParams(TreeNode<T>& root, Keys... values) {
    typename T::Attributes keys;
    static_assert(sizeof...(Keys) == std::tuple_size_v<decltype(ItemsOf(keys))>,
                  "one value per key");
    std::apply([&](auto&... key) { ((key.value = static_cast<int32_t>(values)), ...); },
               ItemsOf(keys));
    return root.FindByAttributes(MakeAttributeList(keys));
}

}  // namespace Config
