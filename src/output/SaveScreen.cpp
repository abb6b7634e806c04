#include "output/SaveScreen.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "output/SaveFileService.h"
#include "output/SaveTypes.h"
#include "output/ScreenCapture.h"
#include "platform/DriveType.h"
#include "platform/FileOps.h"
#include "platform/PathUtil.h"
#include "platform/ResourceModule.h"
#include "platform/TextHelpers.h"
#include "ui/ImageFile.h"
#include "ui/MessageService.h"

namespace {
constexpr int kStringExtension = 252;
constexpr int kStringCreateFailed = 1116;
constexpr int kStringOverwrite = 2001;
constexpr int kStringUnknownType = 3303;

QString Str(int nId) {
    return QString::fromStdString(platform::LoadStr(nId));
}

// A path as a message shows it: control characters escaped, as every message of the program does.
QString Shown(const QString& strPath) {
    return QString::fromStdString(platform::PrintableText(strPath.toStdString()));
}
}  // namespace

std::string SaveFolder(const std::string& strSaveDir, const std::string& strStartDir) {
    if (platform::PathExists(strSaveDir, true, platform::DRIVE_MASK_REMOVABLE | platform::DRIVE_MASK_FIXED))
        return strSaveDir;
    return strStartDir;
}

std::string DefaultSaveName(const platform::LocalTime& t) {
    return platform::FormatPrintf("%04d%02d%02d%02d%02d%02d", t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond);
}

QString QtFileFilter(const QString& strFilter) {
    const QStringList parts = strFilter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString strPattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        const QString& strDesc = parts[i];
        filters << (strDesc.contains(QLatin1Char('(') + strPattern + QLatin1Char(')'))
                        ? strDesc
                        : strDesc + QStringLiteral(" (") + strPattern + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

bool WriteImageFile(const QImage& image, const QString& strPath) {
    const QByteArray format = QFileInfo(strPath).suffix().toLower().toLatin1();
    if (image.isNull() || format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) return false;
    // The capture is 24 bits a pixel already; a bitmap file keeps it so.
    const QImage out = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    return static_cast<bool>(SaveImageFile(out, strPath.toStdString(), format.constData()));
}

namespace {

// The dialog's filters in Qt's form, in the order of SaveTypes().
QStringList SaveFilters() {
    QStringList filters;
    for (const stSAVETYPE& type : SaveTypes()) filters << QtFileFilter(Str(type.nFilterString));
    return filters;
}

SaveFormat FormatOfFilter(int nFilter) {
    const std::vector<stSAVETYPE>& types = SaveTypes();
    return nFilter >= 0 && static_cast<size_t>(nFilter) < types.size() ? types[static_cast<size_t>(nFilter)].eFormat
                                                                       : SaveFormat::Bmp;
}

// Writes what the format asks for; false when the file could not be written whole.
bool WriteSaved(SaveFormat eFormat, QWidget* pWnd, const QString& strPath, const stSAVECONTENT& content) {
    const std::string strFile = strPath.toStdString();
    switch (eFormat) {
        case SaveFormat::Csv: {
            const std::string strCsv = content.fnCsv ? content.fnCsv() : std::string();
            return static_cast<bool>(platform::WriteFileAtomic(strFile, strCsv));
        }
        case SaveFormat::Pdf: {
            const QByteArray pdf = PicturePdf(CaptureWindow(pWnd), content.pdf);
            if (pdf.isEmpty()) return false;
            return static_cast<bool>(
                platform::WriteFileAtomic(strFile, std::string_view(pdf.constData(), static_cast<size_t>(pdf.size()))));
        }
        case SaveFormat::Bmp:
        case SaveFormat::Png:
            break;
    }
    return WriteImageFile(CaptureWindow(pWnd), strPath);
}

}  // namespace

SaveResult SaveScreen(QWidget* pWnd, std::string& strSaveDir, const std::string& strStartDir,
                      const stSAVECONTENT& content) {
    COutputBusy busy;
    if (!busy.Acquired()) return SaveResult::Busy;
    // The proposed file: the date and time in the folder of the last save (the start folder at first).
    const std::string strName = DefaultSaveName(platform::CClock::Now()) + "." + platform::LoadStr(kStringExtension);
    stSAVEASK ask;
    ask.strDefaultPath = QString::fromStdString(platform::JoinPath(SaveFolder(strSaveDir, strStartDir), strName));
    ask.filters = SaveFilters();
    ask.fnRename = [](const QString& strTyped, int nFilter) {
        return QString::fromStdString(NameWithExtension(strTyped.toStdString(), FormatOfFilter(nFilter)));
    };
    QPointer<QWidget> pWindow = pWnd;
    // The file dialog, again after a name of no known type or a No to overwriting an existing file.
    stSAVEANSWER answer;
    stSAVETARGET target;
    for (;;) {
        if (!CSaveFileService::Instance().AskSaveFile(pWindow, ask, answer)) return SaveResult::Cancelled;
        ask.strDefaultPath = answer.strPath;
        ask.nFilter = answer.nFilter;
        target = ResolveSaveName(answer.strPath.toStdString(), FormatOfFilter(answer.nFilter));
        const QString strPath = QString::fromStdString(target.strPath);
        if (target.eOutcome == SaveNameOutcome::UnknownExtension) {
            ShowMessage(FillText(Str(kStringUnknownType), {Shown(strPath)}), MB_ICONWARNING | MB_OK);
            continue;
        }
        if (!platform::PathExists(target.strPath, false, 0)) break;
        const QString strQuestion = FillText(QStringLiteral("%s\n%s"), {Str(kStringOverwrite), Shown(strPath)});
        if (ShowMessage(strQuestion, MB_ICONQUESTION | MB_YESNO) == IDYES) break;
        ask.strDefaultPath = strPath;
    }
    const QString strPath = QString::fromStdString(target.strPath);
    // The next save proposes this folder.
    strSaveDir = platform::FolderOf(target.strPath);
    // The window as it is on the screen, once the file dialog has gone, into the file.
    SettleScreen();
    if (!pWindow) return SaveResult::Cancelled;  // the window went away meanwhile
    if (!WriteSaved(target.eFormat, pWindow, strPath, content)) {
        ShowMessage(FillText(Str(kStringCreateFailed), {Shown(strPath)}), MB_ICONWARNING | MB_OK);
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}
