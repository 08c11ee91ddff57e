// Reader of one tuning file: loads and parses it once, then fills the configuration records.
#pragma once

#include <tinyxml2.h>

#include <string>

#include "common/base/RetCode.h"
#include "eis_novar.h"

namespace Config {

struct AlgoXMLConfig;
struct PQXMLConfig;

class ConfigParse {
  public:
    // `allocator` is copied; its entries give and take back the file buffer (tag "VideoStabGPU").
    ConfigParse(const char* configPath, const qta_algo_mem_allocator_t& allocator);
    ConfigParse(const ConfigParse&) = delete;
    ConfigParse& operator=(const ConfigParse&) = delete;

    // Loads and parses the file; 0 at once when that already succeeded. The file is closed and
    // the buffer given back on every path.
    RetCode ReadConfig();

    // param_algo.xml: the code of ReadConfig; sections that cannot be read keep their defaults.
    RetCode Parse(AlgoXMLConfig& config);

    // param_pq.xml: fails with the code of ReadConfig or of the first of the nine required
    // sections that cannot be read completely; the five optional sections only log.
    RetCode Parse(PQXMLConfig& config);

    // Root element of the parsed document; null until ReadConfig has succeeded. Lives as long as
    // this reader.
    const tinyxml2::XMLElement* RootElement() const { return m_rootElement; }

  private:
    RetCode LoadDocument();

    std::string m_configPath;
    qta_algo_mem_allocator_t m_allocator;
    tinyxml2::XMLDocument m_document{true, tinyxml2::PRESERVE_WHITESPACE};
    const tinyxml2::XMLElement* m_rootElement = nullptr;
};

}  // namespace Config
