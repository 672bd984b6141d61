#include "debugdriver/interface/CCOD.h"

#include "common/BoundedFile.h"
#include "common/TextUtil.h"
#include "common/formats/CodFileReader.h"

#include <algorithm>
#include <span>
#include <vector>
#include <unistd.h>

namespace {

using zelt::formats::CodChainFault;
using zelt::formats::CodDirectory;
using zelt::formats::CodFileReader;
using zelt::formats::CodLineEntry;
using zelt::formats::CodNameLayout;
using zelt::formats::CodText;
using zelt::formats::kCodBlockSize;
using zelt::formats::kCodCodeLineFlags;
namespace coddir = zelt::formats::coddir;

// Block numbers are 16 bits wide: nothing past this many bytes can be reached.
constexpr size_t kMaxReachableBytes = size_t(0x10000) * kCodBlockSize;
// A real program has a few hundred thousand lines at most; the cap keeps a
// damaged file (tables repeated by many directories) from exhausting memory.
constexpr size_t kMaxLineRecords = 4u << 20;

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

} // namespace

// The driver's reading of the shared layout: header texts of the first
// directory, names in either layout resolved against the working directory,
// code lines only; a table that ends before it starts is empty, and blocks
// shared by several tables are read again up to the record cap.
class CCodReader {
public:
    CCodReader(CCOD& cod, std::span<const uint8_t> bytes)
        : cod_(cod), file_(bytes), directory_(CurrentDirectory()) {}

    bool ReadChain() {
        uint16_t block = 0;
        switch (file_.WalkDirectories(
            [this](const CodDirectory& directory) { return ReadDirectory(directory); }, block)) {
        case CodChainFault::None:
            return true;
        case CodChainFault::Loop:
            return Fail(zelt::Format("The directory chain returns to block %u.\r\n", block));
        case CodChainFault::BeyondEnd:
            return FailBeyondEnd(block);
        case CodChainFault::Stopped:
            break;
        }
        return false;
    }

private:
    bool Fail(const std::string& text) {
        cod_.errorText_ = text;
        return false;
    }

    bool FailBeyondEnd(uint32_t number) {
        return Fail(zelt::Format("Block %u lies beyond the end of the file %s.\r\n", number,
                                 cod_.path_.c_str()));
    }

    bool ReadDirectory(const CodDirectory& directory) {
        if (directory.position == 0) {
            const std::span<const uint8_t> block = directory.bytes;
            cod_.date_ = CodText(block, coddir::kDate, coddir::kDateSize);
            cod_.time_ = CodText(block, coddir::kTime, coddir::kTimeSize);
            cod_.version_ = CodText(block, coddir::kCompilerVersion, coddir::kCompilerVersionSize);
            cod_.compiler_ = CodText(block, coddir::kCompilerName, coddir::kCompilerNameSize);
            cod_.notice_ = CodText(block, coddir::kNotice, coddir::kNoticeSize);
            cod_.processor_ = CodText(block, coddir::kProcessor, coddir::kProcessorSize);
        }
        return ReadNameTable(directory.nameFirst, directory.nameLast) &&
               ReadLineTable(directory.lineFirst, directory.lineLast, directory.AddressBase());
    }

    // A table whose first block is 0 is absent: block 0 is the first directory.
    bool ReadNameTable(uint32_t firstBlock, uint32_t lastBlock) {
        for (uint32_t number = firstBlock; number != 0 && number <= lastBlock; ++number) {
            const std::span<const uint8_t> block = file_.Block(number);
            if (block.empty())
                return FailBeyondEnd(number);
            std::vector<std::string> names =
                CodFileReader::NameEntries(block, CodNameLayout::Detect);
            cod_.mainSource_ = names.empty() ? std::string() : names.front();
            for (std::string& name : names)
                cod_.fileNames_.push_back(ResolveSourceName(std::move(name), directory_));
        }
        return true;
    }

    bool ReadLineTable(uint32_t firstBlock, uint32_t lastBlock, uint32_t addressBase) {
        for (uint32_t number = firstBlock; number != 0 && number <= lastBlock; ++number) {
            const std::span<const uint8_t> block = file_.Block(number);
            if (block.empty())
                return FailBeyondEnd(number);
            for (size_t i = 0; i < zelt::formats::kCodLineEntriesPerBlock; ++i) {
                const CodLineEntry entry = CodFileReader::LineEntry(block, i, addressBase);
                if (entry.flags != kCodCodeLineFlags)
                    continue;
                if (cod_.records_.size() >= kMaxLineRecords)
                    return Fail(
                        zelt::Format("Too many line records in %s.\r\n", cod_.path_.c_str()));
                const uint32_t line = entry.line;
                cod_.AppendRecord(entry.fileIndex, line - 1, entry.address);
            }
        }
        return true;
    }

    CCOD& cod_;
    CodFileReader file_;
    std::string directory_;
};

void CCOD::AppendRecord(uint32_t fileIndex, uint32_t line, uint32_t address) {
    records_.push_back(LINE_ADDR{fileIndex, kCodCodeLineFlags, line, address, nullptr, last_});
    LINE_ADDR* record = &records_.back();
    if (last_)
        last_->next = record;
    else
        first_ = record;
    last_ = record;
    addressMap_[address] = record;
}

bool CCOD::Load(const std::string& path) {
    path_ = path;
    errorText_.clear();
    std::string content;
    std::string error;
    const zelt::FileRefusal refusal =
        zelt::ReadBoundedFile(path, zelt::FileKind::DebugFile, content, &error);
    if (refusal != zelt::FileRefusal::None) {
        errorText_ = refusal == zelt::FileRefusal::CannotOpen
                         ? zelt::Format("Open file failed:%s\r\n", path.c_str())
                         : error + "\r\n";
        return false;
    }
    // Blocks past the last one a block number can name are never reached.
    const size_t reachable = std::min(content.size(), kMaxReachableBytes);
    std::vector<uint8_t> bytes(content.begin(), content.begin() + static_cast<long>(reachable));
    CCodReader reader(*this, bytes);
    return reader.ReadChain();
}

void CCOD::Clear() {
    path_.clear();
    errorText_.clear();
    mainSource_.clear();
    date_.clear();
    time_.clear();
    version_.clear();
    compiler_.clear();
    notice_.clear();
    processor_.clear();
    fileNames_.clear();
    addressMap_.clear();
    records_.clear();
    first_ = last_ = nullptr;
}
