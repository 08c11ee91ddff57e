// Host stand-in for the Android system property store.
#pragma once

namespace eis::platform {

// Largest property value, terminating zero included (Android's PROP_VALUE_MAX).
constexpr int kPropertyValueMax = 92;

// Copies the value of `name` with its terminating zero into `value` (room for kPropertyValueMax
// bytes) and returns its length; returns 0 and writes an empty string when the property is unset.
// Values come from the test seam first, then from the file named by EIS_PROPERTIES (lines
// "name=value", '#' comments), which is read again at every query.
int PropertyGet(const char* name, char* value);

}  // namespace eis::platform
