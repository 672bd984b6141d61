// Segment map reader on arbitrary text: no crash or hang, at most 52 rows,
// and every bound pixel inside the largest truth table; binding the rows to
// a full table and decoding a sample stays inside the display model.
#include "ide/debugger/lcd/CLcdDisplay.h"
#include "ide/debugger/lcd/SegmentMap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<SegmentRow> rows = ParseSegmentMap(text);
    if (SegmentMapAddresses(text).size() != rows.size())
        std::abort(); // the addresses and the rows must stay in step
    if (rows.size() > static_cast<size_t>(kLcdMaxRows))
        std::abort();
    for (const SegmentRow& row : rows)
        for (const SegmentPixel& pixel : row)
            if (pixel.bound && (pixel.seg < 0 || pixel.seg >= kLcdMaxSeg || pixel.com < 0 ||
                                pixel.com >= kLcdMaxCom))
                std::abort();
    LcdSettings settings;
    settings.com = kLcdMaxCom;
    settings.seg = kLcdMaxSeg;
    settings.lines[0] = {1, 16, 16};
    settings.lines[1] = {1, 16, 16};
    CLcdCellStore cells;
    for (int c = 0; c < kLcdMaxCom; ++c)
        for (int s = 0; s < kLcdMaxSeg; ++s)
            cells.SetCell(c, s, std::to_string(s % 33) + "A,L" + std::to_string(c * 4) + ",9I");
    CLcdDisplay display(settings);
    display.EnterSimulation(rows, cells);
    uint8_t sample[kLcdMaxRows];
    for (size_t i = 0; i < sizeof sample; ++i)
        sample[i] = static_cast<uint8_t>(size > 0 ? data[i % size] : 0);
    display.Decode(sample, sizeof sample);
    return 0;
}
