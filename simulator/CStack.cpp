/*
 * Binds the return stack to its four SFR cells and clears the entries and those cells on reset.
 * Bind must come before Reset, which writes through the bound pointers.
 */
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

void CStack::Reset() {
    for (uint32_t& entry : entries_) {
        entry = 0;
    }
    *stkptr_ = 0;
    *tosu_ = 0;
    *tosh_ = 0;
    *tosl_ = 0;
}

} // namespace pemsim
