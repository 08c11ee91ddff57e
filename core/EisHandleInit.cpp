// initialize and its steps: frame ring, data manager, algorithm, processors, stream settings,
// dump prefix and the processors' configurations.
#include <ctime>
#include <new>
#include <string>

#include "common/base/FallibleNew.h"
#include "common/base/Log.h"
#include "common/base/TimedBlock.h"
#include "core/AlgoCreation.h"
#include "core/DumpPrefixFormat.h"
#include "core/EisHandle.h"
#include "data/FeatureDataProcess.h"
#include "data/FovcDataProcess.h"
#include "data/GyroDataProcess.h"
#include "data/LdcDataProcess.h"
#include "data/OisDataProcess.h"
#include "data/SatDataProcess.h"
#include "data/SharedRecordUtil.h"

namespace {

// Worker slot per algorithm kind 1, 2, 3: kind 2 always runs on the caller's thread.
constexpr int32_t kWorkerSlotOfKind[] = {0, -1, 0};

bool IsKnownAlgoType(int32_t algoType) {
    // The range is also the bounds check for kWorkerSlotOfKind, which is indexed with the kind
    // less 1: kinds 1 to 3 give entries 0 to 2, while kind 0 or 4 would read outside the table.
    return algoType >= 1 && algoType <= 3;
}

// Stages a shared copy of `config` under `key`; a copy that cannot be made stages an empty one,
// which the processor refuses like any missing configuration.
// False when the copy could not be made.
template <typename Config>
bool StageConfig(DataFlow& dataFlow, DataKey key, const Config& config) {
    std::shared_ptr<Config> copy = MakeSharedRecord(config);
    // Taken before the move below, after which copy is null and every configuration would count as
    // failed.
    const bool made = copy != nullptr;
    dataFlow.StageItem(key, {}, std::move(copy));
    return made;
}

}  // namespace

// Makes one processor and registers it in m_dataFlow, which must exist by then. A failed
// allocation returns false and also sets m_allocationFailed, so a caller may drop the result:
// initialize goes on with its other steps and turns the flag into RC_OutOfMemory near its end.
template <typename Processor, typename... Args>
bool eisHandle::AddProcessor(DataKey key, Args&&... args) {
    Processor* created = eis::NewOrNull<Processor>(std::forward<Args>(args)...);
    if (created == nullptr) {
        m_allocationFailed = true;
        return false;
    }
    m_dataFlow->RegisterProcessor(std::shared_ptr<Processor>(created), key);
    return true;
}

