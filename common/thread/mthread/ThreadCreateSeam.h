// Test-only seam over the thread creation call of the pool (not part of the library interface).
#pragma once

#include <pthread.h>

namespace eis::mthread::testing {

using ThreadCreateFn = int (*)(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*),
                               void* arg);

// While alive, the pool creates its threads through `create` (which may call pthread_create).
class ScopedThreadCreate {
  public:
    explicit ScopedThreadCreate(ThreadCreateFn create);
    ~ScopedThreadCreate();
    ScopedThreadCreate(const ScopedThreadCreate&) = delete;
    ScopedThreadCreate& operator=(const ScopedThreadCreate&) = delete;

  private:
    ThreadCreateFn m_previous;
};

}  // namespace eis::mthread::testing

namespace eis::mthread::internal {

// pthread_create, unless a test has installed a replacement.
int CreateThread(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*), void* arg);

}  // namespace eis::mthread::internal
