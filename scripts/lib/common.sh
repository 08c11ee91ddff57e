# Shared by scripts/test and scripts/demo: install what the build needs, configure and build.

EIS_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
EIS_JOBS="${EIS_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build and tests need; installed only when missing.
EIS_PACKAGES=(cmake make g++ pkgconf libgtest-dev libbenchmark-dev libtinyxml2-dev libsuitesparse-dev
              nlohmann-json3-dev)
# The fuzz targets' compiler and its libFuzzer runtime (-fsanitize=fuzzer).
EIS_FUZZ_PACKAGES=(clang libclang-rt-dev)
# The host tools in Python (tools/synth, tools/report, tools/tune) and their tests: Debian's own
# Python with its numpy, SciPy, matplotlib, OpenCV, Optuna and Dask; the tests are registered
# only where these are, so scripts/test installs them too.
EIS_TOOL_PACKAGES=(python3 python3-numpy python3-scipy python3-matplotlib python3-opencv
                   python3-optuna python3-distributed)
# What the demo needs on top: ffmpeg for the preview video and the image-only peer.
EIS_DEMO_PACKAGES=(ffmpeg)

# The arm64 cross build: Debian's cross compiler, user-mode QEMU to run its tests, and the arm64
# multiarch packages of the libraries (installed beside the amd64 ones).
EIS_ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user libtinyxml2-dev:arm64 libsuitesparse-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64)

# eis_installed <package>: whether it is installed. A name without an architecture that dpkg
# finds ambiguous (once the arm64 stage has installed libgtest-dev:arm64 beside the amd64 one) is
# asked for again as the machine's own architecture's.
eis_installed() {
    dpkg -s "$1" >/dev/null 2>&1 ||
        { [[ "$1" != *:* ]] && dpkg -s "$1:$(dpkg --print-architecture)" >/dev/null 2>&1; }
}

# eis_ensure_packages [extra packages...]: the build's packages, the Python tools' and the given
# ones.
eis_ensure_packages() {
    local missing=()
    for pkg in "${EIS_PACKAGES[@]}" "${EIS_TOOL_PACKAGES[@]}" "$@"; do
        eis_installed "$pkg" || missing+=("$pkg")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

# eis_ensure_arm64_packages <log-file>: the arm64 architecture and EIS_ARM64_PACKAGES; fails
# (apt's output in the log file) where they cannot be had.
eis_ensure_arm64_packages() {
    local log="$1" missing=()
    for pkg in "${EIS_ARM64_PACKAGES[@]}"; do
        eis_installed "$pkg" || missing+=("$pkg")
    done
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    {
        if ! dpkg --print-foreign-architectures | grep -qx arm64; then
            $sudo dpkg --add-architecture arm64
        fi &&
            $sudo apt-get update -qq &&
            DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    } >"$log" 2>&1
}

# eis_build <build-dir> [cmake options...] [-- targets...]
eis_build() {
    local dir="$1"
    shift
    local options=() targets=()
    while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
        options+=("$1")
        shift
    done
    [ "$#" -gt 0 ] && shift
    targets=("$@")
    cmake -S "$EIS_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
    if [ "${#targets[@]}" -gt 0 ]; then
        cmake --build "$dir" -j "$EIS_JOBS" --target "${targets[@]}"
    else
        cmake --build "$dir" -j "$EIS_JOBS"
    fi
}
