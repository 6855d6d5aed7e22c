/*
 * Keeps a list of named string or integer settings in memory and moves it to and from per-user
 * QSettings storage: the registry on Windows, a native settings file elsewhere, with each value's
 * type stored beside it under "ValueTypes/". Reads and writes work only on the in-memory list, and
 * a write reuses the item of that name or appends a new one. Load fills the list and Save rewrites
 * the whole key, both only while the store is pzRegistry. CurrentConfigScope ties one TPzConfig to
 * the process: it loads the config and publishes it through CurrentConfig, then unpublishes and
 * saves it when the scope ends.
 */
#include "services/PzConfig.h"

#include "rtl/Exceptions.h"
#include "rtl/SafeFile.h"
#include "rtl/StringList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace services {

namespace {

// The config owned by the live CurrentConfigScope; it is null before that scope is constructed and
// again from the start of its destructor.
TPzConfig* gCurrentConfig = nullptr;

#ifdef Q_OS_WIN
std::unique_ptr<QSettings> OpenKey(const std::string& keyName)
{
    // The key path is "HKEY_CURRENT_USER\Software\<keyName>" in the native registry format.
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\") + QString::fromStdString(keyName),
        QSettings::NativeFormat);
}

bool KeyExists(const QSettings&, const std::string& keyName)
{
    // The key counts as existing when Software lists it as a child group, compared
    // case-insensitively as registry key names are.
    QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
    return software.childGroups().contains(QString::fromStdString(keyName), Qt::CaseInsensitive);
}
#else
std::unique_ptr<QSettings> OpenKey(const std::string& keyName)
{
    // User scope, organization "Software" and application keyName give the per-user file with the
    // same key path as on Windows.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Software"), QString::fromStdString(keyName));
}

// Asked of the settings already open: a second QSettings of the same file shares the parse of
// the first and would not see that it failed.
bool KeyExists(const QSettings& settings, const std::string&)
{
    return QFile::exists(settings.fileName());
}

// A settings file keeps no value types of its own, so they are kept beside the values.
const QString kTypesGroup = QStringLiteral("ValueTypes/");
#endif

// Recovers an item's type. On Windows it comes from the stored variant: Int or UInt means Integer,
// and anything else means String. Elsewhere it comes from the "ValueTypes/<name>" entry, where a
// missing entry means String and a number outside 1..3 gives 0, which LoadFromRegistry skips.
uint8_t TypeOf(const QSettings& settings, const QString& name)
{
#ifdef Q_OS_WIN
    const QVariant value = settings.value(name);
    return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt
               ? TPzConfigItem::Integer
               : TPzConfigItem::String;
#else
    const int type = settings.value(kTypesGroup + name, int(TPzConfigItem::String)).toInt();
    return type >= TPzConfigItem::String && type <= TPzConfigItem::Integer
               ? static_cast<uint8_t>(type)
               : 0;
#endif
}

} // namespace

std::string ExecutableKeyName()
{
    // "Game.EXE" becomes "Game": the suffix is matched case-insensitively, and a name without it
    // is kept whole.
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name.toStdString();
}

TPzCustomConfig::TPzCustomConfig(std::string keyName)
    : keyName_(keyName.empty() ? ExecutableKeyName() : std::move(keyName))
{
}

TPzConfigItem* TPzCustomConfig::Find(const std::string& name)
{
    // The search runs from the last item backward, so when several items share a name (compared
    // case-insensitively) the most recent one is returned.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (rtl::SameText(it->Name, name))
            return &*it;
    return nullptr;
}

TPzConfigItem* TPzCustomConfig::FindTyped(const std::string& name, uint8_t valueType)
{
    // This works like Find but passes over items of another type, so a name stored as Integer is
    // not found when String is asked for.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->ValueType == valueType && rtl::SameText(it->Name, name))
            return &*it;
    return nullptr;
}

std::string TPzCustomConfig::ReadString(const std::string& name, const std::string& defaultValue)
{
    const TPzConfigItem* item = FindTyped(name, TPzConfigItem::String);
    return item ? item->Value : defaultValue;
}

TPzConfigItem& TPzCustomConfig::FindOrAdd(const std::string& name)
{
    // Find ignores the type, so writing a string over an integer of the same name reuses and
    // retypes that item instead of adding a second one.
    if (TPzConfigItem* item = Find(name))
        return *item;
    return items_.emplace_back();
}

