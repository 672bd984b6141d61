// The debug information read from an assembler ".cod" file: the source file
// names, the line records (source line -> program address) and the address
// map (program address -> line record).
//
// Owned by the driver object; the IDE reads it through the inline lookups
// below while the target lock is held. Load and Clear are implemented in the
// driver and must be called by it only. Not thread-safe.
#pragma once

#include "debugdriver/interface/DebugRecords.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CCOD {
public:
    CCOD() = default;
    CCOD(const CCOD&) = delete;
    CCOD& operator=(const CCOD&) = delete;
    virtual ~CCOD() = default;

    // Reads the directory chain of `path`. Source names are resolved against
    // the current working directory. False with ErrorText() on failure; the
    // object then holds what was read before the failure was found, so the
    // driver clears it first and again on failure.
    bool Load(const std::string& path);
    void Clear();

    // Position of the first file name equal to `name`, ignoring letter case; -1 when none.
    int FindFileIndex(std::string_view name) const {
        for (size_t i = 0; i < fileNames_.size(); ++i)
            if (EqualNames(fileNames_[i], name))
                return static_cast<int>(i);
        return -1;
    }

    // First record, in file order, of (file, 0-based line).
    bool FindLine(std::string_view fileName, uint32_t line, LINE_ADDR& record) const {
        const int index = FindFileIndex(fileName);
        if (index < 0)
            return false;
        for (const LINE_ADDR* r = first_; r; r = r->next)
            if (r->fileIndex == static_cast<uint32_t>(index) && r->line == line) {
                record = *r;
                return true;
            }
        return false;
    }

    const LINE_ADDR* RecordAt(uint32_t address) const {
        const auto it = addressMap_.find(address);
        return it == addressMap_.end() ? nullptr : it->second;
    }

    const std::vector<std::string>& FileNames() const { return fileNames_; }
    const LINE_ADDR* FirstRecord() const { return first_; }
    size_t RecordCount() const { return records_.size(); }

    const std::string& Path() const { return path_; }
    const std::string& ErrorText() const { return errorText_; }
    const std::string& MainSource() const { return mainSource_; }
    const std::string& Date() const { return date_; }
    const std::string& Time() const { return time_; }
    const std::string& Version() const { return version_; }
    const std::string& Compiler() const { return compiler_; }
    const std::string& Notice() const { return notice_; }
    const std::string& Processor() const { return processor_; }

private:
    static bool EqualNames(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z')
                x = static_cast<char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z')
                y = static_cast<char>(y - 'A' + 'a');
            if (x != y)
                return false;
        }
        return true;
    }

    friend class CCodReader;
    void AppendRecord(uint32_t fileIndex, uint32_t line, uint32_t address);

    std::string path_;
    std::string errorText_;
    std::string mainSource_;
    std::string date_, time_, version_, compiler_, notice_, processor_;
    std::vector<std::string> fileNames_;
    std::deque<LINE_ADDR> records_; // stable addresses for the links and the map
    LINE_ADDR* first_ = nullptr;
    LINE_ADDR* last_ = nullptr;
    std::unordered_map<uint32_t, const LINE_ADDR*> addressMap_;
};