// The order of the steps matters. m_dataFlow comes before the processors registered in it, and the
// processors before initializeDataConfig, whose dispatch drops a configuration that finds no
// processor. The stream settings come before the dump prefix, which is built from delayNum and
// streamType, and the prefix before the sensor setup that shares it. The return codes of the
// initialize steps are not looked at: their failures show through m_algorithm and
// m_allocationFailed.
RetCode eisHandle::initialize(const AlgoTypeConfig& types, const SensorSetupInfo& setup,
                              const StreamConfig& stream, const AlgoDelayConfig& delayConfig,
                              MThreadPool* pool) {
    {
        TimedBlock timer("initialize", __LINE__, "initializeFrameSequence");
        if (m_frameRing.InitialFrameInfo() != 0) {
            return RC_OutOfMemory;  // its line is written
        }
    }
    m_dataFlow = MakeSharedRecord(DataFlow{});
    if (!m_dataFlow) {
        EIS_LOGE("eisHandle: Initial dataManager failed!, ret[%s]", RetCodeToString(RC_InitFailed));
        return RC_InitFailed;
    }
    threadPool = pool;
    {
        EIS_TIMED_BLOCK(timer, "initializeEISType");
        initializeEISType(types.algoType);
    }
    // initializeEISType returns RC_Success even for an unknown kind or a failed creation, so the
    // pointer itself is the test.
    if (!m_algorithm) {
        // Every later frame needs an algorithm: a stream without one does not start.
        EIS_LOGE("initialize eisAlgo type %d: no algorithm, ret[%s]", types.algoType,
                 RetCodeToString(RC_InitFailed));
        return RC_InitFailed;
    }
    initializeEISPthread(types.algoType);
    {
        EIS_TIMED_BLOCK(timer, "initializeSATType");
        initializeSATType(types.satFlag);
    }
    {
        EIS_TIMED_BLOCK(timer, "initializeLDCType");
        initializeLDCType(types.ldcFlag);
    }
    {
        EIS_TIMED_BLOCK(timer, "initializeFOVCType");
        initializeFOVCType(types.fovcFlag);
    }
    {
        EIS_TIMED_BLOCK(timer, "initializeOISType");
        initializeOISType(types.oisFlag);
    }
    initializeStreamConfig(stream);
    initializeDumpConfig();
    initializeDataConfig(setup);
    // The context gets a plain pointer, which does not keep the algorithm alive: m_algorithm has
    // to hold it for as long as the context is used.
    m_runContext.algorithm = m_algorithm.get();
    m_runContext.ring = &m_frameRing;
    if (!m_algorithm->CreateRestriction()) {
        return RC_OutOfMemory;
    }
    m_algorithm->SetFrameProcess(delayConfig);
    m_algorithm->SetDelayNum(delayConfig.delayNum);
    if (m_allocationFailed) {
        EIS_LOGE("initialize: a processor, configuration or dump prefix could not be made, ret[%s]",
                 RetCodeToString(RC_OutOfMemory));
        return RC_OutOfMemory;
    }
    return RC_Success;
}

RetCode eisHandle::initializeEISType(int32_t algoType) {
    if (IsKnownAlgoType(algoType)) {
        std::shared_ptr<EISAlgo> algorithm = CreateStreamAlgorithm(algoType);
        if (algorithm) {
            // Kind 3 alone gets a feature processor. For kinds 1 and 2 featureEnabled is not set
            // here, and while it is false initFrameControlFlag clears the matching flag of each
            // frame.
            if (algoType == 3) {
                featureEnabled = AddProcessor<FeatureDataProcess>(kDataKeyFeature);
            }
            AddProcessor<GyroDataProcess>(kDataKeyGyro);
            m_algorithm = algorithm;
        }
    }
    EIS_LOGD_IF(g_switch.log.eisHandle, "initialize eisAlgo type to %d", algoType);
    return RC_Success;
}

RetCode eisHandle::initializeEISPthread(int32_t algoType) {
    if (m_algorithm) {
        m_algorithm->SetPool(threadPool);
        if (IsKnownAlgoType(algoType)) {
            // Kind 3 reads entry 2 and gets slot 0; kind 2 reads entry 1 and gets -1. An unknown
            // kind sets no slot at all.
            m_algorithm->SetWorkerSlot(kWorkerSlotOfKind[algoType - 1]);
        }
    }
    EIS_LOGD_IF(g_switch.log.eisHandle, "initialize eisAlgo type to %d", algoType);
    return RC_Success;
}

// A zero flag registers nothing and leaves enabled as it was; any other value sets it to whether
// the processor could be made. The function argument is the caller's __func__, so the log line
// carries the name of the step and not of this helper.
template <typename Processor, typename... Args>
void eisHandle::EnableProcessor(const char* function, int32_t flag, DataKey key, bool& enabled,
                                const char* kind, Args&&... args) {
    if (flag != 0) {
        enabled = AddProcessor<Processor>(key, std::forward<Args>(args)...);
    }
    // The line names the kind: "initialize SAT type to %d" and the like.
    if (g_switch.log.eisHandle) {
        EIS_LOGD_IN(function, "initialize %s type to %d", kind, flag);
    }
}

