// The value of a field of a packed record, taken by copy. GoogleTest's assertions take their
// arguments by reference, and a reference may not bind to a field at an odd address.
#pragma once

template <typename T>
T Packed(T value) {
    return value;
}
