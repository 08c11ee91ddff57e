// Making shared records without throwing, and the typed lookup through a processor.
#pragma once

#include <memory>
#include <type_traits>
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

// `to` gets the contents of `from`, which nobody reads afterwards: records with lists trade their
// contents (no copy of the lists), plain records are copied.
template <typename T>
void TakeContents(T& to, T& from) {
    if constexpr (std::is_trivially_copyable<T>::value) {
        to = from;
    } else {
        using std::swap;
        swap(to, from);
    }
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

// Asks `processor` with `record` as the query and copies the answer back into `record`.
// `scratch` carries the query record from one lookup to the next: it is reused while nothing
// else holds it, so repeated lookups allocate nothing. Returns the processor's 0/1; 1 also when
// the query record cannot be made.
template <typename T>
int32_t FetchRecord(dataProcess& processor, uint32_t key, T& record, std::shared_ptr<T>& scratch) {
    if (scratch != nullptr && scratch.use_count() == 1) {
        *scratch = record;
    } else {
        scratch = MakeSharedRecord(record);
        if (scratch == nullptr) {
            return 1;
        }
    }
    SharedRecord result = std::move(scratch);
    const int32_t ret = processor.GetData(key, result);
    if (result != nullptr) {
        T& answer = *static_cast<T*>(result.get());
        if (result.use_count() == 1) {
            TakeContents(record, answer);  // the scratch record's contents are rewritten next time
            scratch = std::static_pointer_cast<T>(std::move(result));
        } else {
            record = answer;
        }
    }
    return ret;
}

// FetchRecord with a query record of its own.
template <typename T>
int32_t FetchRecord(dataProcess& processor, uint32_t key, T& record) {
    std::shared_ptr<T> scratch;
    return FetchRecord(processor, key, record, scratch);
}
