#pragma once

#include <string_view>

/// The bundled code directory, the bytes of data/dmjx.txt (GBK, one line),
/// compiled into the program so it has a directory without any file beside it.
std::string_view zorvik_embedded_directory();
