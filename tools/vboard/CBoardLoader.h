// The loader of an unconfigured board: it takes the configuration frames
// (begin, data, mode, finish) in that order, each with its CRC, answers each
// with a normal or an exception reply, and checks what they carry against
// the board configuration the installation names for the chip
// (Cfg/Fpga/ZELTExploit.cfg: the Mode byte, the CFGFile name and the file's
// bytes). A frame with a bad CRC is not answered, as on a real bus.
//
// Fed by the protocol thread one byte at a time.
#pragma once

#include "tools/vboard/CViolationLog.h"

#include <cstdint>
#include <string>
#include <vector>

class CBoardLoader {
public:
    CBoardLoader(CViolationLog& log, std::string fpgaFolder, std::string chip)
        : log_(log), fpgaFolder_(std::move(fpgaFolder)), chip_(std::move(chip)) {}

    // Answer the first begin request "busy" once.
    void SetBusyOnce(bool busy) { busyOnce_ = busy; }

    // Starts a frame at its address byte.
    void Begin();
    // One more byte of the frame; true while the frame goes on.
    bool Feed(uint8_t byte, std::vector<uint8_t>& output);
    // The finish frame was taken: the configured logic answers from now on.
    bool Configured() const { return stage_ == Stage::Configured; }

private:
    enum class Stage { Idle, Begun, DataTaken, ModeTaken, Configured };

    // The frame's whole length once enough of it is known; 0 before that.
    size_t ExpectedLength() const;
    void Answer(std::vector<uint8_t>& output);
    void Reply(uint8_t function, std::vector<uint8_t>& output);
    void Refuse(uint8_t function, uint8_t code, const std::string& why,
                std::vector<uint8_t>& output);
    void TakeMode(std::vector<uint8_t>& output);
    // Empty when the mode frame agrees with the installation's configuration.
    std::string CheckModeContents(uint8_t mode, const std::string& name);

    CViolationLog& log_;
    std::string fpgaFolder_;
    std::string chip_;
    bool busyOnce_ = false;
    Stage stage_ = Stage::Idle;
    std::vector<uint8_t> frame_;
    std::vector<uint8_t> data_; // the configuration file as received
};