void TPzCustomConfig::WriteString(const std::string& name, const std::string& value)
{
    TPzConfigItem& item = FindOrAdd(name);
    // The name is reassigned so that the stored spelling follows the last write, for example
    // "width" replacing "Width".
    item.Name = name;
    item.Value = value;
    item.ValueType = TPzConfigItem::String;
}

void TPzCustomConfig::WriteInteger(const std::string& name, int32_t value)
{
    TPzConfigItem& item = FindOrAdd(name);
    item.Name = name;
    // The integer is held as decimal text: -5 is stored as "-5".
    item.Value = std::to_string(value);
    item.ValueType = TPzConfigItem::Integer;
}

void TPzCustomConfig::Load()
{
    // With the pzIni store, Load and Save do nothing.
    if (store_ == pzRegistry)
        LoadFromRegistry(keyName_);
}

void TPzCustomConfig::Save()
{
    if (store_ == pzRegistry)
        SaveToRegistry(keyName_);
}

void TPzCustomConfig::LoadFromRegistry(const std::string& keyName)
{
    const std::unique_ptr<QSettings> settings = OpenKey(keyName);
    // A missing key returns before the clear, so items already in memory stay as they are.
    if (!KeyExists(*settings, keyName))
        return;
    // The list is cleared before the status check, so an unreadable file leaves the config empty
    // rather than holding stale items.
    items_.clear();
    if (settings->status() != QSettings::NoError) {
#ifndef Q_OS_WIN
        // A damaged settings file must not be lost at the next save, nor be read again: it is
        // set aside, never deleted, and the program starts with no settings.
        const std::string file = settings->fileName().toStdString();
        try {
            qWarning("The settings file \"%s\" could not be read and was renamed to \"%s\".", file.c_str(),
                     rtl::SetFileAside(file).c_str());
        } catch (const rtl::EFOpenError& error) {
            qWarning("The settings file \"%s\" could not be read: %s", file.c_str(), error.what());
        }
#endif
        return;
    }
    // childKeys lists only top-level keys, so the entries of the "ValueTypes" group are never read
    // as items themselves.
    for (const QString& key : settings->childKeys()) {
        const uint8_t type = TypeOf(*settings, key);
        // An unknown type number drops the value instead of guessing its type.
        if (type == 0)
            continue;
        TPzConfigItem item;
        item.Name = key.toStdString();
        // The value is read back as text, so an integer becomes its decimal string again.
        item.Value = settings->value(key).toString().toStdString();
        item.ValueType = type;
        items_.push_back(std::move(item));
    }
}

void TPzCustomConfig::SaveToRegistry(const std::string& keyName)
{
    const std::unique_ptr<QSettings> settings = OpenKey(keyName);
    // The whole key is rewritten: clearing first removes stored names that are no longer in the
    // list.
    settings->clear();
    for (const TPzConfigItem& item : items_) {
        const QString name = QString::fromStdString(item.Name);
        // Integer items are stored as native integers; text that does not parse becomes 0 through
        // toInt.
        if (item.ValueType == TPzConfigItem::Integer)
            settings->setValue(name, QString::fromStdString(item.Value).toInt());
        else
            settings->setValue(name, QString::fromStdString(item.Value));
#ifndef Q_OS_WIN
        // The type number is kept as "ValueTypes/<name>", which TypeOf reads back at the next
        // load.
        settings->setValue(kTypesGroup + name, int(item.ValueType));
#endif
    }
    // Flushing here puts the file on disk before the existence check below.
    settings->sync();
#ifndef Q_OS_WIN
    // An empty key still exists after a save, as in the registry: create the empty file.
    const QFileInfo file(settings->fileName());
    // This only happens when no file exists after the sync, for example when there were no items;
    // mkpath creates the folder first.
    if (!file.exists() && QDir().mkpath(file.absolutePath()))
        QFile(file.filePath()).open(QIODevice::WriteOnly);
#endif
}

TPzConfig* CurrentConfig()
{
    return gCurrentConfig;
}

CurrentConfigScope::CurrentConfigScope() : config_(std::make_unique<TPzConfig>())
{
    // Load runs before the pointer is published, so CurrentConfig still returns null while
    // loading.
    config_->Load();
    gCurrentConfig = config_.get();
}

CurrentConfigScope::~CurrentConfigScope()
{
    // The pointer is cleared before saving, so code that runs during the save already sees no
    // current config.
    gCurrentConfig = nullptr;
    config_->Save();
}

} // namespace services
