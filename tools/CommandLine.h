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

// `text` as a whole number in [low, high] when all of it is one; false otherwise.
inline bool ParseWholeNumber(const char* text, long low, long high, long& value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed < low || parsed > high) {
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

// The operands after the options when there are exactly `count` of them (true); otherwise a usage
// error saying `missing` (too few) or naming the first extra one, with its exit code in
// `exitCode` (false).
inline bool TakeOperands(int argc, char** argv, int first, int count, const char* missing,
                         char** operands, int& exitCode) {
    const int given = argc - first;
    if (given != count) {
        exitCode = UsageError(argv[0], given < count ? std::string(missing)
                                                     : "unexpected argument '" +
                                                           std::string(argv[first + count]) + "'");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        operands[i] = argv[first + i];
    }
    return true;
}

}  // namespace cli
