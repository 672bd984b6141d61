#include "simulator/CROM.h"

namespace pemsim {

CROM::CROM() = default;
CROM::~CROM() = default;

bool CROM::Allocate(uint32_t count) {
    storage_.reset();
    decoded_.reset();
    // calloc hands out zero pages lazily, so a large program memory costs
    // nothing until it is written; an all-zero slot means "not decoded".
    storage_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(count) + 1, 1)));
    decoded_.reset(static_cast<DecodedWord*>(
        std::calloc(static_cast<size_t>(count) / 2 + 1, sizeof(DecodedWord))));
    if (!storage_ || !decoded_) {
        storage_.reset();
        decoded_.reset();
        size_ = 0;
        return false;
    }
    size_ = count;
    return true;
}

void CROM::ReadBlock(uint32_t address, uint8_t* buffer, int32_t count) const {
    for (int32_t i = 0; i < count; ++i, ++address) {
        if (storage_ == nullptr || address >= size_) {
            return;
        }
        buffer[i] = storage_[address];
    }
}

void CROM::WriteBlock(uint32_t address, const uint8_t* bytes, int32_t count) {
    for (int32_t i = 0; i < count; ++i, ++address) {
        if (storage_ == nullptr || address >= size_) {
            return;
        }
        storage_[address] = bytes[i];
        decoded_[address >> 1].state = kUndecoded;
    }
}

} // namespace pemsim
