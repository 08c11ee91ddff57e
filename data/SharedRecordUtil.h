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

// Puts a processor's `answer` into `result`, the query record of a lookup. A query held by
// `result` alone is seen by nobody else and takes the answer in place (no allocation); a shared
// one is replaced by a new record, so other holders keep the query. false when memory is out
// (`result` unchanged).
template <typename T>
bool AnswerQuery(SharedRecord& result, const T& answer) {
    if (result != nullptr && result.use_count() == 1) {
        *static_cast<T*>(result.get()) = answer;
        return true;
    }
    std::shared_ptr<T> fresh = MakeSharedRecord(answer);
    if (fresh == nullptr) {
        return false;
    }
    result = std::move(fresh);
    return true;
}

// AnswerQuery for a working record the processor rebuilds before every answer: a query held by
// `result` alone trades contents with `answer` (no copy of its lists); `answer` is left with the
// query's old contents.
template <typename T>
bool HandOverAnswer(SharedRecord& result, T& answer) {
    if (result != nullptr && result.use_count() == 1) {
        using std::swap;
        swap(*static_cast<T*>(result.get()), answer);
        return true;
    }
    return AnswerQuery(result, answer);
}

// Asks `processor` once with `record` as the query and copies the answer back into `record`
// (repeated lookups keep their query record in a RowQuery). `record` stays as it is when the
// processor drops the query. Returns the processor's 0/1; 1 also when the query record cannot be
// made.
template <typename T>
int32_t FetchRecord(dataProcess& processor, uint32_t key, T& record) {
    SharedRecord result = MakeSharedRecord(record);
    if (result == nullptr) {
        return 1;
    }
    const int32_t ret = processor.GetData(key, result);
    if (result != nullptr) {
        record = *static_cast<const T*>(result.get());
    }
    return ret;
}
