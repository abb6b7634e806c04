#pragma once
#include <QImage>
#include <string>

#include "platform/FileOps.h"

// Encodes a picture in a file format Qt writes ("PNG", "BMP", ...) and writes it through the program's
// one writer: whole or not at all, onto a device or pipe directly, the reason of a failure in the result.
platform::stWRITERESULT SaveImageFile(const QImage& image, const std::string& strPath, const char* pszFormat);
