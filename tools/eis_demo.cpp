// Example caller: loads the library with dlopen, resolves the entry points by name and drives a
// handle through its life, printing what each call returned.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "eis_novar.h"
#include "tools/SampleDevice.h"

namespace {

// Pointers typed from the header's own declarations. decltype does not evaluate its operand, so
// the signatures are taken without linking against the library.
struct EntryPoints {
    decltype(&CreateAlgo) create = nullptr;
    decltype(&StartAlgo) start = nullptr;
    decltype(&ProcessImage) processImage = nullptr;
    decltype(&StopAlgo) stop = nullptr;
    decltype(&DestroyAlgo) destroy = nullptr;
};

// Function is deduced from the slot passed in, so the cast gives each entry point its declared
// signature. A name dlsym does not find leaves the slot null and returns false.
template <typename Function>
bool Resolve(void* library, const char* name, Function& target) {
    target = reinterpret_cast<Function>(dlsym(library, name));
    if (target == nullptr) {
        std::fprintf(stderr, "missing entry point %s\n", name);
        return false;
    }
    return true;
}

// Stops at the first missing name, leaving the later slots null, so the table may be called
// through only after this returns true.
bool ResolveAll(void* library, EntryPoints& entry) {
    return Resolve(library, "CreateAlgo", entry.create) &&
           Resolve(library, "StartAlgo", entry.start) &&
           Resolve(library, "ProcessImage", entry.processImage) &&
           Resolve(library, "StopAlgo", entry.stop) &&
           Resolve(library, "DestroyAlgo", entry.destroy);
}

void* PipelineAlloc(uint32_t size, const char* /*tag*/, int32_t /*reserved*/) {
    return std::malloc(size);
}
void PipelineFree(void* buffer, const char* /*tag*/, int32_t /*reserved*/) {
    std::free(buffer);
}

void Report(const char* step, uint32_t code) {
    std::printf("%-14s -> 0x%08x\n", step, code);
}

// Only a failed create ends the run early. The codes of start, process and stop are printed and
// the sequence goes on, so the handle still reaches destroy; the result is 1 only when create or
// destroy fails.
int Run(const EntryPoints& entry, const std::string& tuningDir) {
    qta_algo_mem_allocator_t allocator{PipelineAlloc, PipelineFree, nullptr};
    int pipelineContext = 0;
    EISTNRCreateParam createParam{};
    createParam.streamType = 1;
    createParam.allocator = &allocator;
    createParam.allocatorSize = sizeof(allocator);
    createParam.callerHandle = &pipelineContext;
    createParam.dynamicCropCallBackFunc = &pipelineContext;
    EISTNRCreateResult createResult{};
    void* handle = nullptr;
    uint32_t code = entry.create(&handle, &createParam, sizeof(createParam), &createResult,
                                 sizeof(createResult));
    Report("CreateAlgo", code);
    if (code != 0) {
        return 1;
    }
    std::printf("handle         -> %p\n", handle);

    // startParam points into this object, including its path strings, so it has to stay alive
    // while the handle uses them.
    SampleDevice device(tuningDir);
    EISTNRStartParam startParam = device.StartParam();
    EISTNRStartResult startResult{};
    Report("StartAlgo",
           entry.start(handle, &startParam, sizeof(startParam), &startResult, sizeof(startResult)));

    // Zeroed so that the slot printed below reads 0 if the call writes nothing.
    int32_t acknowledge[4] = {};
    Report("ProcessImage",
           entry.processImage(handle, nullptr, 0, acknowledge, sizeof(acknowledge)));
    std::printf("acknowledged   -> %d\n", acknowledge[1]);
    Report("StopAlgo", entry.stop(handle));
    code = entry.destroy(handle);
    Report("DestroyAlgo", code);
    return code == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <libEIS_NOVAR.so> <tuning directory>\n", argv[0]);
        return 2;
    }
    // RTLD_NOW binds the library's undefined functions here, so an unresolved one is reported as a
    // load failure instead of ending the program in a later call.
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    EntryPoints entry;
    int status = ResolveAll(library, entry) ? Run(entry, argv[2]) : 1;
    // Comes after Run has returned, because the pointers in entry lead into the library's code.
    dlclose(library);
    return status;
}
