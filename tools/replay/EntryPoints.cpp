#include "tools/replay/EntryPoints.h"

#include <dlfcn.h>

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& target, std::string& error) {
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
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_library == nullptr) {
        error = "cannot load " + path + ": " + dlerror();
        return false;
    }
    EntryPoints& e = m_entry;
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
        case 0x00000000:
            return "RC_Success";
        case 0x00000001:
            return "RC_NG";
        case 0x80000000:
            return "RC_Error";
        case 0x80000001:
            return "RC_NoImplementation";
        case 0x80000002:
            return "RC_NullPointer";
        case 0x80000003:
            return "RC_OutOfMemory";
        case 0x80000004:
            return "RC_NoEntity";
        case 0x80000005:
            return "RC_NoInterface";
        case 0x80000006:
            return "RC_Busy";
        case 0x80000007:
            return "RC_InvalidArgument";
        case 0x80000008:
            return "RC_IndexOutOfRange";
        case 0x80000009:
            return "RC_OutOfTime";
        case 0x8000000A:
            return "RC_Retry";
        case 0x8000000C:
            return "RC_OpenFailed";
        case 0x8000000D:
            return "RC_RWFailed";
        case 0x8000000E:
            return "RC_InitFailed";
        default:
            return "unknown";
    }
}
