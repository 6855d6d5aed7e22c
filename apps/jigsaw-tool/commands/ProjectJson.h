#pragma once

#include "package/JigsawProject2.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

// The JSON face of a project: what `inspect` prints and what a `pack` manifest says.
namespace projectjson {

// Parameters: numbers are integer parameters, strings text parameters; other kinds are
// {"kind": k, "base64": data}.
QJsonArray ParamsToJson(const package::TScriptParameter& params);
void ParamsFromJson(const QJsonValue& value, package::TScriptParameter& params);
QJsonArray ActionToJson(const package::TActionItem& action);

// Everything inspect shows about a project.
QJsonObject ProjectToJson(package::TJigsawProject2& project);

// Fills a new project from a manifest; files named in it are relative to base. Raises
// ManifestError naming the place of a bad entry.
void LoadManifest(const QJsonObject& manifest, const QDir& base, package::TJigsawProject2& project);

struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace projectjson