RetCode eisHandle::initializeLDCType(int32_t ldcFlag) {
    // The processor keeps the flag value as its table kind.
    EnableProcessor<LdcDataProcess>(__func__, ldcFlag, kDataKeyLdc, ldcEnabled, "LDC", ldcFlag);
    return RC_Success;
}

RetCode eisHandle::initializeFOVCType(int32_t fovcFlag) {
    EnableProcessor<FovcDataProcess>(__func__, fovcFlag, kDataKeyFovc, fovcEnabled, "FOVC");
    return RC_Success;
}

RetCode eisHandle::initializeSATType(int32_t satFlag) {
    EnableProcessor<SatDataProcess>(__func__, satFlag, kDataKeySat, satEnabled, "SAT");
    return RC_Success;
}

RetCode eisHandle::initializeOISType(int32_t oisFlag) {
    EnableProcessor<OisDataProcess>(__func__, oisFlag, kDataKeyOis, oisEnabled, "OIS");
    return RC_Success;
}

RetCode eisHandle::initializeStreamConfig(const StreamConfig& stream) {
    m_stream = stream;
    EIS_LOGD_IF(g_switch.log.eisHandle,
                "initialize StreamConfig: cameraPosition [%d], streamType [%d], cameraScene "
                "[%d], resolutionType [%d]",
                stream.cameraPosition, stream.streamType, stream.cameraScene,
                stream.resolutionType);
    return RC_Success;
}

RetCode eisHandle::initializeDumpConfig() {
    char text[kDumpPrefixCapacity];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int written =
        FormatDumpPrefix(text, sizeof(text), m_stream.delayNum, m_stream.streamType, local);
    // After a negative result text is not read and an empty prefix is shared instead. The string
    // takes its own copy of the characters, since text is gone once this function returns.
    m_dumpPrefix = MakeSharedRecord(std::string(written < 0 ? "" : text));
    m_allocationFailed = m_allocationFailed || !m_dumpPrefix;
    if (written < 0) {
        EIS_LOGD_IF(g_switch.log.eisHandle, "dumpPathConfig initialize error!");
        // initialize does not look at this code, and a prefix that only failed to format leaves
        // m_allocationFailed alone, so the stream can still start.
        return RC_Error;
    }
    return RC_Success;
}

RetCode eisHandle::initializeDataConfig(const SensorSetupInfo& setup) {
    m_sensorSetup = setup;
    m_sensorSetup.ShareDumpPrefix(m_dumpPrefix);
    DataFlow& dataFlow = *m_dataFlow;
    // Every configuration is staged, in this order, whether or not an earlier one was made.
    bool staged = StageConfig(dataFlow, kDataKeyGyro, m_sensorSetup.gyroConfig);
    // The call stands left of &&: with staged on the left, one failed copy would short-circuit the
    // line and its configuration would not be staged.
    staged = StageConfig(dataFlow, kDataKeyOis, m_sensorSetup.oisConfig) && staged;
    staged = StageConfig(dataFlow, kDataKeySat, m_sensorSetup.satConfig) && staged;
    staged = StageConfig(dataFlow, kDataKeyFovc, m_sensorSetup.fovcConfig) && staged;
    staged = StageConfig(dataFlow, kDataKeyLdc, m_sensorSetup.ldcConfig) && staged;
    // None of the initialize steps registers a processor under this key or under kDataKeyLaser, so
    // DispatchConfigs finds no taker for these two and drops them.
    staged = StageConfig(dataFlow, kDataKeyAcc, m_sensorSetup.accConfig) && staged;
    staged = StageConfig(dataFlow, kDataKeyFeature, m_sensorSetup.featureConfig) && staged;
    staged = StageConfig(dataFlow, kDataKeyLaser, m_sensorSetup.laserConfig) && staged;
    if (!staged) {
        // Handing out an empty configuration would make its processor write a line of its own.
        m_allocationFailed = true;
        return RC_OutOfMemory;
    }
    dataFlow.DispatchConfigs();
    return RC_Success;
}
