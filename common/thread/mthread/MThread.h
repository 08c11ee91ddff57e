// Fixed-size pool of worker threads. Each worker is driven by its own pair of semaphores: the
// controller takes the worker's idle token (end_sem), stores a task and posts start_sem; the worker
// runs the task and gives the token back. No mutex, no queue, no allocation after creation.
#pragma once

#include <pthread.h>
#include <sched.h>
#include <semaphore.h>

#include <atomic>
#include <cstdint>

// Creation settings.
struct MThreadConfig {
    int32_t bindCoreFlag;    // core mask selector 0, 1 or 2; 1 also pins the creating thread
    int32_t enableFifo;      // exactly 1 asks for SCHED_FIFO; any non-zero value gives nice -20
    const char* threadName;  // name of every worker thread, may be null
};

// A task receives its argument and the index of the worker that runs it.
using MThreadTask = void (*)(void* arg, int32_t index);

// One worker; its position in the pool's array is its slot.
struct MThreadWorker {
    pthread_t thread;
    sem_t start_sem;  // posted by the controller to start a task or to stop the worker
    sem_t end_sem;    // idle token: 1 while the worker is idle and nobody holds it
    int32_t exitFlag;
    int32_t index;  // creation loop counter of this worker, passed to every task
    void* taskArg;
    MThreadTask taskFunc;
    int32_t niceValue;
    // Read by the worker once when it starts, possibly while a controller stores a new value.
    std::atomic<int32_t> bindCoreFlag;
    // CPUs the host allowed the creating thread when the pool was made (taskset, cpuset): the
    // worker pins itself to its mask's share of them, never outside. Unknown when the creating
    // thread's affinity could not be read; the mask then applies as it is.
    cpu_set_t allowedCpus;
    bool allowedCpusKnown;
    // The mask the creation already reported as outside the allowed CPUs (its own pinning), so
    // that a worker left alone for the same reason adds no second line; 0 for none.
    uint32_t reportedMask;
};

struct MThreadPool {
    MThreadWorker* workers;
    int32_t threadNum;
};

// Creates and starts threadNum workers. Returns null on failure. The out count, when given, gets
// the number of workers, or 1 on a failure after the thread count was accepted.
MThreadPool* MThreadCreate(int32_t threadNum, const MThreadConfig* config, int32_t* outCount);
// Stops (after its running task) and joins every worker, then frees the pool; the pointer dangles.
void MThreadDestroy(MThreadPool* pool);

// Slots are not range-checked: pass 0 .. threadNum-1. A null pool runs tasks inline.
void MThreadBoot(MThreadPool* pool, int32_t slot, MThreadTask task, void* arg);
void MThreadWait(MThreadPool* pool, int32_t slot);
void MThreadBootRange(MThreadPool* pool, int32_t first, int32_t count, MThreadTask task, void* arg);
void MThreadWaitRange(MThreadPool* pool, int32_t first, int32_t count);
void MThreadBootAndWaitRange(MThreadPool* pool, int32_t first, int32_t count, MThreadTask task,
                             void* arg);

// Records a new flag in every worker; live workers keep the pinning they chose at start.
void MThreadChangeBindCoreFlag(MThreadPool* pool, int32_t bindCoreFlag);
// CPU mask of a bind-core flag: 0 -> 0xFF (cores 0-7), 1 -> 0xF0 (4-7), 2 -> 0x0F (0-3); 0 for
// any other flag.
uint32_t MThreadCoreMask(int32_t bindCoreFlag);
// Pins the calling thread (by kernel thread id) to the CPUs of the flag's mask that its current
// affinity allows, so that a host's taskset or cpuset is never left. Returns 0 on success, -1 on
// failure (also for a flag outside 0..2, and when the mask holds none of the allowed CPUs: the
// affinity then stays as it was).
int MThreadBindCore(int32_t bindCoreFlag);
// Names the given thread, or the calling one when thread is null. Does nothing for a null name.
// A name longer than the platform's 15 characters is cut to its first 15.
void MThreadSetName(const pthread_t* thread, const char* name);
