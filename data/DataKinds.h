// Which record type travels under which data key, so callers can stage and fetch typed
// records without naming the key twice.
#pragma once

#include "data/DataKey.h"
#include "data/FeatureDataInfo.h"
#include "data/FovcInfo.h"
#include "data/GyroDataStruct.h"
#include "data/GyroSample.h"
#include "data/LdcStruct.h"
#include "data/OisDataStruct.h"
#include "data/OisInfo.h"
#include "data/SatDataStruct.h"

// SampleKind<T>::kKey: the key under which samples of type T are pushed.
template <typename T>
struct SampleKind;
// LookupKind<T>::kKey: the key of the processor that answers lookups of type T.
template <typename T>
struct LookupKind;

template <>
struct SampleKind<GyroSample> {
    static constexpr DataKey kKey = kDataKeyGyro;
};
template <>
struct SampleKind<OisInfo> {
    static constexpr DataKey kKey = kDataKeyOis;
};
template <>
struct SampleKind<FovcInfo> {
    static constexpr DataKey kKey = kDataKeyFovc;
};
template <>
struct SampleKind<SatDataStruct> {
    static constexpr DataKey kKey = kDataKeySat;
};
template <>
struct SampleKind<FeatureDataInfo> {
    static constexpr DataKey kKey = kDataKeyFeature;
};

template <>
struct LookupKind<GyroDataStruct> {
    static constexpr DataKey kKey = kDataKeyGyro;
};
template <>
struct LookupKind<OisDataStruct> {
    static constexpr DataKey kKey = kDataKeyOis;
};
template <>
struct LookupKind<FovcInfo> {
    static constexpr DataKey kKey = kDataKeyFovc;
};
template <>
struct LookupKind<SatDataStruct> {
    static constexpr DataKey kKey = kDataKeySat;
};
template <>
struct LookupKind<LdcStruct> {
    static constexpr DataKey kKey = kDataKeyLdc;
};
template <>
struct LookupKind<FeatureDataInfo> {
    static constexpr DataKey kKey = kDataKeyFeature;
};
