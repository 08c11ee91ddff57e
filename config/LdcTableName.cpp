/*
 * Judges a table name purely as text, one "/"-separated part at a time, without consulting the
 * file system.
 */
#include "config/LdcTableName.h"

namespace Config {

bool LdcTableNameStaysInFolder(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return false;
    }
    size_t begin = 0;
    // After the last part begin is size + 1, which ends the loop before compare could throw
    // std::out_of_range.
    while (begin <= name.size()) {
        size_t end = name.find('/', begin);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(begin, end - begin, "..") == 0) {
            return false;
        }
        begin = end + 1;
    }
    return true;
}

}  // namespace Config
