#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <string>

#include "output/PdfPage.h"

#include "platform/Clock.h"

class QWidget;

// The folder the save proposes: the remembered one when it is a folder or the root of a removable
// or fixed drive, otherwise the working folder at start-up.
std::string SaveFolder(const std::string& strSaveDir, const std::string& strStartDir);

// The proposed file name without its extension: the time as "%Y%m%d%H%M%S" (fourteen digits).
std::string DefaultSaveName(const platform::LocalTime& time);

// A filter of the string table ("description|pattern|description|pattern") in Qt's form
// ("description (pattern);;..."); a description that already names its pattern keeps its text.
QString QtFileFilter(const QString& strFilter);

// Writes the picture in the format of the path's extension (".bmp": a 24-bit bitmap, ".png", and
// the other formats Qt writes), under a temporary name that is renamed when it is whole. False,
// with nothing left behind, when the extension names no format or the file cannot be written.
bool WriteImageFile(const QImage& image, const QString& strPath);

// What "Save screen" writes beside the window's picture: the numbers behind it (the CSV a .csv
// name gets) and what a PDF page says of itself.
struct stSAVECONTENT {
    std::function<std::string()> fnCsv;  // nothing: the CSV type writes an empty table
    stPDFPAGE pdf;
};

enum class SaveResult {
    Saved,
    Cancelled,    // the save dialog was cancelled: nothing happens
    WriteFailed,  // "Failed to create the file." was shown with the path
    Busy,         // another print or save was running
};

// The Save screen button: proposes the time as the name of a bitmap in the remembered folder, asks
// for the file and its type (bitmap, PNG, PDF or CSV data: a typed extension of one of them wins
// over the chosen type, a name without one takes the chosen type's, any other extension is refused
// with a message and the dialog comes back), asks before writing over an existing file (going
// back to the dialog on No), remembers the chosen folder in strSaveDir for the rest of the run,
// lets the screen settle and writes the window's picture, its PDF page or the numbers of content.
SaveResult SaveScreen(QWidget* pWnd, std::string& strSaveDir, const std::string& strStartDir,
                      const stSAVECONTENT& content = {});
