// Clang's thread-safety analysis attributes (-Wthread-safety), as macros that expand to nothing
// for other compilers. A capability names what a thread must hold to touch a member: a lock, or a
// role such as "the thread that runs the smoothing solve".
#pragma once

#if defined(__clang__)
#define EIS_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define EIS_THREAD_ATTRIBUTE(x)
#endif

#define EIS_CAPABILITY(name) EIS_THREAD_ATTRIBUTE(capability(name))
#define EIS_GUARDED_BY(x) EIS_THREAD_ATTRIBUTE(guarded_by(x))
#define EIS_PT_GUARDED_BY(x) EIS_THREAD_ATTRIBUTE(pt_guarded_by(x))
#define EIS_REQUIRES(...) EIS_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define EIS_ASSERT_CAPABILITY(x) EIS_THREAD_ATTRIBUTE(assert_capability(x))
#define EIS_RETURN_CAPABILITY(x) EIS_THREAD_ATTRIBUTE(lock_returned(x))
#define EIS_NO_THREAD_SAFETY_ANALYSIS EIS_THREAD_ATTRIBUTE(no_thread_safety_analysis)

// A role a thread takes on rather than a lock it takes: which thread holds it follows from the
// hand-off protocol (a boot hands it to the worker, a wait takes it back), which the analysis
// cannot see; the points where a thread starts to hold it say so with Assume().
class EIS_CAPABILITY("role") ThreadRole {
  public:
    // From here on the calling thread holds the role (no other thread touches what it guards).
    void Assume() const EIS_ASSERT_CAPABILITY(this) {}
};
