#pragma once

#include "package/ScriptParameter.h"
#include "rtl/Exceptions.h"
#include "rtl/Stream.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>

namespace package {

class TActionItem;

class EScriptItemErr : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The one process-wide hook through which every script item runs: (sender, command ID,
// parameters). Empty at start; the main window installs its command dispatcher.
using TScriptCommandHook =
    std::function<void(QObject* sender, int32_t commandId, const TScriptParameter& params)>;
void SetScriptCommandHook(TScriptCommandHook hook);
const TScriptCommandHook& ScriptCommandHook();

// A numbered command with its parameters. ID -1 means none.
class TScriptItem {
public:
    static constexpr uint32_t kStartMarker = 0x00BEEBEE;
    static constexpr uint32_t kItemTag = 0x00BEEBEF;
    static constexpr uint32_t kEndTag = 0x00BEEBE0;

    TScriptItem() = default;
    TScriptItem(const TScriptItem&) = delete;
    TScriptItem& operator=(const TScriptItem&) = delete;

    int32_t ID() const { return id_; }
    void SetID(int32_t id) { id_ = id; }
    TScriptParameter& Parameter() { return parameter_; }
    const TScriptParameter& Parameter() const { return parameter_; }
    // The object that triggers the item (a toolbar item, an image); not owned, may be none.
    QObject* ActualSender() const { return sender_; }
    void SetActualSender(QObject* sender) { sender_ = sender; }
    TActionItem* ActionOwner() const { return actionOwner_; }
    void SetActionOwner(TActionItem* owner) { actionOwner_ = owner; }

    // Calls the command hook when one is installed.
    void Execute() const;
    // Copies the ID and the parameters, not the sender or the owner.
    void Assign(const TScriptItem& source);

    void SaveToStream(rtl::TStream& stream) const;
    // Sets the ID and appends the parameters read; a wrong start marker raises EScriptItemErr.
    void LoadFromStream(rtl::TStream& stream);

private:
    int32_t id_ = 0;
    TScriptParameter parameter_;
    QPointer<QObject> sender_;
    TActionItem* actionOwner_ = nullptr;
};

// Appends a text parameter holding text's characters.
void AddText(TScriptItem& item, const std::string& text);

} // namespace package
