#pragma once

#include "package/SoundIdFormatAssoc.h"
#include "rtl/MemoryStream.h"
#include "services/PzTemporaryFiles.h"
#include "sound/PzMediaPlayer.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sound {

class TPzSoundEventCollection;

// One sound event: the sound file's bytes, and once prepared a temporary copy of them on disk
// with a media player opened on it.
class TPzSoundEventItem {
public:
    TPzSoundEventItem(TPzSoundEventCollection& collection, uint16_t eventId, package::TPzSoundFormat format);
    ~TPzSoundEventItem();
    TPzSoundEventItem(const TPzSoundEventItem&) = delete;
    TPzSoundEventItem& operator=(const TPzSoundEventItem&) = delete;

    uint16_t EventID() const { return eventId_; }
    package::TPzSoundFormat SoundFormat() const { return format_; }
    bool Prepared() const { return prepared_; }
    // True while a looped playback of this entry is active.
    bool Looping() const { return looping_; }
    TPzMediaPlayer* Player() const { return player_.get(); } // none until prepared

    // Copies the whole stream; the format must be known ("Unknown media format").
    void LoadData(rtl::TStream& stream);
    void Prepare();
    void Unprepare();
    // Mode -1 loops; any other value plays once. Nothing unless prepared.
    void PlayEntry(int mode);
    // These touch only a looping entry.
    void PauseEntry();
    void ResumeEntry();
    void StopEntry();

private:
    TPzSoundEventCollection& collection_;
    uint16_t eventId_;
    package::TPzSoundFormat format_;
    std::unique_ptr<TPzMediaPlayer> player_;
    rtl::TMemoryStream data_;
    bool prepared_ = false;
    bool looping_ = false;
    services::TPzTemporaryFiles tempFiles_;
};

// The game's sound table: one entry per event number, played through media players that
// belong to the owner control (the main window).
class TPzSoundEventCollection {
public:
    TPzSoundEventCollection() = default;
    ~TPzSoundEventCollection();
    TPzSoundEventCollection(const TPzSoundEventCollection&) = delete;
    TPzSoundEventCollection& operator=(const TPzSoundEventCollection&) = delete;

    QObject* OwnerControl() const { return ownerControl_; }
    void SetOwnerControl(QObject* owner) { ownerControl_ = owner; }
    bool Enabled() const { return enabled_; }
    // On resumes the looped sounds; off stops them.
    void SetEnabled(bool value);

    // The first registration of an event number wins; later ones are ignored.
    void AddEvent(uint16_t eventId, rtl::TStream& stream, package::TPzSoundFormat format);
    // The last entry with that number, or with -1 the last entry; none when absent.
    TPzSoundEventItem* FindEvent(int eventId);
    TPzSoundEventItem* Item(int index) const { return items_[static_cast<size_t>(index)].get(); }
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear();

    // Prepares every entry; an entry that fails stays unprepared and silent.
    void PrepareAll();
    // Needs the owner control ("Sound Engine Owner Control not defined"); ignored while sound
    // is off. Mode -1 loops.
    void Play(int eventId, int mode);
    // Filters take an event number, -1 for every entry. They touch only looping entries.
    void PauseAll(int filter = -1);
    void ResumeAll(int filter = -1);
    void PauseOrStopAll(int filter = -1);
    void StopAll(int filter = -1);

    // Told "Error creating temporary file" when a sound cannot be written to disk.
    std::function<void(const std::string& message)> OnError;

private:
    template <typename Action>
    void ForEach(int filter, Action action);

    std::vector<std::unique_ptr<TPzSoundEventItem>> items_;
    QObject* ownerControl_ = nullptr; // not owned
    bool enabled_ = true;
};

} // namespace sound
