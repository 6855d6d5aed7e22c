/*
 * Moves a project through the clipboard as its saved stream, under a format name of its own. Copy
 * serialises the project into memory and hands the bytes to SetClipboardBytes. Paste fetches them
 * with ClipboardBytes and loads the project from them. Both helpers first check that the
 * application is a QGuiApplication, so a run without a GUI gets false or none rather than a
 * clipboard.
 */
#include "package/ProjectClipboard.h"

#include "package/JigsawProject2.h"
#include "rtl/MemoryStream.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace package {

QString ProjectClipboardFormat()
{
#ifdef Q_OS_WIN
    // Registers the clipboard format under exactly this name.
    return QStringLiteral("application/x-qt-windows-mime;value=\"VellacortPRJX\"");
#else
    return QStringLiteral("VellacortPRJX");
#endif
}

bool SetClipboardBytes(const QString& format, const QByteArray& bytes)
{
    // qobject_cast yields null for a plain QCoreApplication or for no application, so the
    // clipboard is never asked for.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    auto data = std::make_unique<QMimeData>();
    data->setData(format, bytes);
    // release() is called only after setData, so the data is owned by this function until the
    // clipboard takes it.
    QGuiApplication::clipboard()->setMimeData(data.release()); // the clipboard owns it
    return true;
}

std::optional<QByteArray> ClipboardBytes(const QString& format)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(format))
        return std::nullopt;
    return data->data(format);
}

void CopyProjectToClipboard(TJigsawProject2& project)
{
    rtl::TMemoryStream stream;
    try {
        project.SaveToStream(stream);
    } catch (const std::exception&) {
        // A failure to serialise and the lack of a clipboard raise the same message.
        throw EExecDataError("Unable to copy data to clipboard");
    }
    const QByteArray bytes(reinterpret_cast<const char*>(stream.Memory()), static_cast<qsizetype>(stream.Size()));
    if (!SetClipboardBytes(ProjectClipboardFormat(), bytes))
        throw EExecDataError("Unable to copy data to clipboard");
}

void PasteProjectFromClipboard(TJigsawProject2& project)
{
    const std::optional<QByteArray> bytes = ClipboardBytes(ProjectClipboardFormat());
    // When the clipboard holds no project, the project is left untouched; a stream that fails to
    // load throws from LoadFromStream.
    if (!bytes)
        return;
    rtl::TMemoryStream stream(bytes->constData(), static_cast<size_t>(bytes->size()));
    project.LoadFromStream(stream);
}

} // namespace package
