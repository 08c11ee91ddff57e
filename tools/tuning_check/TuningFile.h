// A tuning (or device) file loaded by the library's own reader, so that what the checker sees
// is what a stream start sees.
#pragma once

#include <string>

#include "config/ConfigParse.h"
#include "tools/tuning_check/Findings.h"

namespace TuningCheck {

class TuningFile {
  public:
    explicit TuningFile(std::string path);
    TuningFile(const TuningFile&) = delete;
    TuningFile& operator=(const TuningFile&) = delete;

    // False, with an error finding, when the reader cannot load the file.
    bool Load(Findings& findings);

    const std::string& Path() const { return m_path; }
    Config::ConfigParse& Reader() { return m_reader; }
    // The root element; null until Load succeeded.
    const tinyxml2::XMLElement* Root() const { return m_reader.RootElement(); }

  private:
    std::string m_path;
    Config::ConfigParse m_reader;
};

}  // namespace TuningCheck
