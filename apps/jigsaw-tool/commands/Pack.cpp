// jigsaw-tool pack: builds a project stream from a JSON manifest.
#include "ProjectJson.h"
#include "ToolCommands.h"
#include "ToolSupport.h"

#include "package/JigsawProject2.h"
#include "rtl/SafeFile.h"
#include "rtl/MemoryStream.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <iostream>

namespace {

int RunPack(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw UsageError{"a manifest and an output file are needed"};
    std::vector<uint8_t> bytes;
    // Read failures come back as one error naming the manifest.
    ReportingFile(args[0], [&] { bytes = ReadFileBytes(args[0]); });
    QJsonParseError error;
    // fromRawData does not copy, so bytes must outlive the parse, as it does here.
    const QJsonDocument manifest = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
        &error);
    // A syntax error ends the command with exit code 1 and reports the byte offset Qt found it at.
    if (error.error != QJsonParseError::NoError) {
        std::cerr << "jigsaw-tool pack: " << args[0] << ": " << error.errorString().toStdString() << " at offset "
                  << error.offset << "\n";
        return 1;
    }
    if (!manifest.isObject()) {
        std::cerr << "jigsaw-tool pack: " << args[0] << ": the manifest must be a JSON object\n";
        return 1;
    }

    package::TJigsawProject2 project; // templates from all.pzkt beside the tool unless the manifest names a library
    try {
        // File names in the manifest resolve against the manifest's own folder; the temporary QDir
        // lasts until LoadManifest returns.
        projectjson::LoadManifest(manifest.object(), QFileInfo(QString::fromStdString(args[0])).absoluteDir(), project);
    } catch (const projectjson::ManifestError& e) {
        std::cerr << "jigsaw-tool pack: " << e.what() << "\n";
        return 1;
    }
    rtl::TMemoryStream stream;
    project.SaveToStream(stream); // names the template library in its errors
    // The project is complete in memory before OUT is touched, so a failing save never reaches the
    // file.
    rtl::WriteFileReplacing(args[1], stream.Bytes());
    std::cout << args[1] << ": " << project.Pictures.size() << " pictures, " << project.Sounds.size() << " sounds, "
              << stream.Size() << " bytes\n";
    return 0;
}

const RegisterToolCommand reg{{"pack", "pack MANIFEST.json OUT.prj",
                               "Builds a project from a JSON manifest (see docs/manifest.md).", RunPack}};

} // namespace
