// A named step timed with the wall clock: an "[ALGOTIME]" line and trace markers when switched on.
#pragma once

#include <sys/time.h>

// Opens at construction and closes once, at Close() or at the end of the scope, on every path.
class TimedBlock {
  public:
    TimedBlock(const char* function, int line, const char* name);
    ~TimedBlock() { Close(); }
    TimedBlock(const TimedBlock&) = delete;
    TimedBlock& operator=(const TimedBlock&) = delete;

    void Close();

  private:
    const char* m_function;
    int m_line;
    const char* m_name;
    timeval m_start{};
    bool m_traceBegun = false;
    bool m_closed = false;
};

#define EIS_TIMED_BLOCK(var, name) TimedBlock var(__func__, __LINE__, name)
