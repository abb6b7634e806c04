/*
 * Encodes the picture in memory first, so a null image or a format Qt cannot write returns a
 * failure with a reason and leaves the file untouched. Otherwise the bytes go to WriteFileAtomic.
 */
#include "ui/ImageFile.h"

#include <QBuffer>
#include <QByteArray>

platform::stWRITERESULT SaveImageFile(const QImage& image, const std::string& strPath, const char* pszFormat) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, pszFormat)) {
        platform::stWRITERESULT result;
        result.strReason = std::string("the picture cannot be encoded as ") + pszFormat;
        return result;
    }
    return platform::WriteFileAtomic(strPath, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}
