/*
 * Moves target memory to and from ASC text, which holds one hex byte per line, with '@' lines
 * setting the address. Import reads the file within the bounded-file rules and keeps only its data
 * lines. It then writes byte by byte through the driver, advancing the address after each write.
 * Export reads the area in blocks and writes one line per byte after a single address line. Both
 * check the stop flag before each driver call, stop at the first failed driver call, and report
 * through the log and progress callbacks. The dump appender reuses the same line formats.
 */
#include "ide/debugger/MemoryTransfer.h"

#include "common/BoundedFile.h"
#include "common/formats/AscReader.h"
#include "debugdriver/interface/CDebugInterface.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zelt {
namespace {

// Size of each export read: a 600-byte area is read as 255, 255 and 90 bytes.
constexpr int kReadBlockBytes = 255;

// Reads leading hex digits and stops at the first other character, so "1Az" gives 0x1A and an
// empty text gives 0.
uint32_t Hex(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

// Two upper-case digits and CRLF: 0x0A becomes "0A\r\n".
QByteArray HexByteLine(uint8_t value) {
    return QByteArray::number(value, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// Lower-case hex padded to at least four digits: 0x1F0 becomes "@01f0\r\n"; wider addresses keep
// all their digits.
QByteArray AddressLine(uint32_t address) {
    return "@" + QByteArray::number(address, 16).rightJustified(4, '0') + "\r\n";
}

} // namespace

std::vector<std::string> AscDataLines(std::string_view text) {
    std::vector<std::string> lines;
    formats::AscReader reader(text);
    formats::AscLine line;
    while (reader.Next(line))
        lines.emplace_back(line.text);
    return lines;
}

TransferResult ImportAscFile(CDebugInterface& driver, int space, const QString& spaceName,
                             const QString& path, const std::atomic<bool>& stop,
                             const MemoryTransferReport& report) {
    // Checked before reading, so a missing file gets its own message rather than the read's
    // refusal text.
    if (!QFileInfo::exists(path)) {
        report.log(kLogErrorColour, QStringLiteral("File not found:%1.\r\n").arg(path), true);
        return TransferResult::Failed;
    }
    std::string text;
    std::string error;
    // Any refusal is logged with the error text that the read fills in.
    if (ReadBoundedFile(QFile::encodeName(path).toStdString(), FileKind::MemoryImage, text,
                        &error) != FileRefusal::None) {
        report.log(kLogErrorColour, QString::fromStdString(error) + QStringLiteral("\r\n"), true);
        return TransferResult::Failed;
    }
    const std::vector<std::string> lines = AscDataLines(text);
    report.log(kLogNoteColour, QStringLiteral("Importing file to %1 ...\r\n").arg(spaceName),
               false);
    const int total = static_cast<int>(lines.size());
    // Data lines before any '@' line go to address 0.
    uint32_t address = 0;
    for (int i = 0; i < total; ++i) {
        if (stop.load()) {
            report.log(kLogCancelColour, QStringLiteral("User cancelled.\r\n"), false);
            return TransferResult::Cancelled;
        }
        const std::string& line = lines[i];
        // AscDataLines drops empty lines, so line[0] exists.
        if (line[0] == '@') {
            address = Hex(std::string_view(line).substr(1));
        } else {
            // Only the low byte of the line's value is written: "1FF" writes 0xFF.
            const uint8_t byte = static_cast<uint8_t>(Hex(line) & 0xFF);
            if (driver.WriteMemory(space, static_cast<int32_t>(address), 1, &byte) != 0) {
                report.log(kLogErrorColour,
                           QStringLiteral("Write memory error: MemType=%1, nAddr=0x%2.\r\n")
                               .arg(space)
                               .arg(address, 0, 16),
                           true);
                report.log(kLogErrorColour, QStringLiteral("Import memory failed.\r\n"), true);
                return TransferResult::Failed;
            }
            // Consecutive data lines fill consecutive addresses until the next '@' line.
            ++address;
        }
        // Progress counts lines, '@' lines included.
        report.progress(i + 1, total);
    }
    report.log(kLogNoteColour, QStringLiteral("Import memory successfully!\r\n"), false);
    return TransferResult::Done;
}

TransferResult ExportAscFile(CDebugInterface& driver, int space, const QString& spaceName,
                             uint32_t begin, uint32_t end, const QString& path,
                             const std::atomic<bool>& stop, const MemoryTransferReport& report) {
    // begin goes down to even and end up to odd: 0x1001..0x1004 becomes 0x1000..0x1005, six bytes.
    begin &= ~1u;
    end |= 1u;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        report.log(kLogErrorColour, QStringLiteral("Write file failed:%1.\r\n").arg(path), true);
        return TransferResult::Failed;
    }
    report.log(kLogNoteColour,
               QStringLiteral("Exporting %1[0x%2-0x%3] to file...\r\n")
                   .arg(spaceName)
                   .arg(begin, 0, 16)
                   .arg(end, 0, 16),
               false);
    // The only address line; the blocks follow without further '@' lines.
    file.write(AddressLine(begin));
    // An end below the begin leaves an empty area rather than a wrapped one.
    const uint32_t length = end >= begin ? end - begin + 1 : 0;
    // Ceiling division, so a partial last block still counts as a block.
    const int blocks = static_cast<int>((length + kReadBlockBytes - 1) / kReadBlockBytes);
    uint8_t buffer[kReadBlockBytes];
    for (int block = 0; block < blocks; ++block) {
        const uint32_t address = begin + static_cast<uint32_t>(block) * kReadBlockBytes;
        // The last block takes what remains: begin 0 and length 600 give counts 255, 255 and 90.
        const int count =
            static_cast<int>(std::min<uint32_t>(kReadBlockBytes, begin + length - address));
        // Checked before each read, so a cancel leaves the blocks already written in the file.
        if (stop.load()) {
            report.log(kLogCancelColour, QStringLiteral("User cancelled.\r\n"), false);
            return TransferResult::Cancelled;
        }
        if (driver.ReadMemory(space, static_cast<int32_t>(address), count, buffer) != 0) {
            report.log(kLogErrorColour,
                       QStringLiteral("Read memory error: MemType=%1, nAddr=0x%2.\r\n")
                           .arg(space)
                           .arg(address, 0, 16),
                       true);
            report.log(kLogErrorColour, QStringLiteral("Export memory failed.\r\n"), true);
            return TransferResult::Failed;
        }
        QByteArray lines;
        for (int i = 0; i < count; ++i)
            lines += HexByteLine(buffer[i]);
        file.write(lines);
        report.progress(block + 1, blocks);
    }
    // Write errors are checked once, after close has flushed the buffered data.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        report.log(kLogErrorColour, QStringLiteral("Write file failed:%1.\r\n").arg(path), true);
        return TransferResult::Failed;
    }
    report.log(kLogNoteColour, QStringLiteral("Export memory successfully!\r\n"), false);
    return TransferResult::Done;
}

bool AppendMemoryDump(const QString& path, uint32_t start, const std::vector<uint8_t>& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Each appended dump starts with a "//" comment line, which AscDataLines strips when the file
    // is imported, followed by the usual address and byte lines.
    QByteArray text = "\r\n//Begin address=0x" + QByteArray::number(start, 16) + ".\r\n";
    text += AddressLine(start);
    for (uint8_t byte : bytes)
        text += HexByteLine(byte);
    // A short write counts as failure.
    return file.write(text) == text.size();
}

} // namespace zelt
