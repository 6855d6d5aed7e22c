#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace package {

class TJigsawProject2;

// The clipboard format a project travels under.
QString ProjectClipboardFormat();

// Puts the project stream on the clipboard; raises EExecDataError "Unable to copy data to
// clipboard" when that fails (no clipboard, or the project cannot be written).
void CopyProjectToClipboard(TJigsawProject2& project);
// Reads the project from the clipboard; does nothing when it holds no project.
void PasteProjectFromClipboard(TJigsawProject2& project);

// The platform's clipboard: false / none when there is none (no GUI application).
bool SetClipboardBytes(const QString& format, const QByteArray& bytes);
std::optional<QByteArray> ClipboardBytes(const QString& format);

} // namespace package
