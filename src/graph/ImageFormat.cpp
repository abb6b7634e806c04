#include "graph/ImageFormat.h"

#include "platform/TextHelpers.h"

namespace graph {

ImageFormat ImageFormatOf(std::string_view strFile) {
    // A name needs something before its extension.
    if (strFile.size() <= 4) return ImageFormat::None;
    if (platform::EndsWithNoCase(strFile, ".png")) return ImageFormat::Png;
    if (platform::EndsWithNoCase(strFile, ".bmp")) return ImageFormat::Bmp;
    return ImageFormat::None;
}

}  // namespace graph
