// The front end's own texts in English and Simplified Chinese. The language
// follows the locale as everywhere in the system (zh_CN gives Chinese). The
// engine's messages are passed on as the engine writes them.
#pragma once

namespace zelt::asmfe {

enum class TextId {
    Usage,
    Help,
    MissingValue,
    UnknownOption,
    SecondMainFile,
    NoMainFile,
    BadMessageLevel,
    BadHexFormat,
    UnknownFamily,
    MainFileMissing,
    EngineMissing,
    EngineFailedToStart,
    Stopped,
    WorkFolderFailed,
    IncludeFolderMissing,
    ExtendedInstruction,
    DebugFileUnreadable,
    OutputNotWritten,
    CodeBeyondFamily,
    Succeeded,
    SucceededWithWarnings,
    NameTooLong,
    Failed,
};

// printf format of `id` in the current language.
const char* Text(TextId id);

} // namespace zelt::asmfe
