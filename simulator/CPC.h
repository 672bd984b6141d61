// The program counter: a 24-bit byte address whose bits 7..0 live in the PCL
// cell of data memory and bits 23..8 in the high part. Reading folds the PCL
// cell into the high part, so a raw write of PCL changes the low byte only.
//
// Owned by CCore; bound to the PCL cell when the machine is opened.
#pragma once

#include <cstdint>

namespace pemsim {

class CPC {
public:
    CPC();
    virtual ~CPC();

    void Bind(uint8_t* pclCell) { pcl_ = pclCell; }

    uint32_t Read() {
        high_ = (high_ & 0x00FFFF00u) | *pcl_;
        return high_;
    }
    // The high part keeps the whole value; PCL takes its low byte.
    void Set(uint32_t value) {
        high_ = value;
        *pcl_ = static_cast<uint8_t>(value);
    }
    void Advance(int32_t bytes) { Set(Read() + static_cast<uint32_t>(bytes)); }
    void Reset() { Set(0); }

private:
    uint32_t high_ = 0;
    uint8_t* pcl_ = nullptr;
};

} // namespace pemsim
