// The library as a camera pipeline sees it: loaded with dlopen, its seven entry points
// resolved by their exported names. Nothing of the library is linked in.
#pragma once

#include <string>

#include "eis_novar.h"

struct EntryPoints {
    decltype(&CreateAlgo) createAlgo = nullptr;
    decltype(&StartAlgo) startAlgo = nullptr;
    decltype(&CalculateWarpInfo) calculateWarpInfo = nullptr;
    decltype(&GetTimeInterval) getTimeInterval = nullptr;
    decltype(&ProcessImage) processImage = nullptr;
    decltype(&StopAlgo) stopAlgo = nullptr;
    decltype(&DestroyAlgo) destroyAlgo = nullptr;
};

// Owns the dlopen handle; the entry points are valid while the object lives.
class LoadedLibrary {
  public:
    LoadedLibrary() = default;
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // Loads `path` and resolves every entry point; false with `error` set otherwise.
    bool Open(const std::string& path, std::string& error);
    const EntryPoints& entry() const { return m_entry; }

  private:
    void* m_library = nullptr;
    EntryPoints m_entry;
};

// The name of a return code ("RC_Error"), "RC_Success" for 0, "unknown" otherwise.
const char* ReturnCodeName(uint32_t code);
