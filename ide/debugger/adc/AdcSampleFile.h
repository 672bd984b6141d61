// The text file of Save Data: a header line, then one line per sample with
// its interval (ms, at least six digits) and its code (six hex digits).
#pragma once

#include <string>

namespace zelt {

class CAdcRecord;

std::string AdcSampleFileText(const CAdcRecord& record);

// False with the reason in `error` when the file cannot be written.
bool WriteAdcSampleFile(const std::string& path, const CAdcRecord& record,
                        std::string* error = nullptr);

} // namespace zelt
