#include "tools/runner/CVcdWriter.h"

#include <cerrno>
#include <cstring>

namespace pemsim_run {

CVcdWriter::~CVcdWriter() {
    std::string ignored;
    Close(&ignored);
}

// Identifiers are short codes of the printable characters '!' to '~'.
std::string CVcdWriter::Identifier(size_t index) {
    constexpr size_t kFirst = '!';
    constexpr size_t kCount = '~' - '!' + 1;
    std::string text;
    do {
        text += static_cast<char>(kFirst + index % kCount);
        index /= kCount;
    } while (index != 0);
    return text;
}

bool CVcdWriter::Open(const std::string& path, const std::vector<Signal>& signals,
                      const std::vector<uint64_t>& values, std::string* error) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    signals_ = signals;
    last_ = values;
    std::fputs("$version pemsim-run $end\n"
               "$comment one time unit is one instruction cycle $end\n"
               "$timescale 1 ns $end\n"
               "$scope module pemsim $end\n",
               file_);
    for (size_t i = 0; i < signals_.size(); ++i) {
        identifiers_.push_back(Identifier(i));
        std::fprintf(file_, "$var wire %d %s %s $end\n", signals_[i].bits, identifiers_[i].c_str(),
                     signals_[i].name.c_str());
    }
    std::fputs("$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n", file_);
    for (size_t i = 0; i < signals_.size(); ++i) {
        WriteValue(i, last_[i]);
    }
    std::fputs("$end\n", file_);
    return true;
}

void CVcdWriter::WriteValue(size_t index, uint64_t value) {
    char bits[72];
    char* at = bits;
    *at++ = 'b';
    for (int bit = signals_[index].bits - 1; bit >= 0; --bit) {
        *at++ = ((value >> bit) & 1) != 0 ? '1' : '0';
    }
    *at++ = ' ';
    *at = '\0';
    std::fputs(bits, file_);
    std::fputs(identifiers_[index].c_str(), file_);
    std::fputc('\n', file_);
}

void CVcdWriter::Sample(uint64_t cycle, const std::vector<uint64_t>& values) {
    bool stamped = false;
    for (size_t i = 0; i < values.size() && i < last_.size(); ++i) {
        if (values[i] == last_[i]) {
            continue;
        }
        if (!stamped) {
            std::fprintf(file_, "#%llu\n", static_cast<unsigned long long>(cycle));
            lastStamp_ = cycle;
            stamped = true;
        }
        WriteValue(i, values[i]);
        last_[i] = values[i];
    }
}

void CVcdWriter::End(uint64_t cycle) {
    if (file_ != nullptr && cycle > lastStamp_) {
        std::fprintf(file_, "#%llu\n", static_cast<unsigned long long>(cycle));
        lastStamp_ = cycle;
    }
}

bool CVcdWriter::Close(std::string* error) {
    if (file_ == nullptr) {
        return true;
    }
    const bool failed = std::ferror(file_) != 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed || !closed) {
        *error = "cannot write " + path_;
        return false;
    }
    return true;
}

} // namespace pemsim_run
