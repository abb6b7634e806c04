#include "output/SaveScreen.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "output/SaveFileService.h"
#include "output/ScreenCapture.h"
#include "platform/DriveType.h"
#include "platform/PathUtil.h"
#include "platform/ResourceModule.h"
#include "platform/TextHelpers.h"
#include "ui/ImageFile.h"
#include "ui/MessageService.h"

namespace {
constexpr int kStringExtension = 252;
constexpr int kStringFilter = 271;
constexpr int kStringCreateFailed = 1116;
constexpr int kStringOverwrite = 2001;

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

SaveResult SaveScreen(QWidget* pWnd, std::string& strSaveDir, const std::string& strStartDir) {
    COutputBusy busy;
    if (!busy.Acquired()) return SaveResult::Busy;
    // 1-2
    const std::string strName = DefaultSaveName(platform::CClock::Now()) + "." + platform::LoadStr(kStringExtension);
    QString strDefault = QString::fromStdString(platform::JoinPath(SaveFolder(strSaveDir, strStartDir), strName));
    const QString strFilter = QtFileFilter(Str(kStringFilter));
    const QString strSuffix = Str(kStringExtension);
    QPointer<QWidget> pWindow = pWnd;
    // 3-4
    QString strPath;
    for (;;) {
        if (!CSaveFileService::Instance().AskSavePath(pWindow, strDefault, strFilter, strSuffix, &strPath))
            return SaveResult::Cancelled;
        if (!platform::PathExists(strPath.toStdString(), false, 0)) break;
        const QString strQuestion = FillText(QStringLiteral("%s\n%s"), {Str(kStringOverwrite), Shown(strPath)});
        if (ShowMessage(strQuestion, MB_ICONQUESTION | MB_YESNO) == IDYES) break;
        strDefault = strPath;
    }
    // 5
    strSaveDir = platform::FolderOf(strPath.toStdString());
    // 6-8
    SettleScreen();
    if (!pWindow) return SaveResult::Cancelled;  // the window went away meanwhile
    if (!WriteImageFile(CaptureWindow(pWindow), strPath)) {
        ShowMessage(FillText(Str(kStringCreateFailed), {Shown(strPath)}), MB_ICONWARNING | MB_OK);
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}
