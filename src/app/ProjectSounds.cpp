#include "app/ProjectSounds.h"

#include "app/PzCustomGamesApplication.h"
#include "gui/PzCommandSink.h"
#include "package/JigsawProject2.h"
#include "rtl/MemoryStream.h"

#include <array>
#include <utility>

namespace app {

namespace {

using gui::TSoundEvent;

// The one map of the project's sound slots to the events the game plays, in the order the
// events are registered.
constexpr std::array<std::pair<uint32_t, TSoundEvent>, 7> kSlotEvents = {{{0, TSoundEvent::Music},
                                                                          {9, TSoundEvent::PickUp},
                                                                          {8, TSoundEvent::Turn},
                                                                          {7, TSoundEvent::Snap},
                                                                          {5, TSoundEvent::Lose},
                                                                          {6, TSoundEvent::Finished},
                                                                          {3, TSoundEvent::Preview}}};

// The index of the sound a slot plays: the last sound whose ID is the slot's first ID.
int AssignedSound(const package::TJigsawProject2& project, uint32_t slotIndex)
{
    for (const package::TSoundSlot& slot : project.SoundSlots) {
        if (slot.index != slotIndex || slot.soundIds.empty())
            continue;
        for (int i = static_cast<int>(project.Sounds.size()) - 1; i >= 0; --i)
            if (project.Sounds[static_cast<size_t>(i)].id == slot.soundIds.front())
                return i;
        return -1;
    }
    return -1;
}

} // namespace

void LoadProjectSounds(const package::TJigsawProject2& project, TPzCustomGamesApplication& application)
{
    application.ClearSounds();
    std::array<int, kSlotEvents.size()> assigned{};
    for (size_t s = 0; s < kSlotEvents.size(); ++s)
        assigned[s] = AssignedSound(project, kSlotEvents[s].first);

    for (int i = 0; i < static_cast<int>(project.Sounds.size()); ++i) {
        const package::TWaveData& sound = project.Sounds[static_cast<size_t>(i)];
        const package::TPzSoundFormat format = project.SoundFormats.FormatOf(static_cast<int32_t>(sound.id));
        // A sound of unknown format could never play; the table refuses it, so the game
        // starts without it instead of failing.
        if (format == package::TPzSoundFormat::pzsfUnknown)
            continue;
        for (size_t s = 0; s < kSlotEvents.size(); ++s) {
            if (assigned[s] != i)
                continue;
            rtl::TMemoryStream data;
            data.WriteBuffer(sound.data.data(), static_cast<int64_t>(sound.data.size()));
            const auto event = static_cast<uint16_t>(gui::SoundNumber(kSlotEvents[s].second));
            application.AddSound(event, data, format);
            if (kSlotEvents[s].second == TSoundEvent::Music)
                application.SetMusicEvent(static_cast<int16_t>(event));
        }
    }
}

} // namespace app
