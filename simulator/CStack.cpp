#include "simulator/CStack.h"

namespace pemsim {

CStack::CStack() = default;
CStack::~CStack() = default;

void CStack::Bind(uint8_t* stkptr, uint8_t* tosu, uint8_t* tosh, uint8_t* tosl) {
    stkptr_ = stkptr;
    tosu_ = tosu;
    tosh_ = tosh;
    tosl_ = tosl;
}

CStack::PushResult CStack::Push(uint32_t value) {
    if (Level() >= 30) {
        *stkptr_ |= kSTKFUL;
    }
    if (Level() == kLevelMask) {
        SetLevel(0);
        UpdateTopOfStack();
        return PushResult::Overflow;
    }
    SetLevel(static_cast<uint8_t>(Level() + 1));
    entries_[Level()] = value;
    UpdateTopOfStack();
    return PushResult::Pushed;
}

CStack::PopResult CStack::Pop(uint32_t* value) {
    if (Level() == 0) {
        *stkptr_ |= kSTKUNF;
        UpdateTopOfStack();
        return PopResult::Empty;
    }
    *value = entries_[Level()];
    SetLevel(static_cast<uint8_t>(Level() - 1));
    UpdateTopOfStack();
    return PopResult::Popped;
}

void CStack::Reset() {
    for (uint32_t& entry : entries_) {
        entry = 0;
    }
    *stkptr_ = 0;
    *tosu_ = 0;
    *tosh_ = 0;
    *tosl_ = 0;
}

void CStack::UpdateTopOfStack() {
    const uint32_t top = entries_[Level()];
    *tosl_ = static_cast<uint8_t>(top);
    *tosh_ = static_cast<uint8_t>(top >> 8);
    *tosu_ = static_cast<uint8_t>(top >> 16);
}

} // namespace pemsim
