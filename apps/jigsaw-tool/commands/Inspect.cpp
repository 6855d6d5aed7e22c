// jigsaw-tool inspect: prints what a game file holds, as JSON.
#include "Inspectors.h"
#include "ToolCommands.h"
#include "ToolSupport.h"

#include <QJsonDocument>

#include <iostream>

namespace {

// A function-local static, so it exists whenever a RegisterInspector in another file runs during
// static initialization, whatever order the files are initialized in.
std::vector<Inspector>& Registry()
{
    static std::vector<Inspector> inspectors;
    return inspectors;
}

int RunInspect(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError{"one file is needed"};
    std::vector<uint8_t> bytes;
    ReportingFile(args[0], [&] { bytes = ReadFileBytes(args[0]); });
    // Inspectors are tried in registration order; the first that recognizes the bytes reports, and
    // the rest are not asked.
    for (const Inspector& inspector : Registry()) {
        if (!inspector.recognizes(bytes))
            continue;
        QJsonObject report;
        ReportingFile(args[0], [&] { report = inspector.inspect(bytes); });
        // Inserted after the inspector's report is built, so it replaces any format key that
        // report holds.
        report.insert(QStringLiteral("format"), QString::fromStdString(inspector.format));
        std::cout << QJsonDocument(report).toJson(QJsonDocument::Indented).toStdString();
        return 0;
    }
    std::cerr << "jigsaw-tool inspect: " << args[0] << " is no file this tool knows\n";
    return 1;
}

const RegisterToolCommand reg{{"inspect", "inspect FILE",
                               "Prints what a project, game executable, high-score file or saved game holds, as JSON.",
                               RunInspect}};

} // namespace

const std::vector<Inspector>& Inspectors()
{
    return Registry();
}

RegisterInspector::RegisterInspector(Inspector inspector)
{
    Registry().push_back(std::move(inspector));
}
