// Making shared records without throwing, and the typed lookup through a processor.
#pragma once

#include <memory>
#include <utility>

#include "common/base/FallibleNew.h"
#include "data/DataProcess.h"

// A shared copy of `value`, or empty when memory is out.
template <typename T>
std::shared_ptr<T> MakeSharedRecord(T value) {
    T* raw = eis::NewOrNull<T>(std::move(value));
    if (raw == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<T>(raw);
}

// Asks `processor` with `record` as the query and copies the answer back into `record`.
// Returns the processor's 0/1; 1 also when the query record cannot be made.
template <typename T>
int32_t FetchRecord(dataProcess& processor, uint32_t key, T& record) {
    std::shared_ptr<T> query = MakeSharedRecord(record);
    if (query == nullptr) {
        return 1;
    }
    SharedRecord result = query;
    const int32_t ret = processor.GetData(key, result);
    if (result != nullptr) {
        record = *static_cast<const T*>(result.get());
    }
    return ret;
}
