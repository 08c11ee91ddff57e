/*
 * Sends thread creation through one atomic function pointer, which starts as pthread_create and
 * which a scoped object swaps and restores.
 */
#include "common/thread/mthread/ThreadCreateSeam.h"

#include <atomic>

namespace eis::mthread {
namespace {

std::atomic<testing::ThreadCreateFn> g_threadCreate{&pthread_create};

}  // namespace

namespace testing {

ScopedThreadCreate::ScopedThreadCreate(ThreadCreateFn create)
    : m_previous(g_threadCreate.exchange(create)) {}

ScopedThreadCreate::~ScopedThreadCreate() {
    // Puts back the saved pointer, not pthread_create, so nested scopes work if they end in
    // reverse order.
    g_threadCreate.store(m_previous);
}

}  // namespace testing

namespace internal {

int CreateThread(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*), void* arg) {
    return g_threadCreate.load()(thread, attr, entry, arg);
}

}  // namespace internal
}  // namespace eis::mthread
