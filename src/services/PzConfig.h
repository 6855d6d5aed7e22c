#pragma once

#include "rtl/PzComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace services {

enum TPzConfigStore : uint8_t { pzRegistry = 0, pzIni = 1 };

struct TPzConfigItem {
    enum Type : uint8_t { String = 1, ExpandString = 2, Integer = 3 };

    std::string Value; // an integer is held as its decimal text
    std::string Name;
    uint8_t ValueType = String;
};

// A small name/value store, read from the per-user settings at start and written back at the
// end. On Windows it is the registry key "Software\<program>" of the current user; elsewhere a
// per-user settings file in the platform's native format with the same key path.
class TPzCustomConfig : public rtl::TPzComponent {
public:
    // keyName empty: the running executable's name without ".exe".
    explicit TPzCustomConfig(std::string keyName = {});

    TPzConfigItem* Find(const std::string& name);
    TPzConfigItem* FindTyped(const std::string& name, uint8_t valueType);
    // Only string items (type 1) are returned; any other type gives the default.
    std::string ReadString(const std::string& name, const std::string& defaultValue);
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int32_t value);

    void Load();
    void Save();
    // A missing key loads nothing; a corrupt settings file loads as empty and is set aside
    // (rtl::SetFileAside) with a warning, so the next save does not destroy it.
    void LoadFromRegistry(const std::string& keyName);
    // Errors are ignored: settings that cannot be written are simply not kept.
    void SaveToRegistry(const std::string& keyName);

    std::vector<TPzConfigItem>& Items() { return items_; }
    TPzConfigStore Store() const { return store_; }
    void SetStore(TPzConfigStore store) { store_ = store; }
    const std::string& KeyName() const { return keyName_; }

private:
    TPzConfigItem& FindOrAdd(const std::string& name);

    std::vector<TPzConfigItem> items_;
    TPzConfigStore store_ = pzRegistry;
    std::string keyName_;
};

class TPzConfig : public TPzCustomConfig {
public:
    using TPzCustomConfig::TPzCustomConfig;
};

// The executable's name as the settings key uses it.
std::string ExecutableKeyName();

// The process-wide store. The program creates it with CurrentConfigScope at start (which loads
// it) and frees it at the end (which saves it); outside that scope it is none.
TPzConfig* CurrentConfig();

class CurrentConfigScope {
public:
    CurrentConfigScope();
    ~CurrentConfigScope();
    CurrentConfigScope(const CurrentConfigScope&) = delete;
    CurrentConfigScope& operator=(const CurrentConfigScope&) = delete;

private:
    std::unique_ptr<TPzConfig> config_;
};

} // namespace services
