#pragma once
#include <string_view>

namespace graph {

// The picture formats the program writes, chosen by a file name's extension.
enum class ImageFormat { None, Png, Bmp };

// The format a file name asks for: ".png" or ".bmp" at its end, letter case ignored; None otherwise.
ImageFormat ImageFormatOf(std::string_view strFile);

}  // namespace graph
