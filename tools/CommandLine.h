// What the command-line tools share: the exit code of a usage error (EX_USAGE, 64, apart from
// every result code), numbers parsed strictly, and the messages of a refused command line.
#pragma once

#include <sysexits.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace cli {

inline constexpr int kExitUsage = EX_USAGE;

// `text` as a finite number when all of it is one ("20", "12.5", "2e1"); false for "", "abc",
// "20ms", "nan", "inf" and values out of range.
inline bool ParseNumber(const char* text, double& value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text, &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// What getopt_long (with ':' leading its short options) refused, as a sentence naming it.
// `returned` is its '?' or ':', `arg` the argument it was looking at (argv[optind - 1]).
inline std::string OptionProblem(int returned, int optionChar, const char* arg) {
    const std::string given = arg != nullptr ? arg : "";
    if (returned == ':') {
        return "option '" + given + "' needs a value";
    }
    if (optionChar != 0 && given.rfind("--", 0) == 0) {
        return "option '" + given.substr(0, given.find('=')) + "' takes no value";
    }
    if (optionChar != 0) {
        return std::string("unknown option '-") + static_cast<char>(optionChar) + "'";
    }
    return "unknown option '" + given + "'";
}

// Writes "<program>: <problem>" and a pointer to --help to standard error; returns kExitUsage.
inline int UsageError(const char* program, const std::string& problem) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program,
                 problem.c_str(), program);
    return kExitUsage;
}

}  // namespace cli
