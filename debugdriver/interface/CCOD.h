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
        for (size_t i = 0; i < m_fileNames.size(); ++i)
            if (EqualNames(m_fileNames[i], name))
                return static_cast<int>(i);
        return -1;
    }

    // First record, in file order, of (file, 0-based line).
    bool FindLine(std::string_view fileName, uint32_t line, LINE_ADDR& record) const {
        const int index = FindFileIndex(fileName);
        if (index < 0)
            return false;
        for (const LINE_ADDR* r = m_first; r; r = r->next)
            if (r->fileIndex == static_cast<uint32_t>(index) && r->line == line) {
                record = *r;
                return true;
            }
        return false;
    }

    const LINE_ADDR* RecordAt(uint32_t address) const {
        const auto it = m_addressMap.find(address);
        return it == m_addressMap.end() ? nullptr : it->second;
    }

    const std::vector<std::string>& FileNames() const { return m_fileNames; }
    const LINE_ADDR* FirstRecord() const { return m_first; }
    size_t RecordCount() const { return m_records.size(); }

    const std::string& Path() const { return m_path; }
    const std::string& ErrorText() const { return m_errorText; }
    const std::string& MainSource() const { return m_mainSource; }
    const std::string& Date() const { return m_date; }
    const std::string& Time() const { return m_time; }
    const std::string& Version() const { return m_version; }
    const std::string& Compiler() const { return m_compiler; }
    const std::string& Notice() const { return m_notice; }
    const std::string& Processor() const { return m_processor; }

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

    std::string m_path;
    std::string m_errorText;
    std::string m_mainSource;
    std::string m_date, m_time, m_version, m_compiler, m_notice, m_processor;
    std::vector<std::string> m_fileNames;
    std::deque<LINE_ADDR> m_records; // stable addresses for the links and the map
    LINE_ADDR* m_first = nullptr;
    LINE_ADDR* m_last = nullptr;
    std::unordered_map<uint32_t, const LINE_ADDR*> m_addressMap;
};
