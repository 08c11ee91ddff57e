// The shared library as a pipeline sees it: exactly seven symbols, loadable with dlopen.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "eis_novar.h"

namespace {

const std::set<std::string> kEntryPoints = {"CreateAlgo",      "StartAlgo",    "CalculateWarpInfo",
                                            "GetTimeInterval", "ProcessImage", "StopAlgo",
                                            "DestroyAlgo"};

// Set equality works both ways: a missing entry point fails, and so does any helper symbol that
// leaks into the dynamic table.
TEST(SharedLibrary, DefinesExactlyTheSevenEntryPoints) {
    std::string command = std::string("nm -D --defined-only ") + EIS_NOVAR_LIBRARY;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char address[64], kind[8], name[512];
    // Each nm line gives address, type and name. The widths are one less than the buffers to leave
    // room for the terminating null.
    while (std::fscanf(pipe, "%63s %7s %511s", address, kind, name) == 3)
        names.insert(name);
    // popen succeeds once a shell runs, so a missing nm or library shows up only in this exit
    // status.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(names, kEntryPoints);
}

TEST(SharedLibrary, CreatesAndDestroysAHandleThroughDlopen) {
    // RTLD_NOW resolves function references at load time, so an unresolved one fails here and not
    // at a later call.
    void* library = dlopen(EIS_NOVAR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const auto& name : kEntryPoints)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    auto create = reinterpret_cast<decltype(&CreateAlgo)>(dlsym(library, "CreateAlgo"));
    auto destroy = reinterpret_cast<decltype(&DestroyAlgo)>(dlsym(library, "DestroyAlgo"));
    qta_algo_mem_allocator_t allocator{};
    int caller = 0;
    EISTNRCreateParam param{};
    param.allocator = &allocator;
    param.allocatorSize = sizeof(allocator);
    param.callerHandle = &caller;
    param.dynamicCropCallBackFunc = &caller;
    EISTNRCreateResult result{};
    void* handle = nullptr;
    EXPECT_EQ(create(&handle, &param, sizeof(param), &result, sizeof(result)), 0u);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(destroy(handle), 0u);
    // The raw number is the value of RC_NullPointer, which callers across the library boundary
    // see.
    EXPECT_EQ(destroy(nullptr), 0x80000002u);
    dlclose(library);
}

}  // namespace
