// The program counter: a 24-bit byte address whose bits 7..0 live in the PCL
// cell of data memory and bits 23..8 in the high part. Reading replaces the
// low byte of the high part by the PCL cell, so a raw write of PCL changes
// the low byte only.
//
// The value kept here is the whole PC, so Read needs no memory round trip.
// While instructions execute, Set and Advance leave the PCL cell alone (a
// byte store on every instruction would cost the run loop more than all
// readers of the cell together); the cell is written by StoreCell, which the
// core calls before anything reads the cell (the side-effect path's reads of
// PCL, directly or through an INDF register) and when an instruction
// sequence ends, and by Reset and Load, the changes made outside a run. The
// two other ways the cell can change, a raw write by the debugger and an
// indirect write through an FSR, call FoldPclCell, which takes the cell's
// byte in as the definition of reading says.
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

    uint32_t Read() const { return value_; }
    void Set(uint32_t value) { value_ = value & 0x00FFFFFFu; }
    void Advance(int32_t bytes) { Set(value_ + static_cast<uint32_t>(bytes)); }
    // Set, with the PCL cell written at once.
    void Load(uint32_t value) {
        Set(value);
        StoreCell();
    }
    void Reset() { Load(0); }
    void StoreCell() { *pcl_ = static_cast<uint8_t>(value_); }
    // After the PCL cell was written without going through Set.
    void FoldPclCell() { value_ = (value_ & 0x00FFFF00u) | *pcl_; }

private:
    uint32_t value_ = 0;
    uint8_t* pcl_ = nullptr;
};

} // namespace pemsim
