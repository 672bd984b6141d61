// The host of the shared precompiled Qt header (zelt_use_qt_precompiled_headers
// in cmake/Zelt.cmake); it has no code of its own.
