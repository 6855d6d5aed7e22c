#pragma once

#include "gui/PzGUIImage.h"

#include <QVariant>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gui {

enum class TLayerButton : uint8_t { Left, Right };
enum TGameState : uint8_t { gsStopped = 0, gsRunning = 1, gsPaused = 2 };

// A drawn picture control turned into a game layer: it owns the game's run state, is
// activated by the application and takes mouse and key input in window-control terms.
// The puzzle board derives from it.
class TPzAppControlLayerItem : public TPzGUIImage {
public:
    using TPropertyChangedEvent =
        std::function<void(TPzAppControlLayerItem* sender, const std::string& name, const QVariant& value)>;

    TPropertyChangedEvent OnPropertyChanged;
    bool Ready() const { return ready_; }
    uint8_t GameState() const { return gameState_; }
    bool Active() const { return active_; }
    // The object registered under that name (any case), or none.
    rtl::TPzPersistent* NamedObject(const std::string& name) const;

    std::string ClassName() const override { return "TPzAppControlLayerItem"; }
    void Initialize() override;
    void Finalize() override;
    void DoResize() override;

    // New virtual operations, in slot order.
    virtual void NotifyPropertyChanged(const std::string& propertyName, const QVariant& value);
    virtual void RegisterObject(rtl::TPzPersistent* object, const std::string& name);
    virtual void PrepareActivation() {}
    virtual void LayerMouseDown(TLayerButton button, uint8_t shift, int x, int y, bool& handled, bool& changed) {}
    virtual void LayerMouseUp(TLayerButton button, uint8_t shift, int x, int y, bool& handled, bool& changed) {}
    virtual void LayerMouseMove(uint8_t shift, int x, int y, bool& handled, bool& changed) {}
    virtual void LayerKeyDown(uint16_t key, uint8_t shift, bool& handled, bool& changed) {}
    virtual void Setup() {}
    virtual void Activate() { active_ = true; }
    virtual void NewGame();
    virtual void StopGame() { gameState_ = gsStopped; }
    virtual void PauseGame() { gameState_ = gsPaused; }
    virtual void ResumeGame() { gameState_ = gsRunning; }
    virtual void Deactivate() { active_ = false; }
    virtual void Teardown();

private:
    std::vector<std::pair<std::string, rtl::TPzPersistent*>> namedObjects_; // objects not owned
    bool ready_ = false;
    uint8_t gameState_ = gsStopped;
    bool active_ = false;
};

} // namespace gui
