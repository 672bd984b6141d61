// Linked into every fuzzer: besides libFuzzer's own small mutations, now and
// then an input is grown into a large file of the same form, so that a
// reader whose time or memory grows faster than its input is caught by the
// per-input time limit (-timeout) and the memory limit. A line of the input
// is repeated, each copy made distinct by a counter put before its first
// "=", ":" or blank (new keys, records, names), up to -max_len. The inputs of
// the corpora are well-formed files, so the grown ones are mostly well-formed
// too and reach deep into the readers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// One line of `text` (without its line end) chosen by `pick`.
std::string_view LineAt(std::string_view text, size_t pick) {
    size_t begin = text.rfind('\n', pick % text.size());
    begin = begin == std::string_view::npos ? 0 : begin + 1;
    size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos)
        end = text.size();
    return text.substr(begin, end - begin);
}

// `line` with `counter` put where it makes the copy a new entry.
std::string Distinct(std::string_view line, size_t counter) {
    const size_t cut = line.find_first_of("=: ");
    const std::string number = std::to_string(counter);
    if (cut == std::string_view::npos || cut == 0)
        return std::string(line) + number;
    return std::string(line.substr(0, cut)) + number + std::string(line.substr(cut));
}

size_t Grow(uint8_t* data, size_t size, size_t maxSize, std::mt19937& random) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view line = LineAt(text, random());
    const bool distinct = random() % 4 != 0; // sometimes the very same line again and again
    std::string grown(text);
    grown += "\r\n";
    for (size_t counter = 0; grown.size() < maxSize; ++counter)
        grown += (distinct ? Distinct(line, counter) : std::string(line)) + "\r\n";
    grown.resize(maxSize);
    std::memcpy(data, grown.data(), grown.size());
    return grown.size();
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::mt19937 random(seed);
    // Small inputs keep most of the time: they find most faults, and a large
    // one costs as much as thousands of them.
    constexpr size_t kSmall = 4096;
    if (size == 0 || size > kSmall || maxSize <= kSmall || random() % 32 != 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    // Sizes spread evenly over the powers of two up to -max_len: a quarter of
    // the grown inputs lie in the top quarter of the binary orders, where a
    // quadratic reader takes seconds.
    const double orders = std::log2(static_cast<double>(maxSize) / kSmall);
    const double pick = std::uniform_real_distribution<double>(0.0, orders)(random);
    const size_t limit = std::min(maxSize, static_cast<size_t>(kSmall * std::exp2(pick)));
    return Grow(data, size, limit, random);
}
