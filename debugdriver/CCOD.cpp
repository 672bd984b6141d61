#include "debugdriver/interface/CCOD.h"

#include "common/TextUtil.h"

#include <cstring>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

constexpr size_t kBlockSize = 512;
constexpr size_t kLineEntrySize = 6;
constexpr size_t kLineEntriesPerBlock = 85;
constexpr uint8_t kUsedLineFlags = 0x80;
// A real program has a few hundred thousand lines at most; the cap keeps a
// damaged file (tables repeated by many directories) from exhausting memory.
constexpr size_t kMaxLineRecords = 4u << 20;

uint16_t U16(const uint8_t* block, size_t offset) {
    return static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
}

// Zero-terminated text at `offset`, at most `length` characters.
std::string TextAt(const uint8_t* block, size_t offset, size_t length) {
    const char* start = reinterpret_cast<const char*>(block + offset);
    return std::string(start, strnlen(start, length));
}

std::string CurrentDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return "./";
    std::string directory(buffer);
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

bool DropLastComponent(std::string& directory) {
    if (directory.size() <= 1)
        return false;
    const size_t slash = directory.rfind('/', directory.size() - 2);
    if (slash == std::string::npos)
        return false;
    directory.resize(slash + 1);
    return true;
}

// A source name as the assembler stored it, made absolute against the
// working directory. Names starting with "/" or carrying a drive are kept.
std::string ResolveSourceName(std::string name, std::string directory) {
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (name.find('/') == std::string::npos && name.find(':') == std::string::npos)
        return directory + name;
    if (name.front() == '/' || name.find(':', 1) != std::string::npos)
        return name;
    if (name.starts_with("./"))
        name.erase(0, 2);
    while (name.starts_with("../")) {
        name.erase(0, 3);
        if (!DropLastComponent(directory))
            return name;
    }
    return directory + name;
}

// gpasm writes 64-byte name entries (eight to a block); the other layout has
// two 256-byte entries. Both start with a length byte before the name. The
// smaller layout shows itself by a second length byte at offset 64 that
// matches the name after it, while the first name ends before it.
size_t NameEntrySize(const uint8_t* block) {
    const size_t first = strnlen(reinterpret_cast<const char*>(block + 1), 63);
    const size_t second = strnlen(reinterpret_cast<const char*>(block + 65), 63);
    return (first < 63 && block[64] != 0 && block[64] == second) ? 64 : 256;
}

} // namespace

class CCodReader {
public:
    CCodReader(CCOD& cod, std::ifstream& file, uint64_t fileSize)
        : m_cod(cod), m_file(file), m_blockCount(fileSize / kBlockSize),
          m_directory(CurrentDirectory()) {}

    bool ReadChain() {
        std::set<uint32_t> visited;
        uint32_t block = 0;
        bool first = true;
        while (block != 0 || first) {
            if (!visited.insert(block).second)
                return Fail(zelt::Format("The directory chain returns to block %u.\r\n", block));
            if (!ReadDirectoryBlock(block, first, block))
                return false;
            first = false;
        }
        return true;
    }

private:
    bool Fail(const std::string& text) {
        m_cod.m_errorText = text;
        return false;
    }

    bool ReadBlock(uint32_t number, uint8_t* block) {
        if (number >= m_blockCount)
            return Fail(zelt::Format("Block %u lies beyond the end of the file %s.\r\n", number,
                                     m_cod.m_path.c_str()));
        m_file.seekg(static_cast<std::streamoff>(number) * kBlockSize);
        m_file.read(reinterpret_cast<char*>(block), kBlockSize);
        if (!m_file)
            return Fail(zelt::Format("Read block %u failed: %s\r\n", number, m_cod.m_path.c_str()));
        return true;
    }

    bool ReadDirectoryBlock(uint32_t number, bool first, uint32_t& next) {
        uint8_t block[kBlockSize];
        if (!ReadBlock(number, block))
            return false;
        next = U16(block, 441);
        const uint32_t highAddress = U16(block, 439);
        if (first) {
            m_cod.m_date = TextAt(block, 321, 7);
            m_cod.m_time = TextAt(block, 328, 3);
            m_cod.m_version = TextAt(block, 331, 20);
            m_cod.m_compiler = TextAt(block, 351, 12);
            m_cod.m_notice = TextAt(block, 363, 63);
            m_cod.m_processor = TextAt(block, 454, 8);
        }
        return ReadNameTable(U16(block, 430), U16(block, 432)) &&
               ReadLineTable(U16(block, 434), U16(block, 436), highAddress << 16);
    }

    // A table whose first block is 0 is absent: block 0 is the first directory.
    bool ReadNameTable(uint32_t firstBlock, uint32_t lastBlock) {
        for (uint32_t number = firstBlock; number != 0 && number <= lastBlock; ++number) {
            uint8_t block[kBlockSize];
            if (!ReadBlock(number, block))
                return false;
            const size_t entrySize = NameEntrySize(block);
            for (size_t entry = 0; entry < kBlockSize; entry += entrySize) {
                std::string name(zelt::TrimRight(TextAt(block, entry + 1, entrySize - 1)));
                if (entry == 0)
                    m_cod.m_mainSource = name;
                if (name.empty())
                    break;
                m_cod.m_fileNames.push_back(ResolveSourceName(std::move(name), m_directory));
            }
        }
        return true;
    }

    bool ReadLineTable(uint32_t firstBlock, uint32_t lastBlock, uint32_t addressBase) {
        for (uint32_t number = firstBlock; number != 0 && number <= lastBlock; ++number) {
            uint8_t block[kBlockSize];
            if (!ReadBlock(number, block))
                return false;
            for (size_t i = 0; i < kLineEntriesPerBlock; ++i) {
                const uint8_t* entry = block + i * kLineEntrySize;
                if (entry[1] != kUsedLineFlags)
                    continue;
                if (m_cod.m_records.size() >= kMaxLineRecords)
                    return Fail(
                        zelt::Format("Too many line records in %s.\r\n", m_cod.m_path.c_str()));
                const uint32_t line = U16(entry, 2);
                m_cod.AppendRecord(entry[0], line - 1, U16(entry, 4) + addressBase);
            }
        }
        return true;
    }

    CCOD& m_cod;
    std::ifstream& m_file;
    uint64_t m_blockCount;
    std::string m_directory;
};

void CCOD::AppendRecord(uint32_t fileIndex, uint32_t line, uint32_t address) {
    m_records.push_back(LINE_ADDR{fileIndex, kUsedLineFlags, line, address, nullptr, m_last});
    LINE_ADDR* record = &m_records.back();
    if (m_last)
        m_last->next = record;
    else
        m_first = record;
    m_last = record;
    m_addressMap[address] = record;
}

bool CCOD::Load(const std::string& path) {
    m_path = path;
    m_errorText.clear();
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        m_errorText = zelt::Format("Open file failed:%s\r\n", path.c_str());
        return false;
    }
    const std::streamoff size = file.tellg();
    CCodReader reader(*this, file, size > 0 ? static_cast<uint64_t>(size) : 0);
    return reader.ReadChain();
}

void CCOD::Clear() {
    m_path.clear();
    m_errorText.clear();
    m_mainSource.clear();
    m_date.clear();
    m_time.clear();
    m_version.clear();
    m_compiler.clear();
    m_notice.clear();
    m_processor.clear();
    m_fileNames.clear();
    m_addressMap.clear();
    m_records.clear();
    m_first = m_last = nullptr;
}
