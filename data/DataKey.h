// Data kinds of the sensor data manager: each processor is registered under one of these keys.
#pragma once

#include <cstdint>

using DataKey = int32_t;

constexpr DataKey kDataKeyGyro = 0;
constexpr DataKey kDataKeyOis = 1;
constexpr DataKey kDataKeyAcc = 2;
constexpr DataKey kDataKeyLaser = 4;
constexpr DataKey kDataKeyLdc = 5;
constexpr DataKey kDataKeyFovc = 6;
constexpr DataKey kDataKeyFeature = 7;
constexpr DataKey kDataKeySat = 8;
