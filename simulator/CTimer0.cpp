#include "simulator/CTimer0.h"

namespace pemsim {

CTimer0::CTimer0() = default;
CTimer0::~CTimer0() = default;

void CTimer0::Bind(uint8_t* t0con, uint8_t* tmr0l, uint8_t* tmr0h) {
    t0con_ = t0con;
    tmr0l_ = tmr0l;
    tmr0h_ = tmr0h;
}

void CTimer0::Reset() {
    *t0con_ = 0;
    *tmr0l_ = 0;
    *tmr0h_ = 0;
    highByte_ = 0;
    accumulated_ = 0;
    overflowPending_ = 0;
}

} // namespace pemsim
