/*
 * Loads a shared library at run time, looks up seven exported functions by name and keeps them as
 * typed pointers in one struct, so callers use the library without linking to it. Open fills the
 * handle first and the pointers from it; the destructor unloads the library, after which copies of
 * those pointers must not be called. A separate switch turns return codes into printable names.
 */
#include "tools/replay/EntryPoints.h"

#include <dlfcn.h>

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& target, std::string& error) {
    // dlsym yields an untyped address; the cast gives it the signature declared in the header, so
    // the loaded binary has to match that header.
    target = reinterpret_cast<Function>(dlsym(library, name));
    if (target == nullptr) {
        error = std::string("missing entry point ") + name;
        return false;
    }
    return true;
}

}  // namespace

LoadedLibrary::~LoadedLibrary() {
    if (m_library != nullptr) {
        dlclose(m_library);
    }
}

bool LoadedLibrary::Open(const std::string& path, std::string& error) {
    // RTLD_NOW resolves the library's undefined functions at load time, so a missing dependency
    // fails here and not in the middle of a replay.
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_library == nullptr) {
        error = "cannot load " + path + ": " + dlerror();
        return false;
    }
    EntryPoints& e = m_entry;
    // The chain stops at the first missing name, so the error names that one and the later
    // pointers stay null.
    return Resolve(m_library, "CreateAlgo", e.createAlgo, error) &&
           Resolve(m_library, "StartAlgo", e.startAlgo, error) &&
           Resolve(m_library, "CalculateWarpInfo", e.calculateWarpInfo, error) &&
           Resolve(m_library, "GetTimeInterval", e.getTimeInterval, error) &&
           Resolve(m_library, "ProcessImage", e.processImage, error) &&
           Resolve(m_library, "StopAlgo", e.stopAlgo, error) &&
           Resolve(m_library, "DestroyAlgo", e.destroyAlgo, error);
}

const char* ReturnCodeName(uint32_t code) {
    switch (code) {
        case RC_Success:
            return "RC_Success";
        case RC_NG:
            return "RC_NG";
        case RC_Error:
            return "RC_Error";
        case RC_NoImplementation:
            return "RC_NoImplementation";
        case RC_NullPointer:
            return "RC_NullPointer";
        case RC_OutOfMemory:
            return "RC_OutOfMemory";
        case RC_NoEntity:
            return "RC_NoEntity";
        case RC_NoInterface:
            return "RC_NoInterface";
        case RC_Busy:
            return "RC_Busy";
        case RC_InvalidArgument:
            return "RC_InvalidArgument";
        case RC_IndexOutOfRange:
            return "RC_IndexOutOfRange";
        case RC_OutOfTime:
            return "RC_OutOfTime";
        case RC_Retry:
            return "RC_Retry";
        case RC_OpenFailed:
            return "RC_OpenFailed";
        case RC_RWFailed:
            return "RC_RWFailed";
        case RC_InitFailed:
            return "RC_InitFailed";
        default:
            return "unknown";
    }
}
