/*
 * Keeps a list of sound events, each holding a sound file's bytes and, once prepared, its own
 * media player. Prepare writes the bytes to a temporary file with the extension for the packaged
 * format and opens a player on it. Unprepare stops and drops the player, then removes the files.
 * The collection's Play reaches every entry with the event number, while its pause, resume and
 * stop calls act only on looping entries. Errors from the temporary files go to the collection's
 * OnError.
 */
#include "sound/PzSoundEngine.h"

#include "sound/SoundAssertion.h"

namespace sound {

using package::TPzSoundFormat;

namespace {

struct PlayerFormat {
    TSoundFormat format;
    const char* extension;
};

// The player's format and the temporary file's extension for a packaged format.
const PlayerFormat* PlayerFormatOf(TPzSoundFormat format)
{
    // Static objects, so the returned pointers stay valid after the call.
    static const PlayerFormat wav{TSoundFormat::sfWAV, ".wav"}, midi{TSoundFormat::sfMIDI, ".mid"},
        wma{TSoundFormat::sfWMA, ".wma"}, mp3{TSoundFormat::sfMP3, ".mp3"};
    switch (format) {
    case TPzSoundFormat::pzsfWAV: return &wav;
    case TPzSoundFormat::pzsfMIDI: return &midi;
    case TPzSoundFormat::pzsfWMA: return &wma;
    case TPzSoundFormat::pzsfMP3: return &mp3;
    // For an unknown format, Prepare leaves the player's format as it is and writes the file
    // without an extension.
    default: return nullptr;
    }
}

} // namespace

TPzSoundEventItem::TPzSoundEventItem(TPzSoundEventCollection& collection, uint16_t eventId, TPzSoundFormat format)
    : collection_(collection), eventId_(eventId), format_(format)
{
    // Items are owned by the collection's vector, so the captured collection reference outlives
    // them.
    tempFiles_.OnError = [this](const std::string& message) {
        if (collection_.OnError)
            collection_.OnError(message);
    };
}

TPzSoundEventItem::~TPzSoundEventItem()
{
    Unprepare();
}

void TPzSoundEventItem::LoadData(rtl::TStream& stream)
{
    Require(format_ != TPzSoundFormat::pzsfUnknown, "Unknown media format");
    data_.Clear();
    data_.CopyFrom(stream, 0);
}

void TPzSoundEventItem::Prepare()
{
    // A second Prepare does nothing; Unprepare clears the flag, so the next Prepare writes a new
    // file.
    if (prepared_)
        return;
    data_.SetPosition(0);
    if (!player_) {
        player_ = std::make_unique<TPzMediaPlayer>();
        // PzMediaPlayer::Open opens only with a parent set, so the parent is given before any
        // file.
        player_->SetParent(collection_.OwnerControl());
    }
    const PlayerFormat* target = PlayerFormatOf(format_);
    if (target)
        player_->SetSoundFormat(target->format);
    const std::string path =
        tempFiles_.WriteTempFile(target ? target->extension : "", data_.Memory(), data_.Bytes().size());
    player_->SetFilename(path);
    // SetFilename already opens when the path is a file; this second Open is then a no-op.
    player_->Open();
    // Set only after every step has returned, so a failure part way leaves the entry unprepared.
    prepared_ = true;
}

void TPzSoundEventItem::Unprepare()
{
    prepared_ = false;
    looping_ = false;
    if (player_) {
        player_->Stop();
        player_->Close();
        player_.reset();
    }
    // The temporary files are removed only after the player has let go of them.
    tempFiles_.CleanUp();
}

void TPzSoundEventItem::PlayEntry(int mode)
{
    if (!prepared_)
        return;
    player_->SetContinue(mode == -1);
    player_->Play();
    // Taken from the player, so only mode -1 marks the entry as looping.
    looping_ = player_->Continue();
}

void TPzSoundEventItem::PauseEntry()
{
    // One-shot sounds are never paused, resumed or stopped by these calls.
    if (prepared_ && looping_)
        player_->Pause();
}

void TPzSoundEventItem::ResumeEntry()
{
    if (prepared_ && looping_)
        player_->Resume();
}

void TPzSoundEventItem::StopEntry()
{
    if (prepared_ && looping_)
        player_->Stop();
    // Cleared even for an unprepared entry.
    looping_ = false;
}

TPzSoundEventCollection::~TPzSoundEventCollection()
{
    Clear();
}

void TPzSoundEventCollection::SetEnabled(bool value)
{
    enabled_ = value;
    // enabled_ is set first, so turning sound off always takes the stop branch of PauseOrStopAll.
    if (value)
        ResumeAll();
    else
        PauseOrStopAll();
}

void TPzSoundEventCollection::AddEvent(uint16_t eventId, rtl::TStream& stream, TPzSoundFormat format)
{
    // A duplicate event number is refused before the stream is read.
    if (FindEvent(eventId))
        return;
    auto item = std::make_unique<TPzSoundEventItem>(*this, eventId, format);
    item->LoadData(stream);
    items_.push_back(std::move(item));
}

TPzSoundEventItem* TPzSoundEventCollection::FindEvent(int eventId)
{
    if (eventId == -1)
        return items_.empty() ? nullptr : items_.back().get();
    // Searches from the end; because AddEvent refuses duplicates, at most one entry matches.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->EventID() == eventId)
            return it->get();
    return nullptr;
}

void TPzSoundEventCollection::Clear()
{
    items_.clear();
}

void TPzSoundEventCollection::PrepareAll()
{
    for (auto& item : items_) {
        // One failing entry leaves the rest to be prepared.
        try {
            item->Prepare();
        } catch (const std::exception&) {
            // A sound that cannot be prepared stays silent; the game goes on without it.
        }
    }
}

template <typename Action>
void TPzSoundEventCollection::ForEach(int filter, Action action)
{
    for (auto& item : items_)
        if (filter == -1 || item->EventID() == filter)
            action(*item);
}

void TPzSoundEventCollection::Play(int eventId, int mode)
{
    // The owner check comes before the enabled check, so it applies even while sound is off.
    Require(ownerControl_ != nullptr, "Sound Engine Owner Control not defined");
    if (!enabled_)
        return;
    // Unprepared entries ignore the call inside PlayEntry.
    for (auto& item : items_)
        if (item->EventID() == eventId)
            item->PlayEntry(mode);
}

void TPzSoundEventCollection::PauseAll(int filter)
{
    ForEach(filter, [](TPzSoundEventItem& item) { item.PauseEntry(); });
}

void TPzSoundEventCollection::ResumeAll(int filter)
{
    if (enabled_)
        ForEach(filter, [](TPzSoundEventItem& item) { item.ResumeEntry(); });
}

void TPzSoundEventCollection::PauseOrStopAll(int filter)
{
    if (enabled_)
        PauseAll(filter);
    else
        StopAll(filter);
}

void TPzSoundEventCollection::StopAll(int filter)
{
    ForEach(filter, [](TPzSoundEventItem& item) { item.StopEntry(); });
}

} // namespace sound
