// The program counter: a 24-bit byte address whose bits 7..0 live in the PCL
// cell of data memory and bits 23..8 in the high part. Reading replaces the
// low byte of the high part by the PCL cell, so a raw write of PCL changes
// the low byte only.
//
// Every Set writes the PCL cell as well, so the value kept here already holds
// the cell and Read needs no memory round trip. The two other ways a PCL cell
// can change, a raw write by the debugger and an indirect write through an
// FSR, call FoldPclCell, which takes the cell's byte in as the definition of
// reading says.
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

    uint32_t Read() const { return high_ & 0x00FFFFFFu; }
    // The high part keeps the whole value; PCL takes its low byte.
    void Set(uint32_t value) {
        // The cell first: a byte store may alias anything, so storing the
        // high part last lets the compiler keep the value in a register.
        *pcl_ = static_cast<uint8_t>(value);
        high_ = value;
    }
    void Advance(int32_t bytes) { Set(Read() + static_cast<uint32_t>(bytes)); }
    void Reset() { Set(0); }
    // After the PCL cell was written without going through Set.
    void FoldPclCell() { high_ = (high_ & 0x00FFFF00u) | *pcl_; }

private:
    uint32_t high_ = 0;
    uint8_t* pcl_ = nullptr;
};

} // namespace pemsim
