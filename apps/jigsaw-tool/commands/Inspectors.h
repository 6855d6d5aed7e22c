#pragma once

#include <QJsonObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The file formats `jigsaw-tool inspect` knows. A command file registers an inspector for its
// format with one static instance:
//     static const RegisterInspector reg{{"saved-game", RecognizesSavedGame, InspectSavedGame}};
// The first inspector that recognizes a file prints it.
struct Inspector {
    std::string format;
    std::function<bool(const std::vector<uint8_t>& bytes)> recognizes;
    std::function<QJsonObject(const std::vector<uint8_t>& bytes)> inspect;
};

const std::vector<Inspector>& Inspectors();

struct RegisterInspector {
    explicit RegisterInspector(Inspector inspector);
};
