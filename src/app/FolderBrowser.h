#pragma once
#include <QString>
#include <functional>
#include <string>

class QWidget;

// The folder browser behind the "&Browse" buttons of the Option and folder dialogs: a folder picker
// (QFileDialog in directory mode) titled "Browse for Folder", starting at the initial folder. Returns
// true and the chosen folder in strResult when the user picked one; a cancel empties strResult and
// returns false.
bool BrowseForFolder(std::string& strResult, const QString& strTitle, QWidget* pOwner, const std::string& strInitial);

// Tests: a function that answers in place of the picker (it gets the initial folder and fills the result).
// Returns the previous one; an empty function goes back to the picker.
using BrowseHook = std::function<bool(std::string& strResult, const std::string& strInitial)>;
BrowseHook SetBrowseHook(BrowseHook hook);

// Selects an edit's whole text whenever the focus enters it (the caret then shows its end).
void SelectAllOnFocus(QWidget* pEdit);
