// The thirteen debug CSV files: their path pattern (the stream's dump prefix is the one variable
// part, formatted from numbers) and their header line. Paths are relative to the process's
// working directory; the library never creates the directory.
#pragma once

struct CsvFile {
    const char* pattern;  // one "%s": the dump prefix
    const char* header;
};

namespace csv_files {

#define EIS_DUMP_DIR "./data/vendor/camera/"

constexpr CsvFile kGrid{EIS_DUMP_DIR "%s_video_eisv3_grid.csv",
                        "frame,time,warpX,warpY,refX,refY,diffX,diffY\n"};
constexpr CsvFile kFrame{
    EIS_DUMP_DIR "%s_video_eisv3_frame.csv",
    "frame,frametime_us,exposure_us,zoomratio,sensorId,ipefullWidth,ipefullHeight,ipeoutWidth,"
    "ipeoutHeight,eissrcWidth,eissrcHeight,eisdstWidth,eisdstHeight,sensorfullWidth,"
    "sensorfullHeight,sensoroutWidth,sensoroutHeight\n"};
// The header says microseconds but the rows carry nanoseconds: the column names are part of the
// file format and stay as they are.
constexpr CsvFile kFrameCalibration{EIS_DUMP_DIR "%s_video_eisv3_frame_calibration.csv",
                                    "frame,frametime_us,exposure_us,zoomratio\n"};
constexpr CsvFile kGyro{EIS_DUMP_DIR "%s_video_eisv3_gyro.csv", "frametime,gyro_x,gyro_y,gyro_z\n"};
constexpr CsvFile kOis{EIS_DUMP_DIR "%s_video_eisv3_ois.csv", "frametime,sensorid,ois_x,ois_y\n"};
constexpr CsvFile kOisCalibration{EIS_DUMP_DIR "%s_video_eisv3_ois_calibration.csv",
                                  "frametime,ois_x,ois_y\n"};
constexpr CsvFile kOisCenter{EIS_DUMP_DIR "%s_video_eisv3_ois_center.csv", "frameId,ois_x,ois_y\n"};
constexpr CsvFile kFeature{EIS_DUMP_DIR "%s_video_eisv3_feature.csv",
                           "frametime,pre_x,pre_y,cur_x,cur_y\n"};
constexpr CsvFile kSat{EIS_DUMP_DIR "%s_video_eisv3_sat.csv",
                       "frametime,element0,element1,element2,element3,element4,element5,element6,"
                       "element7,element8\n"};
// Spelled "satrtCode" on purpose: the column names are part of the file format.
constexpr CsvFile kFovc{EIS_DUMP_DIR "%s_video_eisv3_fovc.csv",
                        "satrtCode,endCode,startTime,movingTime\n"};
constexpr CsvFile kRotOut{EIS_DUMP_DIR "%s_video_eisv3_rot_out.csv",
                          "frame,x_rot_cur,y_rot_cur,z_rot_cur,x_rot_old,y_rot_old,z_rot_old,"
                          "osqpRetStatus,isOsqpBypass,gyroStd\n"};
constexpr CsvFile kFeatureOut{
    EIS_DUMP_DIR "%s_video_eisv3_feature_out.csv",
    "frame,x_feature_cur,y_feature_cur,x_feature_old,y_feature_old,digReduceFactor,xPannningRot,"
    "yPannningRot,osqpStateX,osqpStateY\n"};
constexpr CsvFile kStabMatrix{EIS_DUMP_DIR "%s_video_eisv3_stabMatrix.csv",
                              "frameId,H_0,H_1,H_2,H_3,H_4,H_5,H_6,H_7,H_8\n"};

#undef EIS_DUMP_DIR

}  // namespace csv_files
