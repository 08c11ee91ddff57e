#include "data/SensorDump.h"

#include "common/dump/CsvAppend.h"

int32_t save_gyro_data(const GyroSample& sample, int32_t count, uint8_t dumpSwitch,
                       const char* prefix) {
    if (!DumpSwitchOn(dumpSwitch)) {
        return 0;
    }
    // __func__ is passed from here because inside the callback it would name the lambda's call
    // operator instead.
    return AppendCsv(__func__, csv_files::kGyro, prefix, count == 0, [&](CsvAppender& out) {
        // %lf prints six decimals, so a rate of 0.0000004 is written as 0.000000.
        out.Line("%llu,%lf,%lf,%lf\n", static_cast<unsigned long long>(sample.timeStamp),
                 sample.gyroX, sample.gyroY, sample.gyroZ);
    });
}

int32_t save_ois_data(const OisInfo& sample, int32_t count, uint8_t dumpSwitch,
                      const char* prefix) {
    if (!DumpSwitchOn(dumpSwitch)) {
        return 0;
    }
    const unsigned long long time = sample.timeStamp;
    const double x = CsvValueAt(sample.data, 0);
    const double y = CsvValueAt(sample.data, 1);
    const bool header = count == 0;
    // The same x and y go to two files, and the second is attempted only after the first append
    // returned 0. The calibration line leaves out the sensor id.
    if (AppendCsv(__func__, csv_files::kOis, prefix, header, [&](CsvAppender& out) {
            out.Line("%llu,%d,%lf,%lf\n", time, static_cast<int>(sample.sensorId), x, y);
        }) != 0) {
        return 1;
    }
    return AppendCsv(__func__, csv_files::kOisCalibration, prefix, header,
                     [&](CsvAppender& out) { out.Line("%llu,%lf,%lf\n", time, x, y); });
}

int32_t save_sat_data(const SatDataStruct& sample, int32_t count, uint8_t dumpSwitch,
                      const char* prefix) {
    if (!DumpSwitchOn(dumpSwitch)) {
        return 0;
    }
    // The matrix is written row by row, so m[3] begins the second row.
    const double* m = sample.satMatrix;
    return AppendCsv(__func__, csv_files::kSat, prefix, count == 0, [&](CsvAppender& out) {
        out.Line("%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf\n", sample.timeStamp, m[0], m[1], m[2],
                 m[3], m[4], m[5], m[6], m[7], m[8]);
    });
}

int32_t save_fovc_data(const FovcInfo& sample, int32_t count, uint8_t dumpSwitch,
                       const char* prefix) {
    if (!DumpSwitchOn(dumpSwitch)) {
        return 0;
    }
    return AppendCsv(__func__, csv_files::kFovc, prefix, count == 0, [&](CsvAppender& out) {
        out.Line("%lf,%lf,%lld,%lld\n", sample.startCode, sample.endCode,
                 static_cast<long long>(sample.startTime),
                 static_cast<long long>(sample.movingTime));
    });
}

int32_t save_feature_data(const FeatureDataInfo& sample, int32_t count, uint8_t dumpSwitch,
                          const char* prefix) {
    if (!DumpSwitchOn(dumpSwitch)) {
        return 0;
    }
    const long long time = sample.timeStamp;
    return AppendCsv(__func__, csv_files::kFeature, prefix, count == 0, [&](CsvAppender& out) {
        // Each point gets its own line with the sample's time repeated, so a sample without points
        // adds no data lines.
        for (const FeaturePointRecord& point : sample.featurePoints) {
            out.Line("%lld,%lf,%lf,%lf,%lf\n", time, point.preX, point.preY, point.curX,
                     point.curY);
        }
    });
}
