// Debug information files for the driver's .cod reader and its lookups.
// Beside never crashing: the record list, the address map and the line
// lookup agree with each other, and wherever the assembler's strict reader
// accepts the file, the driver reads the same code lines from it.
#include "FuzzFile.h"

#include "debugdriver/interface/CCOD.h"
#include "tools/asm/CCodFile.h"

#include <cstdio>
#include <span>
#include <vector>

namespace {

// Prints the broken property, then traps, so the fuzzer reports the input as a crash.
void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        __builtin_trap();
    }
}

// Walks the record list forward, checking three things: the back links, that each address maps to
// a record at that address, and that the line lookup finds each record. The lookup check is done
// only when the file index is in range and FindFileIndex maps the file's name back to that same
// index.
void CheckLookups(const CCOD& cod) {
    size_t count = 0;
    const LINE_ADDR* previous = nullptr;
    for (const LINE_ADDR* record = cod.FirstRecord(); record; record = record->next) {
        // Counting before checking stops a list that loops back on itself from running forever.
        Check(++count <= cod.RecordCount(), "the record list ends");
        Check(record->previous == previous, "the record list links both ways");
        previous = record;
        const LINE_ADDR* mapped = cod.RecordAt(record->address);
        Check(mapped && mapped->address == record->address, "every address maps to its record");
        if (record->fileIndex < cod.FileNames().size() &&
            cod.FindFileIndex(cod.FileNames()[record->fileIndex]) ==
                static_cast<int>(record->fileIndex)) {
            LINE_ADDR found{};
            Check(cod.FindLine(cod.FileNames()[record->fileIndex], record->line, found) &&
                      found.fileIndex == record->fileIndex && found.line == record->line,
                  "every line record is found by its file and line");
        }
    }
    Check(count == cod.RecordCount(), "the record list holds every record");
}

// When the strict reader refuses the file, nothing is compared. Otherwise the driver must have
// loaded it, and its records must match the strict reader's code lines one to one, in order.
void CheckAgainstStrictReader(const CCOD& cod, bool loaded, const uint8_t* data, size_t size) {
    zelt::asmfe::CCodFile strict;
    if (!strict.Parse(std::span<const uint8_t>(data, size), zelt::asmfe::kEngineNameEntrySize))
        return;
    Check(loaded, "a file the strict reader accepts loads");
    std::vector<const zelt::asmfe::CodLine*> codeLines;
    for (const auto& line : strict.Lines())
        if (line.flags == zelt::asmfe::kCodeLineFlags)
            codeLines.push_back(&line);
    Check(codeLines.size() == cod.RecordCount(), "both readers find the same code lines");
    const LINE_ADDR* record = cod.FirstRecord();
    for (const auto* line : codeLines) {
        Check(record->fileIndex == line->fileIndex && record->line + 1 == line->line &&
                  record->address == line->address,
              "both readers find the same code lines");
        record = record->next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    if (!file.Ok())
        return 0;
    CCOD cod;
    const bool loaded = cod.Load(file.Path());
    // Lookups are checked whether or not the load succeeded, since a refused file must still leave
    // the reader consistent.
    Check(loaded || !cod.ErrorText().empty(), "a refused file comes with a reason");
    CheckLookups(cod);
    CheckAgainstStrictReader(cod, loaded, data, size);
    // After Clear, the count, the list and the file names must all be empty.
    cod.Clear();
    Check(cod.RecordCount() == 0 && !cod.FirstRecord() && cod.FileNames().empty(),
          "Clear empties the reader");
    return 0;
}
